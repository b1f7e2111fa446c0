/*
 * Passes the drive type question straight on to Windows.
 */
#include <windows.h>

#include "quenby/lists/same_file.h"

unsigned SystemDriveType(const char* root) {
    return GetDriveTypeA(root);
}
