/*
 * Decides from the type code first, falls back to the name only for a record without one, and
 * calls usesLzwOf for a TIFF alone.
 */
#include "quenby/lists/lzw_state.h"

#include <string.h>

int DecideLzwState(int fileType, const char* path, int gifType, int tiffType, UsesLzwProc usesLzwOf, int* usesLzw) {
    size_t length = strlen(path);
    bool gifName = fileType == 0 && length >= 4 && (path[length - 4] == '.') &&
                   (path[length - 3] == 'G' || path[length - 3] == 'g') &&
                   (path[length - 2] == 'I' || path[length - 2] == 'i') &&
                   (path[length - 1] == 'F' || path[length - 1] == 'f');
    // Without the nonzero test a gifType of 0 would match untyped records.
    if ((fileType != 0 && fileType == gifType) || gifName) {
        *usesLzw = 1;
        return 1;
    }
    if (fileType == 0)
        return 0;
    *usesLzw = fileType == tiffType && usesLzwOf ? (usesLzwOf(path) ? 1 : 0) : 0;
    return 1;
}
