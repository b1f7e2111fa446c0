#include "outside/bitmill/global_memory.h"

#include "outside/bitmill/bitmill.h"

#include <string.h>

// Without a shell to hand blocks to, global blocks are ordinary blocks.

namespace bitmill {

void* AllocateGlobalBlock(size_t size) {
    void* block = RasMalloc(size);
    if (block)
        memset(block, 0, size);
    return block;
}

bool FreeGlobalBlock(void*) {
    return false;
}

bool GlobalBlockSize(const void*, size_t*) {
    return false;
}

void ForgetGlobalBlock(void*) {}

}  // namespace bitmill
