#include "common/char_index.h"

#include <string.h>

// File names are UTF-8 here: a continuation byte is never an ASCII
// character, so a plain byte search finds only whole characters.
int FindCharIndex(const char* text, int count, char ch, int first) {
    if (!text) {
        return -1;
    }
    if (count < 0) {
        count = static_cast<int>(strlen(text));
    }
    int found = -1;
    for (int i = 0; i < count; i++) {
        if (text[i] == ch) {
            if (first) {
                return i;
            }
            found = i;
        }
    }
    return found;
}

int IsDoubleBytePair(const char*, int, int) {
    return 0;
}
