/*
 * Joins the parts with snprintf, whose returned length excludes the terminator, so a length equal
 * to size is a cut.
 */
#include "likeness/path_join.h"

#include <stdio.h>

#include "common/path_separator.h"

bool JoinFolderAndName(char* out, size_t size, const char* folder, const char* name) {
    int length = snprintf(out, size, "%s%c%s", folder, kPathSeparator, name);
    if (length < 0 || static_cast<size_t>(length) >= size) {
        if (size > 0) {
            out[0] = 0;
        }
        return false;
    }
    return true;
}
