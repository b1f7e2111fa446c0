/*
 * Makes a folder by letting mkdtemp fill in the six X's of a template under TMPDIR, or /tmp when
 * that is unset or empty, and removes empty folders.
 */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/path_separator.h"
#include "likeness/temp_file.h"

int MakeTemporaryFolder(const char* prefix, char* path) {
    const char* folder = getenv("TMPDIR");
    if (!folder || !*folder) {
        folder = "/tmp";
    }
    if (snprintf(path, kPathBufferSize, "%s/%sXXXXXX", folder, prefix) >= kPathBufferSize) {
        return 0;
    }
    return mkdtemp(path) != nullptr;
}

int RemoveEmptyFolder(const char* path) {
    return rmdir(path) == 0;
}
