/*
 * Makes a path absolute by putting the current folder before it unless it starts with a slash.
 */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "common/path_normalize.h"

int AbsolutePath(const char* path, char* out, int outSize) {
    if (!path || !out || outSize <= 0) {
        return 0;
    }
    int written;
    if (path[0] == '/') {
        written = snprintf(out, static_cast<size_t>(outSize), "%s", path);
    } else {
        char current[4096];
        if (!getcwd(current, sizeof(current))) {
            return 0;
        }
        // At the root the current folder already ends in a slash: "/" and "a" give "/a", not
        // "//a".
        bool root = strcmp(current, "/") == 0;
        written = snprintf(out, static_cast<size_t>(outSize), "%s%s%s", current, root ? "" : "/", path);
    }
    return written > 0 && written < outSize ? 1 : 0;
}
