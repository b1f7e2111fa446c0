#pragma once

#include <stddef.h>
#include <stdint.h>

// The file-system calls behind the thumbnail cache, one implementation per
// platform (thumbnail_cache_win.cpp, thumbnail_cache_posix.cpp).

namespace bitmill {

// Orders two file names as the platform's file system tells names apart
// (ASCII letters folded on Windows, bytes as they are elsewhere).
int CompareCacheNames(const char* a, const char* b);

// What a file looked like when it was last read or written: a changed stamp
// means another writer replaced it.
struct CacheFileStamp {
    uint64_t size;
    int64_t writeTime;  // platform units
};

// False when there is no such file.
bool ReadCacheFileStamp(const char* path, CacheFileStamp* stamp);

// A number that tells this process's temporary files from another's.
unsigned long CurrentProcessNumber();

}  // namespace bitmill
