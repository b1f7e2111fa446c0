/*
 * Compares names byte by byte, stamps files with stat, and numbers the process by its pid.
 */
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/bitmill/thumbnail_cache_platform.h"

namespace bitmill {

int CompareCacheNames(const char* a, const char* b) {
    return strcmp(a, b);
}

bool ReadCacheFileStamp(const char* path, CacheFileStamp* stamp) {
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp->size = uint64_t(st.st_size);
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005.
    stamp->writeTime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

unsigned long CurrentProcessNumber() {
    return static_cast<unsigned long>(getpid());
}

}  // namespace bitmill
