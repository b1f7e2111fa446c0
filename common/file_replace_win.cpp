#include <windows.h>

#include "common/file_replace.h"

int ReplaceFileWith(const char* target, const char* source) {
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of turning into
    // a copy and a delete.
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

int DeleteFileAt(const char* path) {
    return DeleteFileA(path) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
}
