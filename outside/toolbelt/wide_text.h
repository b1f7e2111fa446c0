#pragma once

#include <windows.h>

#include "common/wide_text.h"

// A program text turned into UTF-16 for the wide-character calls. The text
// is read as UTF-8 when it is valid UTF-8, else in the system code page, so
// both the program's own texts and paths of a non-UTF-8 system read right.
class WideText {
  public:
    explicit WideText(const char* text);
    ~WideText();
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    // Null when the text was null or could not be converted.
    const wchar_t* get() const { return wide_; }

  private:
    wchar_t* wide_ = nullptr;
};
