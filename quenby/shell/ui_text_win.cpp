/*
 * Moves text between 8-bit buffers and windows through the wide-character calls. Program texts are
 * converted with WideText or TextToWide, paths with the code page functions; mixing the two could
 * change a path on its round trip. The functions that fill a buffer empty it before the first step
 * that can fail, so after a failure it holds an empty string, not a partial one.
 */
#include "quenby/shell/ui_text.h"

#include "common/path_separator.h"
#include "common/wide_text.h"
#include "outside/bitmill/bitmill.h"

int SetWindowTextUtf8(HWND window, const char* text) {
    WideText wide(text);
    // Without a converted text the window keeps the one it has.
    if (!wide.get()) {
        return 0;
    }
    return SetWindowTextW(window, wide.get()) ? 1 : 0;
}

int SetDlgItemTextUtf8(HWND dialog, int id, const char* text) {
    return SetWindowTextUtf8(GetDlgItem(dialog, id), text);
}

int GetWindowTextUtf8(HWND window, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    int length = GetWindowTextLengthW(window);
    // The length leaves out the terminator: 4 characters need room for 5.
    wchar_t* wide = static_cast<wchar_t*>(RasMalloc((static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
    if (!wide) {
        return 0;
    }
    GetWindowTextW(window, wide, length + 1);
    // With -1 the terminator is converted and counted too. Four characters of 3 bytes each give
    // 13, and a size of 12 makes the call fail with 0.
    int written = WideCharToMultiByte(CP_UTF8, 0, wide, -1, buffer, size, nullptr, nullptr);
    RasFree(wide);
    if (written <= 0) {
        // Too long for the buffer: no cut-off text, whose last character
        // could be split.
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

int SetDlgItemPathText(HWND dialog, int id, const char* path) {
    // The first call only measures. Its length has to include the terminator, since the allocation
    // adds no room for one.
    int length = CodePageTextToWide(path, nullptr, 0);
    if (length <= 0) {
        return 0;
    }
    wchar_t* wide = static_cast<wchar_t*>(RasMalloc(static_cast<size_t>(length) * sizeof(wchar_t)));
    if (!wide) {
        return 0;
    }
    int set = CodePageTextToWide(path, wide, length) == length && SetDlgItemTextW(dialog, id, wide);
    RasFree(wide);
    return set ? 1 : 0;
}

int GetDlgItemPathText(HWND dialog, int id, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    HWND field = GetDlgItem(dialog, id);
    int length = GetWindowTextLengthW(field);
    wchar_t* wide = static_cast<wchar_t*>(RasMalloc((static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
    if (!wide) {
        return 0;
    }
    wide[0] = 0;
    GetWindowTextW(field, wide, length + 1);
    int read = WideToCodePageText(wide, buffer, size);
    RasFree(wide);
    if (!read) {
        buffer[0] = '\0';
    }
    return read;
}

int SetWindowTextWithPath(HWND window, const char* text, const char* path) {
    constexpr int kTextPart = 256;
    constexpr int kPathPart = 1024;
    wchar_t title[kTextPart + 3 + kPathPart] = L"";
    int used = 0;
    if (text) {
        int written = TextToWide(text, title, kTextPart);
        if (written <= 0) {
            return 0;
        }
        // written counts the terminator, so used is the terminator's index and the separator
        // overwrites it. For "abc" written is 4, used is 3, and the path starts at 6.
        used = written - 1;
        lstrcpyW(title + used, L" - ");
        used += 3;
    }
    // A null or empty path is no failure; the title stays as built so far.
    if (path && path[0] && CodePageTextToWide(path, title + used, kPathPart) <= 0) {
        return 0;
    }
    return SetWindowTextW(window, title) ? 1 : 0;
}

int PathToUtf8(const char* path, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    wchar_t wide[kPathBufferSize];
    if (CodePageTextToWide(path, wide, kPathBufferSize) <= 0 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, buffer, size, nullptr, nullptr) <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}
