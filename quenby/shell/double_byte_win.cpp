#include "quenby/shell/double_byte.h"

#include <windows.h>

int IsDoubleBytePair(const char* text, int i, int count) {
    if (!text || i < 0 || i + 1 >= count || !IsDBCSLeadByte(static_cast<BYTE>(text[i]))) {
        return 0;
    }
    // A lead byte alone proves nothing: the pair must convert strictly to exactly one wide
    // character.
    WCHAR wide[2];
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text + i, 2, wide, 2) == 1;
}
