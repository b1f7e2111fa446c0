#pragma once

#include <stddef.h>

// Memory the Windows shell can take over (fixed global memory); on POSIX an
// ordinary block. The layer remembers which addresses it handed out this way
// so that RasFree and RasMsize can tell the two kinds apart.

namespace bitmill {

// A cleared block of size bytes, or null.
void* AllocateGlobalBlock(size_t size);
// Frees block when it is a global block; answers whether it was one.
bool FreeGlobalBlock(void* block);
// The asked size of a global block; false when block is not one.
bool GlobalBlockSize(const void* block, size_t* size);
// Forgets block as a global block: its address was handed out anew by
// RasMalloc, so the global block once there was taken over and freed by
// someone else.
void ForgetGlobalBlock(void* block);

}  // namespace bitmill
