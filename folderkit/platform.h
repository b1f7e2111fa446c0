#pragma once

// What the portable parts of folderkit ask of the platform backend.

#include "folderkit/folderkit.h"

// 1 when the path is a bare drive root of a fixed disk ("c:", "c:\", or "/"
// on POSIX).
int IsFixedDriveRoot(const char* path);

// Lowers a leading drive letter in place where drive letters exist.
void FoldDriveLetter(char* path);
