/*
 * Replaces and deletes files with rename and unlink, counting an already missing file as deleted.
 */
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include "common/file_replace.h"

int ReplaceFileWith(const char* target, const char* source) {
    return rename(source, target) == 0;
}

int DeleteFileAt(const char* path) {
    return unlink(path) == 0 || errno == ENOENT;
}
