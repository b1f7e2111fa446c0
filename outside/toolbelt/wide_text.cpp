/*
 * Converts between 8-bit text and UTF-16, measuring with a first call and converting with a
 * second, into a LocalAlloc block that WideText owns or into the caller's buffer.
 */
#include "outside/toolbelt/wide_text.h"

static wchar_t* ConvertToWide(UINT codePage, DWORD flags, const char* text) {
    int length = MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
    if (length <= 0) {
        return nullptr;
    }
    wchar_t* wide = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, length * sizeof(wchar_t)));
    if (!wide) {
        return nullptr;
    }
    if (MultiByteToWideChar(codePage, flags, text, -1, wide, length) != length) {
        LocalFree(wide);
        return nullptr;
    }
    return wide;
}

WideText::WideText(const char* text) {
    if (!text) {
        return;
    }
    // MB_ERR_INVALID_CHARS makes a bad UTF-8 sequence fail instead of being replaced, which is
    // what lets the code page get its turn.
    wide_ = ConvertToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    if (!wide_) {
        wide_ = ConvertToWide(CP_ACP, 0, text);
    }
}

WideText::~WideText() {
    if (wide_) {
        LocalFree(wide_);
    }
}

int WideToCodePageText(const wchar_t* wide, char* buffer, int size) {
    if (!wide || !buffer || size <= 0) {
        return 0;
    }
    BOOL usedDefault = FALSE;
    // UTF-8 has no default character and refuses the flag's argument.
    BOOL* usedDefaultArgument = GetACP() == CP_UTF8 ? nullptr : &usedDefault;
    int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, usedDefaultArgument);
    // length counts the closing zero, so 5 bytes of text need a size of 6. One character the code
    // page lacks refuses the whole text.
    if (length <= 0 || length > size || usedDefault) {
        return 0;
    }
    return WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, size, nullptr, nullptr) == length;
}
