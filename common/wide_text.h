#pragma once

#include <windows.h>

// Conversions between the program's 8-bit texts and UTF-16 for the
// wide-character calls. Program texts are UTF-8; a text that is no valid
// UTF-8 (a path of a system whose code page is not UTF-8) is read in the
// system code page instead.

// Writes the text as UTF-16 into buffer (size wide characters, terminator
// included) and answers the characters written; with a null buffer answers
// the size needed. 0 when the text is null or cannot be converted.
int TextToWide(const char* text, wchar_t* buffer, int size);

// Writes a path (8-bit text in the system code page, as the file calls take
// it) as UTF-16 into buffer, like TextToWide. Paths take this conversion
// alone: a name in the code page whose bytes happen to be valid UTF-8 would
// come back from the UTF-8-first one as another path.
int CodePageTextToWide(const char* text, wchar_t* buffer, int size);

// Writes the wide text into an 8-bit buffer in the system code page. 1 on
// success; 0, with the buffer left as it was, when it does not fit or holds
// a character the code page lacks.
int WideToCodePageText(const wchar_t* wide, char* buffer, int size);

// A program text held in UTF-16 for the length of a scope, for the calls
// that take it only while they run.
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
