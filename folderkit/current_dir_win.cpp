/*
 * Hands both current-folder calls to the system and reduces their answers to int.
 */
#include <windows.h>

#include "folderkit/folderkit.h"

int QUENBY_CALL VexGetCurrentDirectory(int length, char* buffer) {
    // A null buffer is accepted with length 0, which asks for the size needed.
    if (length < 0 || (length > 0 && !buffer)) {
        return 0;
    }
    return static_cast<int>(GetCurrentDirectoryA(static_cast<DWORD>(length), buffer));
}

int QUENBY_CALL VexSetCurrentDirectory(const char* path) {
    if (!path) {
        return 0;
    }
    return SetCurrentDirectoryA(path) ? 1 : 0;
}
