#pragma once

#include <stddef.h>

// A ThumbnailRequest block being filled: records of the flags and a
// zero-terminated path, back to back.
struct RequestBlock {
    unsigned char* bytes;  // RasMalloc, or null while empty
    size_t length;
    size_t capacity;
};

// Appends one record. The block grows when the bytes used, the path's length
// and 9 exceed its capacity: to 256 bytes the first time, then to twice its
// capacity until that suffices. False when memory ran out (the block keeps
// what it had).
bool AppendRequestRecord(RequestBlock* block, unsigned flags, const char* path);

void FreeRequestBlock(RequestBlock* block);
