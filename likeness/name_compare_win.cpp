/*
 * Disregards case in all three comparisons, so names that differ only in case count as one.
 */
#include <string.h>

#include "likeness/name_compare.h"

int CompareFileNames(const char* a, const char* b) {
    return _stricmp(a, b);
}

int CompareFileNamePrefix(const char* a, const char* b, unsigned count) {
    return _strnicmp(a, b, count);
}

bool SameTextIgnoringCase(const char* a, const char* b) {
    return _stricmp(a, b) == 0;
}
