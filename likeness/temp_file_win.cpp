#include <windows.h>

#include "common/path_separator.h"
#include "likeness/temp_file.h"

int MakeTemporaryFolder(const char* prefix, char* path) {
    char folder[kPathBufferSize];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        return 0;
    }
    // GetTempFileNameA finds a free name by making a file of it (at most
    // MAX_PATH bytes); the folder takes its place. Another process taking
    // the name in between makes the next try.
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (!GetTempFileNameA(folder, prefix, 0, path)) {
            return 0;
        }
        DeleteFileA(path);
        if (CreateDirectoryA(path, nullptr)) {
            return 1;
        }
    }
    return 0;
}

int RemoveEmptyFolder(const char* path) {
    return RemoveDirectoryA(path) != 0;
}
