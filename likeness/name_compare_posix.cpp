/*
 * Compares names byte by byte, so sorted names follow byte values; only SameTextIgnoringCase
 * disregards case.
 */
#include <string.h>
#include <strings.h>

#include "likeness/name_compare.h"

int CompareFileNames(const char* a, const char* b) {
    return strcmp(a, b);
}

int CompareFileNamePrefix(const char* a, const char* b, unsigned count) {
    return strncmp(a, b, count);
}

bool SameTextIgnoringCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}
