#include "quenby/lists/same_file.h"

#include <windows.h>

static bool IsOnCdRomDrive(const char* path) {
    // Only drive-letter paths; a UNC path ("\\server") never counts.
    if (!path[0] || path[1] != ':' || path[0] == '\\')
        return false;
    char root[4] = {path[0], ':', '\\', 0};
    return GetDriveTypeA(root) == DRIVE_CDROM;
}

bool WriteTimesMatch(const char* path, int a, int b) {
    return a == b || IsOnCdRomDrive(path);
}
