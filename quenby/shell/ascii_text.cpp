/*
 * Compares two C strings with only A to Z folded, so the locale plays no part; a null on either
 * side, or on both, counts as unequal.
 */
#include "quenby/shell/ascii_text.h"

static unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int EqualsIgnoringAsciiCase(const char* a, const char* b) {
    if (!a || !b) {
        return 0;
    }
    for (;; a++, b++) {
        unsigned char x = FoldAscii(static_cast<unsigned char>(*a));
        unsigned char y = FoldAscii(static_cast<unsigned char>(*b));
        if (x != y) {
            return 0;
        }
        if (!x) {
            return 1;
        }
    }
}
