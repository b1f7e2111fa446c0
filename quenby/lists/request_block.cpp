/*
 * Packs records of four flag bytes, lowest first, and a path with its zero into one RasMalloc
 * buffer that FreeRequestBlock must release.
 */
#include "quenby/lists/request_block.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"

constexpr size_t kFirstBlockCapacity = 256;

bool AppendRequestRecord(RequestBlock* block, unsigned flags, const char* path) {
    size_t pathLength = strlen(path);
    // A record takes 5 bytes plus the path, so 9 keeps at least 4 bytes spare behind it: a
    // 10-character path in an empty block asks for 19 and gets 256.
    if (block->length + pathLength + 9 > block->capacity) {
        size_t capacity = block->capacity ? block->capacity * 2 : kFirstBlockCapacity;
        while (block->length + pathLength + 9 > capacity)
            capacity *= 2;
        unsigned char* grown = static_cast<unsigned char*>(RasMalloc(capacity));
        if (!grown)
            return false;
        if (block->length)
            RasMemcpy(grown, block->bytes, block->length);
        RasFree(block->bytes);
        block->bytes = grown;
        block->capacity = capacity;
    }
    unsigned char* at = block->bytes + block->length;
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<unsigned char>(flags >> (8 * byte));
    memcpy(at + 4, path, pathLength + 1);
    block->length += 5 + pathLength;
    return true;
}

void FreeRequestBlock(RequestBlock* block) {
    RasFree(block->bytes);
    block->bytes = nullptr;
    block->length = block->capacity = 0;
}
