/*
 * Builds the name of the temporary file that is written beside a path.
 */
#include "common/file_replace.h"

#include <stdio.h>
#include <string.h>

int TemporaryPathBeside(const char* path, char* temporary, int size) {
    if (!path || !temporary || size <= 0) {
        return 0;
    }
    int length = snprintf(temporary, size, "%s.new", path);
    // snprintf answers the length it wanted, so length >= size means the name was cut.
    if (length < 0 || length >= size) {
        temporary[0] = '\0';
        return 0;
    }
    return 1;
}
