/*
 * Compares texts one folded byte pair at a time; the equality test is built on the ordering.
 */
#include "common/ascii_case.h"

int CompareIgnoringAsciiCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(FoldAscii(*a));
        unsigned char y = static_cast<unsigned char>(FoldAscii(*b));
        if (x != y) {
            return x < y ? -1 : 1;
        }
        // Equal and zero: both texts end here.
        if (!x) {
            return 0;
        }
    }
}

int EqualsIgnoringAsciiCase(const char* a, const char* b) {
    if (!a || !b) {
        return 0;
    }
    return CompareIgnoringAsciiCase(a, b) == 0 ? 1 : 0;
}
