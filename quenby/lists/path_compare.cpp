#include "quenby/lists/path_compare.h"

#include <string.h>

#include "common/ascii_case.h"
#include "common/char_index.h"

int ComparePathsFolded(const char* a, const char* b) {
    return CompareIgnoringAsciiCase(a, b);
}

const char* FindPathExtension(const char* path) {
    int length = static_cast<int>(strlen(path));
    for (int i = length - 2; i >= 0; --i) {
        if (path[i] == '.')
            return path + i + 1;
    }
    return nullptr;
}

const char* FindFileNamePart(const char* path) {
    // List paths are Windows paths on every platform, so the backslash is
    // searched for, not the platform separator.
    int index = FindCharIndex(path, -1, '\\', 0);
    return index < 0 ? path : path + index + 1;
}
