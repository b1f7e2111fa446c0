/*
 * Answers three questions from the Windows API and the shared text helper: how two names compare,
 * what size and write time a file has, and which process is running.
 */
#include <windows.h>

#include "common/ascii_case.h"
#include "outside/bitmill/thumbnail_cache_platform.h"

namespace bitmill {

int CompareCacheNames(const char* a, const char* b) {
    return CompareIgnoringAsciiCase(a, b);
}

bool ReadCacheFileStamp(const char* path, CacheFileStamp* stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // The high half is widened before the shift so its bits survive: high 1 and low 5 give
    // 4294967301.
    stamp->size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    stamp->writeTime = int64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

unsigned long CurrentProcessNumber() {
    return GetCurrentProcessId();
}

}  // namespace bitmill
