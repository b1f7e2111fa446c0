/*
 * Checks folders by entering them and cleans up a caller's path in place. VexChangeDiskAndDir
 * normalises into a local buffer, asks VexAlreadyDirectory whether the result can be entered, and
 * copies it back only then. The current folder belongs to the whole process, so relative paths
 * used elsewhere during the check resolve against the tested folder.
 */
#include <string.h>

#include "common/path_normalize.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "folderkit/platform.h"

int QUENBY_CALL VexAlreadyDirectory(const char* path) {
    if (!path) {
        return 0;
    }
    char remembered[kPathBufferSize];
    int length = VexGetCurrentDirectory(kPathBufferSize - 1, remembered);
    // A length at or above the size passed in is the size needed, not a count of characters
    // written.
    if (length <= 0 || length >= kPathBufferSize - 1) {
        // Without the current folder it could not be restored afterwards.
        return 0;
    }
    if (!VexSetCurrentDirectory(path)) {
        return 0;
    }
    VexSetCurrentDirectory(remembered);
    return 1;
}

int QUENBY_CALL VexChangeDiskAndDir(char* path) {
    if (!path) {
        return 0;
    }
    FoldDriveLetter(path);
    char current[kPathBufferSize];
    int length = VexGetCurrentDirectory(kPathBufferSize, current);
    if (length <= 0 || length >= kPathBufferSize) {
        current[0] = 0;
    }
    char normalized[kPathBufferSize];
    if (!NormalizePath(path, current, normalized, kPathBufferSize)) {
        return 0;
    }
    if (!VexAlreadyDirectory(normalized)) {
        return 0;
    }
    strcpy(path, normalized);
    return 1;
}
