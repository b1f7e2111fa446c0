#pragma once

#include <stddef.h>

#include "tolvo/tolvo_protocol.h"

// The pictures Tolvo has been asked for and not yet answered, first asked
// first served.

// Paths longer than this cannot be named in a reply, so they are not queued.
const size_t kQueuedPathSize = kTolvoReplyPathSize;

struct QueuedRequest {
    unsigned flags;
    char path[kQueuedPathSize];
};

struct RequestQueue {
    QueuedRequest* entries;
    int head;  // next to answer
    int count;
    int capacity;
};

void InitRequestQueue(RequestQueue* queue);
void FreeRequestQueue(RequestQueue* queue);
// Forgets every waiting request.
void ClearRequestQueue(RequestQueue* queue);
int QueueIsEmpty(const RequestQueue& queue);

// Appends the records of a ThumbnailRequest block (flags, then a
// zero-terminated path, back to back). A record cut short ends the block;
// empty paths and paths too long for a reply are skipped. Answers the number
// of requests queued; records that did not fit in memory are dropped.
int QueueRequestBlock(RequestQueue* queue, const void* block, size_t length);

// Takes the oldest request; 0 when there is none.
int TakeRequest(RequestQueue* queue, QueuedRequest* request);
