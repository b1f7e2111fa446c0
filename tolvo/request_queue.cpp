/*
 * Holds waiting requests in one heap table, where the live entries are the count slots starting at
 * head. Parsing a block appends at head + count, and taking copies out the entry at head and steps
 * forward. InitRequestQueue must come before the other calls, which read its fields, and nothing
 * here locks, so threads sharing a queue must take turns.
 */
#include "tolvo/request_queue.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Room for one more entry: the waiting entries move to the front first, and
// the table doubles when that is not enough.
int MakeRoom(RequestQueue* queue) {
    // With capacity 16, head 10 and count 6, the six entries slide down to slots 0 to 5 and no
    // allocation is needed.
    if (queue->head > 0 && queue->head + queue->count == queue->capacity) {
        memmove(queue->entries, queue->entries + queue->head, sizeof(QueuedRequest) * queue->count);
        queue->head = 0;
    }
    if (queue->head + queue->count < queue->capacity)
        return 1;
    int capacity = queue->capacity == 0 ? 16 : queue->capacity * 2;
    // The result goes into a local first: when realloc fails the old table is still valid and
    // still owned by the queue.
    QueuedRequest* entries = static_cast<QueuedRequest*>(realloc(queue->entries, sizeof(QueuedRequest) * capacity));
    if (!entries)
        return 0;
    queue->entries = entries;
    queue->capacity = capacity;
    return 1;
}

}  // namespace

void InitRequestQueue(RequestQueue* queue) {
    queue->entries = nullptr;
    queue->head = 0;
    queue->count = 0;
    queue->capacity = 0;
}

void FreeRequestQueue(RequestQueue* queue) {
    free(queue->entries);
    InitRequestQueue(queue);
}

void ClearRequestQueue(RequestQueue* queue) {
    queue->head = 0;
    queue->count = 0;
}

int QueueIsEmpty(const RequestQueue& queue) {
    return queue.count == 0;
}

int QueueRequestBlock(RequestQueue* queue, const void* block, size_t length) {
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    if (!bytes)
        return 0;
    int queued = 0;
    size_t at = 0;
    // The subtraction cannot wrap, because at only moves past a terminator found inside the block.
    while (length - at >= 5) {
        unsigned flags =
            bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<unsigned>(bytes[at + 3]) << 24;
        const unsigned char* path = bytes + at + 4;
        const void* end = memchr(path, 0, length - at - 4);
        if (!end)
            break;
        size_t pathLength = static_cast<const unsigned char*>(end) - path;
        // Moving on before the checks keeps a skipped record from being read again.
        at += 4 + pathLength + 1;
        if (pathLength == 0 || pathLength >= kQueuedPathSize || !MakeRoom(queue))
            continue;
        QueuedRequest* entry = &queue->entries[queue->head + queue->count];
        entry->flags = flags;
        memcpy(entry->path, path, pathLength + 1);
        ++queue->count;
        ++queued;
    }
    return queued;
}

int TakeRequest(RequestQueue* queue, QueuedRequest* request) {
    if (queue->count == 0)
        return 0;
    *request = queue->entries[queue->head];
    ++queue->head;
    --queue->count;
    if (queue->count == 0)
        queue->head = 0;
    return 1;
}
