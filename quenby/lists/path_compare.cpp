#include "quenby/lists/path_compare.h"

#include <string.h>

#include "common/char_index.h"

static unsigned FoldAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

int ComparePathsFolded(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        unsigned x = FoldAsciiLetter(*p);
        unsigned y = FoldAsciiLetter(*q);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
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
