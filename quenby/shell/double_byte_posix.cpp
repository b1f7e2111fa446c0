#include "quenby/shell/double_byte.h"

// Text is UTF-8 here: no byte of a multi-byte character is an ASCII byte,
// so no pair needs to be kept together.
int IsDoubleBytePair(const char*, int, int) {
    return 0;
}
