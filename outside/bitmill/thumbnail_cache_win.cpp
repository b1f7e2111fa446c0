#include <windows.h>

#include "outside/bitmill/thumbnail_cache_platform.h"

namespace bitmill {

int CompareCacheNames(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y || !x)
            return int(x) - int(y);
    }
}

bool ReadCacheFileStamp(const char* path, CacheFileStamp* stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    stamp->size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    stamp->writeTime = int64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

unsigned long CurrentProcessNumber() {
    return GetCurrentProcessId();
}

}  // namespace bitmill
