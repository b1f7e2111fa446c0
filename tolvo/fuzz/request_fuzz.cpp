// libFuzzer target: Tolvo's parser of ThumbnailRequest blocks on arbitrary
// bytes, checked against a plain reading of the same block. Built with
// -DTOLVO_FUZZ=ON and clang; run with run-fuzz.sh.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "tolvo/request_queue.h"

namespace {

struct Expected {
    unsigned flags;
    std::string path;
};

// The records a block holds, read one byte at a time.
std::vector<Expected> ReadPlainly(const uint8_t* bytes, size_t size) {
    std::vector<Expected> records;
    size_t at = 0;
    while (size - at >= 5) {
        unsigned flags = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | unsigned(bytes[at + 3]) << 24;
        size_t end = at + 4;
        while (end < size && bytes[end])
            ++end;
        if (end == size)
            break;
        std::string path(reinterpret_cast<const char*>(bytes + at + 4), end - at - 4);
        if (!path.empty() && path.size() < kQueuedPathSize)
            records.push_back(Expected{flags, path});
        at = end + 1;
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    RequestQueue queue;
    InitRequestQueue(&queue);
    // Blocks come in two messages now and then, so the queue also grows.
    size_t first = size / 2;
    int queued = QueueRequestBlock(&queue, bytes, first) + QueueRequestBlock(&queue, bytes + first, size - first);
    std::vector<Expected> expected = ReadPlainly(bytes, first);
    std::vector<Expected> second = ReadPlainly(bytes + first, size - first);
    expected.insert(expected.end(), second.begin(), second.end());
    if (queued != int(expected.size()))
        abort();
    QueuedRequest request;
    for (const Expected& record : expected) {
        if (!TakeRequest(&queue, &request) || request.flags != record.flags || record.path != request.path)
            abort();
    }
    if (TakeRequest(&queue, &request))
        abort();
    FreeRequestQueue(&queue);
    return 0;
}
