/*
 * Converts between 8-bit text and UTF-16 with the system's conversion calls. WideText calls
 * TextToWide twice, first to learn the size and then to fill the memory it allocated, and frees
 * that memory at the end of its scope.
 */
#include "common/wide_text.h"

int TextToWide(const char* text, wchar_t* buffer, int size) {
    if (!text || (buffer && size <= 0)) {
        return 0;
    }
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    // This sizing call is also the test for valid UTF-8: it answers 0 for invalid bytes, and only
    // then is the system code page used.
    if (MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0) <= 0) {
        codePage = CP_ACP;
        flags = 0;
    }
    // The length -1 makes the terminator part of the conversion and of the count, so "a" answers
    // 2.
    return MultiByteToWideChar(codePage, flags, text, -1, buffer, buffer ? size : 0);
}

int CodePageTextToWide(const char* text, wchar_t* buffer, int size) {
    if (!text || (buffer && size <= 0)) {
        return 0;
    }
    return MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, buffer ? size : 0);
}

int WideToCodePageText(const wchar_t* wide, char* buffer, int size) {
    if (!wide || !buffer || size <= 0) {
        return 0;
    }
    BOOL usedDefault = FALSE;
    // UTF-8 has no default character and refuses the flag's argument, and
    // needs no best fit. Elsewhere a best fit ("A" for "Ā") would name
    // another file: such a character counts as missing.
    bool utf8 = GetACP() == CP_UTF8;
    BOOL* usedDefaultArgument = utf8 ? nullptr : &usedDefault;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    // Measuring comes before writing, so a text refused here leaves the buffer untouched.
    int length = WideCharToMultiByte(CP_ACP, flags, wide, -1, nullptr, 0, nullptr, usedDefaultArgument);
    if (length <= 0 || length > size || usedDefault) {
        return 0;
    }
    return WideCharToMultiByte(CP_ACP, flags, wide, -1, buffer, size, nullptr, nullptr) == length ? 1 : 0;
}

WideText::WideText(const char* text) {
    int length = TextToWide(text, nullptr, 0);
    if (length <= 0) {
        return;
    }
    wide_ = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, static_cast<size_t>(length) * sizeof(wchar_t)));
    // A second answer that differs from the measured length counts as a failure; get() then
    // answers null.
    if (wide_ && TextToWide(text, wide_, length) != length) {
        LocalFree(wide_);
        wide_ = nullptr;
    }
}

WideText::~WideText() {
    if (wide_) {
        LocalFree(wide_);
    }
}
