/*
 * Relies on rename, which replaces an existing target in one step.
 */
#include "quenby/shell/file_replace.h"

#include <stdio.h>

int ReplaceFileWith(const char* source, const char* target) {
    return rename(source, target) == 0 ? 1 : 0;
}
