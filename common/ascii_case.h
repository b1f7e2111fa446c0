#pragma once

// Case folding of the ASCII letters only: every other byte, the bytes of
// double-byte characters among them, is compared as it stands.

// c with 'A' to 'Z' made 'a' to 'z'.
inline char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Below, equal to or above zero as a sorts before, with or after b, the
// bytes compared unsigned after folding. -1, 0 or 1.
int CompareIgnoringAsciiCase(const char* a, const char* b);

// 1 when the texts are equal after folding, else 0 (also when either is null).
int EqualsIgnoringAsciiCase(const char* a, const char* b);
