/*
 * Keeps the path of one log for the whole process and opens the file anew for each write.
 * diaristInit has to succeed first: while the path is empty, writing and deleting do nothing and
 * answer 0. The screen's colour depth goes through diaristWrite like any other line.
 */
#include "diarist/diarist.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "common/char_index.h"
#include "common/path_separator.h"

namespace {

// The one log of the process; empty until diaristInit.
char gLogPath[kPathBufferSize];

}  // namespace

int QUENBY_CALL diaristInit(const char* name) {
    if (!name) {
        name = "";
    }
    char folder[kPathBufferSize];
    UINT length = GetWindowsDirectoryA(folder, sizeof(folder));
    if (length == 0 || length >= sizeof(folder)) {
        folder[0] = 0;
        length = 0;
    }
    // A trailing backslash, as in "C:\", is removed because the format below adds its own. The
    // search steps over double-byte characters, so a trail byte equal to a backslash is not cut
    // off.
    int last = FindCharIndex(folder, static_cast<int>(length), '\\', 0);
    if (length > 0 && last == static_cast<int>(length) - 1) {
        folder[--length] = 0;
    }
    char path[kPathBufferSize];
    int appended;
    if (length > 0) {
        // The name goes to its final place behind the folder, which is then copied in front
        // without a terminator. For "abc" the answer is 8: the backslash, three letters and
        // ".log".
        appended = snprintf(path + length, sizeof(path) - length, "\\%s.log", name);
        memcpy(path, folder, length);
        if (appended < 0 || static_cast<size_t>(appended) >= sizeof(path) - length) {
            // A refused name also forgets the log named before, so later writes do not go on into
            // the old file.
            gLogPath[0] = 0;
            return 0;
        }
    } else {
        appended = snprintf(path, sizeof(path), "%s.log", name);
        if (appended < 0 || static_cast<size_t>(appended) >= sizeof(path)) {
            gLogPath[0] = 0;
            return 0;
        }
    }
    strcpy(gLogPath, path);
    return appended;
}

int QUENBY_CALL diaristWrite(const char* text) {
    if (!gLogPath[0] || !text) {
        return 0;
    }
    // Append mode creates a missing file and writes at its end.
    FILE* log = fopen(gLogPath, "a+");
    if (!log) {
        return 0;
    }
    size_t length = strlen(text);
    // An empty text counts as complete (0 == 0), so it still gives an empty line.
    bool complete = fwrite(text, 1, length, log) == length;
    if (complete) {
        fputs("\n", log);
    }
    // A failed flush at close means the text did not reach the file.
    if (fclose(log) != 0) {
        complete = false;
    }
    return complete ? 1 : 0;
}

int QUENBY_CALL diaristDelete(void) {
    if (!gLogPath[0]) {
        return 0;
    }
    DWORD attributes = GetFileAttributesA(gLogPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return -1;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        // DeleteFileA refuses a read-only file, so that one attribute is cleared first and the
        // others are kept.
        SetFileAttributesA(gLogPath, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    return DeleteFileA(gLogPath) ? 1 : 0;
}

int QUENBY_CALL diaristSysInfoWrite(void) {
    HDC screen = GetDC(nullptr);
    int bits = 0;
    if (screen) {
        bits = GetDeviceCaps(screen, BITSPIXEL);
        ReleaseDC(nullptr, screen);
    }
    char line[64];
    snprintf(line, sizeof(line), "BitsPerPixel : %d", bits);
    return diaristWrite(line);
}
