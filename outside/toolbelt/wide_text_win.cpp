/*
 * Builds WideText's UTF-16 copy through TextToWide, asked first for the length and then for the
 * text; a second pass of another length frees the block and leaves get() null.
 */
#include "outside/toolbelt/wide_text.h"

#include "common/wide_text.h"

WideText::WideText(const char* text) {
    int length = TextToWide(text, nullptr, 0);
    if (length <= 0) {
        return;
    }
    wide_ = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, length * sizeof(wchar_t)));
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
