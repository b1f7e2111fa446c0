/*
 * Compares two write times and asks for the drive type only when they differ, from gDriveType if
 * set, else from the system.
 */
#include "quenby/lists/same_file.h"

static DriveTypeProc gDriveType;

void SetDriveTypeProc(DriveTypeProc proc) {
    gDriveType = proc;
}

static bool IsOnCdRomDrive(const char* path) {
    // Only drive-letter paths; a UNC path ("\\server") never counts.
    if (!path || !path[0] || path[1] != ':' || path[0] == '\\')
        return false;
    // "D:\pics\a.jpg" gives "D:\".
    char root[4] = {path[0], ':', '\\', 0};
    return (gDriveType ? gDriveType(root) : SystemDriveType(root)) == kCdRomDriveType;
}

bool WriteTimesMatch(const char* path, int a, int b) {
    return a == b || IsOnCdRomDrive(path);
}
