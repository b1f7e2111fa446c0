#pragma once

#include <windows.h>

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

// Writes the wide text into an 8-bit buffer in the system code page. 1 on
// success; 0 when it does not fit or holds a character the code page lacks.
int WideToCodePageText(const wchar_t* wide, char* buffer, int size);
