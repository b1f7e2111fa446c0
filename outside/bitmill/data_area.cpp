// Data-area exports: a folder's signature cache lives in the folder itself
// when the folder is writable and on a local fixed drive; otherwise in a tree
// under the per-user data folder that mirrors the folder's path.

#include <stdio.h>
#include <string.h>

#include "common/char_index.h"
#include "common/path_normalize.h"
#include "common/path_separator.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/data_area_platform.h"

using namespace bitmill;

namespace {

// Move options of RasfileNameWithChkMove.
constexpr int kMoveNone = 0;
constexpr int kMoveTake = 1;
constexpr int kMoveCopy = 2;

bool CopyText(char* out, size_t size, const char* text) {
    size_t length = strlen(text);
    if (length >= size)
        return false;
    memcpy(out, text, length + 1);
    return true;
}

bool DataAreaTop(char* out, size_t size) {
    char root[kPathBufferSize];
    if (!UserDataRoot(root, sizeof(root)))
        return false;
    int written = snprintf(out, size, "%s%cTamberlyworks%cZRSD", root, kPathSeparator, kPathSeparator);
    return written > 0 && size_t(written) < size;
}

bool IsSeparator(char c) {
    return c == kPathSeparator || c == '/';
}

// True when a component of path is "." or "..".
bool HasDotComponent(const char* path) {
    const char* start = path;
    for (const char* p = path;; ++p) {
        if (*p == 0 || IsSeparator(*p)) {
            size_t length = size_t(p - start);
            if ((length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.'))
                return true;
            if (*p == 0)
                return false;
            start = p + 1;
        }
    }
}

// The folder's place in the data area: the top, then the folder's absolute,
// normalised path with its drive colon dropped ("C:\pics" -> top\C\pics,
// "\\srv\share" -> top\UNC\srv\share, "/home/u" -> top/home/u). However the
// folder was typed, it has one place, and no ".." ever leads out of the area.
bool MirrorFolder(const char* folder, char* out, size_t size) {
    char top[kPathBufferSize];
    if (!DataAreaTop(top, sizeof(top)))
        return false;
    char absolute[kPathBufferSize];
    if (!AbsoluteNormalPath(folder, absolute, sizeof(absolute)) || HasDotComponent(absolute))
        return false;
    char rest[kPathBufferSize];
    size_t n = 0;
    const char* p = absolute;
    if (IsSeparator(p[0]) && IsSeparator(p[1])) {
        n = size_t(snprintf(rest, sizeof(rest), "UNC"));
        p += 1;
    } else if (p[0] && p[1] == ':') {
        rest[n++] = p[0];
        p += 2;
    }
    for (; *p && n + 2 < sizeof(rest); ++p) {
        char c = *p == '/' ? kPathSeparator : *p;
        // One separator between levels, none at the end.
        if (c == kPathSeparator && n > 0 && rest[n - 1] == kPathSeparator)
            continue;
        if (c == kPathSeparator && n == 0)
            continue;
        rest[n++] = c;
    }
    if (*p)
        return false;
    while (n > 0 && rest[n - 1] == kPathSeparator)
        --n;
    rest[n] = 0;
    int written = n ? snprintf(out, size, "%s%c%s", top, kPathSeparator, rest) : snprintf(out, size, "%s", top);
    return written > 0 && size_t(written) < size;
}

// True when path lies inside the folder prefix (the prefix itself included).
bool IsInside(const char* path, const char* prefix) {
    size_t length = strlen(prefix);
    return strlen(path) >= length && PathPrefixEquals(path, prefix, length) &&
           (path[length] == 0 || IsSeparator(path[length]));
}

}  // namespace

extern "C" {

BITMILL_API int QUENBY_CALL RasPDgetZrsdTopDirName(char* buffer) {
    if (!buffer)
        return 0;
    if (!DataAreaTop(buffer, kPathBufferSize)) {
        buffer[0] = 0;
        return 0;
    }
    return 1;
}

BITMILL_API int QUENBY_CALL RasPDgetAppDir(char* dataFolder, const char* folder, int* moveOption) {
    if (moveOption)
        *moveOption = kMoveNone;
    if (!dataFolder || !folder || !*folder)
        return 1;
    dataFolder[0] = 0;
    char mirror[kPathBufferSize];
    bool mirrored = MirrorFolder(folder, mirror, sizeof(mirror));
    if (mirrored)
        CopyText(dataFolder, kPathBufferSize, mirror);
    bool writable = FolderIsWritable(folder);
    if (moveOption)
        *moveOption = writable ? kMoveTake : kMoveCopy;
    // Without a place in the data area the folder is the only place there is.
    if (!mirrored)
        return 1;
    return writable && FolderIsOnLocalFixedDrive(folder) ? 1 : 0;
}

BITMILL_API int QUENBY_CALL RasPDcreateAppDirFromFname(const char* filePath) {
    if (!filePath)
        return 0;
    int last = FindLastSeparator(filePath);
    if (last <= 0)
        return 1;
    char folder[kPathBufferSize];
    if (size_t(last) >= sizeof(folder))
        return 0;
    memcpy(folder, filePath, size_t(last));
    folder[last] = 0;
    if (IsFolder(folder))
        return 1;
    // Create each missing level from the top down.
    for (int i = 1; i <= last; ++i) {
        if (i < last && !IsSeparator(folder[i]))
            continue;
        char saved = folder[i];
        folder[i] = 0;
        // Drive roots ("C:") and the UNC server part need no creating.
        size_t length = strlen(folder);
        bool root = (length == 2 && folder[1] == ':') || IsSeparator(folder[length - 1]);
        if (!root && !IsFolder(folder))
            MakeFolder(folder);
        folder[i] = saved;
    }
    return IsFolder(folder) ? 1 : 0;
}

BITMILL_API int QUENBY_CALL RasfileNameWithChkMove(const char* chosenPath, const char* otherPath, int option) {
    if (!chosenPath || !otherPath)
        return 0;
    if (option == kMoveNone || !PathExists(otherPath) || strcmp(chosenPath, otherPath) == 0)
        return 1;
    int64_t chosenTime = 0, otherTime = 0;
    bool chosenExists = FileWriteTime(chosenPath, &chosenTime);
    FileWriteTime(otherPath, &otherTime);
    if (chosenExists && chosenTime >= otherTime) {
        // The file in its place is newer: the other one is stale.
        if (option == kMoveTake) {
            MakeFileReplaceable(otherPath);
            RemoveFile(otherPath);
        }
        return 1;
    }
    if (!RasPDcreateAppDirFromFname(chosenPath))
        return 0;
    if (chosenExists)
        MakeFileReplaceable(chosenPath);
    MakeFileReplaceable(otherPath);
    bool moved =
        option == kMoveTake ? MoveFileReplacing(otherPath, chosenPath) : CopyFileReplacing(otherPath, chosenPath);
    return moved ? 1 : 0;
}

BITMILL_API int QUENBY_CALL RaschkDeleteDir(const char* folder) {
    char top[kPathBufferSize];
    if (!folder || !DataAreaTop(top, sizeof(top)))
        return 0;
    if (!IsInside(folder, top) || strlen(folder) <= strlen(top))
        return 0;
    char path[kPathBufferSize];
    if (!CopyText(path, sizeof(path), folder))
        return 0;
    size_t length = strlen(path);
    while (length > 0 && IsSeparator(path[length - 1]))
        path[--length] = 0;
    bool removedFirst = false;
    // The folder and then its parents, while they are empty and below the top.
    while (strlen(path) > strlen(top)) {
        if (!RemoveEmptyFolder(path))
            break;
        removedFirst = true;
        int last = FindLastSeparator(path);
        if (last <= 0)
            break;
        path[last] = 0;
    }
    return removedFirst || !PathExists(folder) ? 1 : 0;
}

BITMILL_API int QUENBY_CALL RasfileChkSetRWopt(const char* path, int option) {
    if (!path || !*path)
        return 0;
    if (!PathExists(path))
        return 1;
    if (option == 0)
        return MakeFileReplaceable(path) ? 1 : 0;
    if (option == 1)
        return MarkFileHidden(path) ? 1 : 0;
    return 0;
}

}  // extern "C"
