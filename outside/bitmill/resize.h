#pragma once

// Resizing of BMIF blocks.

namespace bitmill {

// A new 24-bit block of width x height from any readable block. smooth:
// area averaging (each target pixel is the exact mean of the source area it
// covers, which also enlarges smoothly); otherwise the nearest source pixel.
// Null when memory ran out. Freed with RasFree.
void* ResizeToBgr(const void* block, int width, int height, bool smooth);

// A new 8-bit grey block of width x height from an 8-bit block, each byte
// taken as one channel (alpha). Null when memory ran out.
void* ResizeSingleChannel(const void* block, int width, int height, bool smooth);

}  // namespace bitmill
