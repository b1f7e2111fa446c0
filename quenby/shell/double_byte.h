#pragma once

// 1 when the bytes at text[i] and text[i + 1] (i + 1 < count) form one
// double-byte character of the system code page, else 0. Such a pair is
// always one unit: its trail byte is never a separator, quote or backslash.
int IsDoubleBytePair(const char* text, int i, int count);
