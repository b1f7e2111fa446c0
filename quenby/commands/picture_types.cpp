/*
 * Decides whether a file's extension appears in a filter made of description and pattern texts in
 * turn, closed by an empty text. The part after the name's last dot is compared with each
 * semicolon-separated pattern, ignoring ASCII case, until one matches.
 */
#include "quenby/commands/picture_types.h"

#include <string.h>

#include "common/ascii_case.h"
#include "quenby/lists/path_compare.h"

namespace {

// Whether pattern (length bytes) reads "*." followed by the extension.
bool PatternNamesExtension(const char* pattern, size_t length, const char* extension) {
    size_t extensionLength = strlen(extension);
    // For jpg only a pattern of 5 bytes, such as *.jpg, gets past the length test, which also
    // keeps the reads below inside the pattern.
    if (length != extensionLength + 2 || pattern[0] != '*' || pattern[1] != '.')
        return false;
    for (size_t i = 0; i < extensionLength; ++i) {
        if (FoldAscii(pattern[2 + i]) != FoldAscii(extension[i]))
            return false;
    }
    return true;
}

bool PatternListNamesExtension(const char* list, const char* extension) {
    for (const char* p = list; *p;) {
        const char* end = strchr(p, ';');
        size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        if (PatternNamesExtension(p, length, extension))
            return true;
        // Lands on a semicolon or the end; an empty entry has length 0 and is stepped over.
        p += length;
        if (*p == ';')
            ++p;
    }
    return false;
}

}  // namespace

int IsListedPictureFile(const char* path, const char* filter) {
    if (!path || !path[0] || !filter)
        return 0;
    const char* name = FindFileNamePart(path);
    const char* dot = strrchr(name, '.');
    // A name without a dot, or ending in one, has no extension to look for.
    if (!dot || !dot[1])
        return 0;
    const char* extension = dot + 1;
    // "*.*" would name every file.
    if (strchr(extension, '*') || strchr(extension, '?'))
        return 0;
    // Pairs of texts: the description, then its pattern list.
    for (const char* description = filter; *description;) {
        const char* patterns = description + strlen(description) + 1;
        if (!*patterns)
            break;
        if (PatternListNamesExtension(patterns, extension))
            return 1;
        description = patterns + strlen(patterns) + 1;
    }
    return 0;
}
