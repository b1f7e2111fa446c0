#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/path_separator.h"
#include "likeness/temp_file.h"

int MakeTemporaryFile(const char* prefix, char* path) {
    const char* folder = getenv("TMPDIR");
    if (!folder || !*folder) {
        folder = "/tmp";
    }
    if (snprintf(path, kPathBufferSize, "%s/%sXXXXXX", folder, prefix) >= kPathBufferSize) {
        return 0;
    }
    int file = mkstemp(path);
    if (file < 0) {
        return 0;
    }
    close(file);
    return 1;
}
