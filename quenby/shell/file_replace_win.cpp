/*
 * Moves source over target, waiting until the move is on disk.
 */
#include "quenby/shell/file_replace.h"

#include <windows.h>

int ReplaceFileWith(const char* source, const char* target) {
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}
