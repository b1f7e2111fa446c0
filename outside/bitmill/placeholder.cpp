/*
 * Builds a small framed grey picture, one row at a time, in a new block that the caller receives.
 */
#include "outside/bitmill/placeholder.h"

#include <string.h>

#include "outside/bitmill/bmif.h"

namespace bitmill {

void* NewPlaceholderBlock() {
    void* block = NewBlock(kPlaceholderSide, kPlaceholderSide, 24, 0, true);
    if (!block)
        return nullptr;
    for (int y = 0; y < kPlaceholderSide; ++y) {
        uint8_t* row = RowOf(block, y);
        for (int x = 0; x < kPlaceholderSide; ++x) {
            bool frame = x == 0 || y == 0 || x == kPlaceholderSide - 1 || y == kPlaceholderSide - 1;
            // Blue, green and red get the same byte, which makes the pixel grey.
            memset(row + x * 3, frame ? 0x80 : 0xD8, 3);
        }
    }
    return block;
}

}  // namespace bitmill
