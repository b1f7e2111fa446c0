#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/global_memory.h"

// Every RasMalloc block carries a 16-byte header before the caller's bytes:
// a tag that marks a live block and the size that was asked. The tag is
// cleared on free, so a second RasFree of the same block is ignored instead
// of corrupting the heap.

namespace {

constexpr uint32_t kLiveTag = 0x4C4C494Du;

struct BlockHeader {
    uint32_t tag;
    uint32_t reserved;
    uint64_t size;
};
static_assert(sizeof(BlockHeader) == 16, "keeps the caller's bytes 16-byte aligned");

BlockHeader* HeaderBefore(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

}  // namespace

extern "C" {

BITMILL_API void* QUENBY_CALL RasMalloc(size_t size) {
    if (size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(malloc(size + sizeof(BlockHeader)));
    if (!header)
        return nullptr;
    header->tag = kLiveTag;
    header->reserved = 0;
    header->size = size;
    void* block = header + 1;
    bitmill::ForgetGlobalBlock(block);
    return block;
}

BITMILL_API void* QUENBY_CALL RasGMalloc(size_t size) {
    return bitmill::AllocateGlobalBlock(size);
}

BITMILL_API void QUENBY_CALL RasFree(void* block) {
    if (!block)
        return;
    if (bitmill::FreeGlobalBlock(block))
        return;
    BlockHeader* header = HeaderBefore(block);
    if (header->tag != kLiveTag)
        return;
    header->tag = 0;
    free(header);
}

BITMILL_API size_t QUENBY_CALL RasMsize(const void* block) {
    if (!block)
        return 0;
    size_t globalSize = 0;
    if (bitmill::GlobalBlockSize(block, &globalSize))
        return globalSize;
    const BlockHeader* header = HeaderBefore(block);
    return header->tag == kLiveTag ? size_t(header->size) : 0;
}

BITMILL_API void* QUENBY_CALL RasMemcpy(void* target, const void* source, size_t count) {
    if (!target || !source || count == 0)
        return target;
    return memmove(target, source, count);
}

BITMILL_API void* QUENBY_CALL RasMemset(void* target, int value, size_t count) {
    if (!target || count == 0)
        return target;
    return memset(target, value, count);
}

}  // extern "C"
