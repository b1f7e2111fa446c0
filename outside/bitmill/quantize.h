#pragma once

// Colour reduction of BMIF blocks.

namespace bitmill {

// A new palette block of at most maxColors (2..256) colours, storing
// storageBits (1, 4 or 8) per pixel, from any readable block. Pictures with at
// most maxColors distinct colours keep them exactly (pictures of up to 65,536
// pixels), in the order they first appear from the top row; others go
// through median cut over their occupied 5-bit cells, every pixel taking the
// entry of its cell's box, with the entries brightest first and a table of
// exactly maxColors entries (the darkest repeated where there are fewer
// boxes). Deterministic, without dithering. Null when memory ran out. Freed
// with RasFree.
void* QuantizeBlock(const void* block, int maxColors, int storageBits);

}  // namespace bitmill
