/*
 * Wraps getcwd and chdir in the convention of the Windows calls: a result below the given length
 * counts the characters written, a larger one is the buffer size needed, and 0 is failure.
 */
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "folderkit/folderkit.h"

int QUENBY_CALL VexGetCurrentDirectory(int length, char* buffer) {
    if (length < 0 || (length > 0 && !buffer)) {
        return 0;
    }
    if (length > 0 && getcwd(buffer, static_cast<size_t>(length))) {
        return static_cast<int>(strlen(buffer));
    }
    // With length 0 getcwd has not run, so errno means nothing and the size query follows
    // directly.
    if (length > 0 && errno != ERANGE) {
        return 0;
    }
    // Too small: answer the size needed, the terminator included.
    char* whole = getcwd(nullptr, 0);
    if (!whole) {
        return 0;
    }
    int needed = static_cast<int>(strlen(whole)) + 1;
    free(whole);
    return needed;
}

int QUENBY_CALL VexSetCurrentDirectory(const char* path) {
    if (!path) {
        return 0;
    }
    return chdir(path) == 0 ? 1 : 0;
}
