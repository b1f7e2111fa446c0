/*
 * Normalises paths as text: NormalizePath splits a path into components, resolves "." and ".."
 * within the list and joins what is left. AbsoluteNormalPath first has the path made absolute and
 * shortens runs of separators, then passes the result on to NormalizePath. The components point
 * into the split text instead of copying it, so that text must stay alive and unchanged until the
 * join is done.
 */
#include "common/path_normalize.h"

#include <stdio.h>
#include <string.h>

#include "common/char_index.h"
#include "common/path_separator.h"

namespace {

constexpr int kMaxComponents = 512;
constexpr int kMaxComponentLength = 511;
constexpr int kMaxCurrentDirLength = 512;
constexpr char kSeparatorText[2] = {kPathSeparator, 0};

struct Component {
    const char* text;
    int length;
};

struct ComponentList {
    Component items[kMaxComponents];
    int count;
    // Index 0 is a root that ".." never removes.
    bool hasRoot;
};

bool Append(ComponentList* list, const char* text, int length) {
    if (list->count >= kMaxComponents || length > kMaxComponentLength) {
        return false;
    }
    list->items[list->count++] = {text, length};
    return true;
}

bool IsDriveComponent(const Component& c) {
    return c.length == 2 && c.text[1] == ':';
}

// Cuts the path at its separators. "/a" gives "" and "a", so an empty first component stands for a
// leading separator; "a/" gives only "a", because the loop ends once pos reaches length.
bool Split(const char* path, ComponentList* list) {
    list->count = 0;
    list->hasRoot = false;
    int length = static_cast<int>(strlen(path));
    int pos = 0;
    // A network root becomes one component: in "//server/x" the search behind the two separators
    // answers 6, so end is 8 and "//server" stays whole.
    if (length >= 2 && path[0] == kPathSeparator && path[1] == kPathSeparator) {
        int next = FindCharIndex(path + 2, length - 2, kPathSeparator, 1);
        int end = next < 0 ? length : next + 2;
        if (!Append(list, path, end)) {
            return false;
        }
        list->hasRoot = true;
        pos = end + 1;
    }
    while (pos < length) {
        int next = FindCharIndex(path + pos, length - pos, kPathSeparator, 1);
        int end = next < 0 ? length : pos + next;
        if (!Append(list, path + pos, end - pos)) {
            return false;
        }
        pos = end + 1;
    }
    if (!list->hasRoot && list->count > 0) {
        const Component& first = list->items[0];
        list->hasRoot = first.length == 0 || IsDriveComponent(first);
    }
    return true;
}

bool Is(const Component& c, const char* text) {
    return c.length == static_cast<int>(strlen(text)) && memcmp(c.text, text, static_cast<size_t>(c.length)) == 0;
}

// Compacts the list in place; kept never passes i, so no unread component is overwritten. In
// "c:/../x" the ".." finds only the root and changes nothing; in "a/../../b" the first ".."
// removes "a", the second finds nothing to remove, and "b" is left.
void Resolve(ComponentList* list) {
    int kept = 0;
    for (int i = 0; i < list->count; i++) {
        const Component& c = list->items[i];
        if (Is(c, ".")) {
            continue;
        }
        if (Is(c, "..")) {
            bool onlyRootBefore = kept == 1 && list->hasRoot;
            if (kept > 0 && !onlyRootBefore) {
                kept--;
            }
            continue;
        }
        list->items[kept++] = c;
    }
    list->count = kept;
}

bool Join(const ComponentList& list, char* out, int outSize) {
    int used = 0;
    for (int i = 0; i < list.count; i++) {
        int need = list.items[i].length + (i > 0 ? 1 : 0);
        // Equality is refused too, which keeps one byte free for the terminator.
        if (used + need >= outSize) {
            return false;
        }
        if (i > 0) {
            out[used++] = kPathSeparator;
        }
        memcpy(out + used, list.items[i].text, static_cast<size_t>(list.items[i].length));
        used += list.items[i].length;
    }
    // A bare leading separator is the root itself, not an empty path.
    if (list.count == 1 && list.items[0].length == 0) {
        if (outSize < 2) {
            return false;
        }
        out[used++] = kPathSeparator;
    }
    out[used] = 0;
    return true;
}

}  // namespace

int NormalizePath(const char* path, const char* currentDir, char* out, int outSize) {
    if (!path || !out || outSize <= 0) {
        return 0;
    }
    char prefixed[kPathBufferSize * 2];
    if (path[0] == '.' && currentDir) {
        // A current folder that is a root already ends in a separator.
        int dirLength = static_cast<int>(strnlen(currentDir, kMaxCurrentDirLength));
        // The last separator is searched for instead of comparing the last byte, which on Windows
        // may be the trail byte of a double-byte character.
        bool endsInSeparator =
            dirLength > 0 && FindCharIndex(currentDir, dirLength, kPathSeparator, 0) == dirLength - 1;
        int written = snprintf(prefixed, sizeof(prefixed), "%.*s%s%s", dirLength, currentDir,
                               endsInSeparator ? "" : kSeparatorText, path);
        if (written < 0 || written >= static_cast<int>(sizeof(prefixed))) {
            return 0;
        }
        // The components will point into prefixed, so it has to live until Join has run.
        path = prefixed;
    }
    ComponentList list;
    if (!Split(path, &list)) {
        return 0;
    }
    Resolve(&list);
    return Join(list, out, outSize) ? 1 : 0;
}

int AbsoluteNormalPath(const char* path, char* out, int outSize) {
    if (!path || !*path || !out || outSize <= 0) {
        return 0;
    }
    char absolute[kPathBufferSize * 2];
    if (!AbsolutePath(path, absolute, sizeof(absolute))) {
        return 0;
    }
    // Runs of separators become one (but the two of a network path), so
    // that a ".." after them takes the folder the system would take.
    int length = static_cast<int>(strlen(absolute));
    // The text is shortened in place, kept being the number of bytes written so far. The test kept
    // > 1 lets a second leading separator through: "//a//b" becomes "//a/b".
    int kept = 0;
    for (int i = 0; i < length; i++) {
        if (IsDoubleBytePair(absolute, i, length)) {
            absolute[kept++] = absolute[i++];
            absolute[kept++] = absolute[i];
            continue;
        }
        bool repeated = absolute[i] == kPathSeparator && kept > 1 && absolute[kept - 1] == kPathSeparator;
        if (!repeated) {
            absolute[kept++] = absolute[i];
        }
    }
    absolute[kept] = 0;
    // The path is absolute by now, so no current folder is needed.
    return NormalizePath(absolute, nullptr, out, outSize);
}
