/*
 * Finds the last separator of a path by searching the whole zero-terminated text.
 */
#include "common/char_index.h"

#include "common/path_separator.h"

int FindLastSeparator(const char* path) {
    return FindCharIndex(path, -1, kPathSeparator, 0);
}
