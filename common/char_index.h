#pragma once

// Index of the first (first != 0) or last (first == 0) occurrence of ch in
// the first count bytes of text, or -1 when there is none. Double-byte
// characters of the system code page are stepped over whole, so a trail byte
// equal to ch is never taken. count < 0 means the whole zero-terminated text.
int FindCharIndex(const char* text, int count, char ch, int first);

// 1 when the bytes at text[i] and text[i + 1] (i + 1 < count) form one
// double-byte character of the system code page, else 0. Such a pair is one
// unit: its trail byte is never a separator, quote or backslash. Always 0
// where names are UTF-8, whose multi-byte characters hold no ASCII byte.
int IsDoubleBytePair(const char* text, int i, int count);

// FindCharIndex for the last path separator of a path, -1 when none.
int FindLastSeparator(const char* path);

#ifdef _WIN32
// FindCharIndex with the double-byte rules of the given code page.
int FindCharIndexInCodePage(const char* text, int count, char ch, int first, unsigned codePage);
#endif
