/*
 * Searches 8-bit text while stepping over double-byte characters whole. The scan runs forward even
 * for the last occurrence, because only the bytes before a byte tell whether it is a trail byte.
 */
#include "common/char_index.h"

#include <string.h>
#include <windows.h>

// A lead byte followed by a trail byte that the code page accepts.
static bool IsDoubleByteAt(const char* text, int i, int count, unsigned codePage) {
    // The bounds check comes first, so text[i + 1] is never read at or past count.
    if (i + 1 >= count || !IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[i]))) {
        return false;
    }
    WCHAR wide[2];
    // With MB_ERR_INVALID_CHARS a bad trail byte gives 0, and the lead byte then counts as a
    // character of its own.
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text + i, 2, wide, 2) == 1;
}

int FindCharIndexInCodePage(const char* text, int count, char ch, int first, unsigned codePage) {
    if (!text) {
        return -1;
    }
    if (count < 0) {
        count = static_cast<int>(strlen(text));
    }
    int found = -1;
    for (int i = 0; i < count; i++) {
        if (IsDoubleByteAt(text, i, count, codePage)) {
            i++;
            continue;
        }
        if (text[i] == ch) {
            if (first) {
                return i;
            }
            found = i;
        }
    }
    return found;
}

int IsDoubleBytePair(const char* text, int i, int count) {
    return text && i >= 0 && IsDoubleByteAt(text, i, count, CP_ACP) ? 1 : 0;
}

int FindCharIndex(const char* text, int count, char ch, int first) {
    return FindCharIndexInCodePage(text, count, ch, first, CP_ACP);
}
