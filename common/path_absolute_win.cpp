#include <windows.h>

#include "common/path_normalize.h"

int AbsolutePath(const char* path, char* out, int outSize) {
    if (!path || !out || outSize <= 0) {
        return 0;
    }
    // The system's own rules: drive-relative forms ("c:pics", "\pics") take
    // the current folder of that drive.
    DWORD length = GetFullPathNameA(path, static_cast<DWORD>(outSize), out, nullptr);
    return length > 0 && length < static_cast<DWORD>(outSize) ? 1 : 0;
}
