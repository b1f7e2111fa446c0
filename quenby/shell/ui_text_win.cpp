#include "quenby/shell/ui_text.h"

#include "common/wide_text.h"
#include "outside/bitmill/bitmill.h"

int SetWindowTextUtf8(HWND window, const char* text) {
    WideText wide(text);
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
    wchar_t* wide = static_cast<wchar_t*>(RasMalloc((static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
    if (!wide) {
        return 0;
    }
    GetWindowTextW(window, wide, length + 1);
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
