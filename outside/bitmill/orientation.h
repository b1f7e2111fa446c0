#pragma once

#include "outside/bitmill/decode.h"

namespace bitmill {

// The picture turned upright for an EXIF orientation (1 to 8): a new block,
// or block itself for orientation 1 or an unknown value. Palette blocks of
// fewer than 8 bits come out 24-bit. Null when memory ran out or the poller
// saw a stop (it is asked every band of rows).
void* ApplyOrientation(void* block, int orientation, Poller* poller);

}  // namespace bitmill
