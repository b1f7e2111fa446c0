#include <windows.h>

#include "common/path_separator.h"
#include "likeness/temp_file.h"

int MakeTemporaryFile(const char* prefix, char* path) {
    char folder[kPathBufferSize];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        return 0;
    }
    // GetTempFileNameA writes at most MAX_PATH bytes and creates the file.
    return GetTempFileNameA(folder, prefix, 0, path) != 0;
}
