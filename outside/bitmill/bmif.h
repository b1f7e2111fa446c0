#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/bmif_header.h"

// Private helpers for BMIF blocks: the header, its limits and the parts of a
// block.

namespace bitmill {

// The 40-byte bitmap-information header at the start of every block.
struct BmifHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(BmifHeader) == 40, "the header is the packed 40-byte form");
static_assert(sizeof(BmifHeader) == kBmifHeaderSize, "one header size for the layer and its callers");

constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

// Bytes of one padded pixel row.
size_t RowStride(int64_t width, int bitCount);

// True when a picture of this size and depth may be allocated: both sides
// positive, at most kMaxPixels pixels, and a block size that fits in size_t.
bool SizeWithinLimits(int64_t width, int64_t height, int bitCount);

// True when block looks like a block this layer can read: 40-byte header,
// positive size within limits, 1/4/8/24/32 bits, no compression.
bool IsReadableBlock(const void* block);

// Entries of the colour table the block carries.
int ColorCountOf(const BmifHeader* header);
// Header, colour table and pixels.
size_t BlockSizeOf(const BmifHeader* header);

inline BmifHeader* HeaderOf(void* block) {
    return static_cast<BmifHeader*>(block);
}
inline const BmifHeader* HeaderOf(const void* block) {
    return static_cast<const BmifHeader*>(block);
}
inline uint8_t* ColorTableOf(void* block) {
    return static_cast<uint8_t*>(block) + sizeof(BmifHeader);
}
inline const uint8_t* ColorTableOf(const void* block) {
    return static_cast<const uint8_t*>(block) + sizeof(BmifHeader);
}
uint8_t* PixelsOf(void* block);
const uint8_t* PixelsOf(const void* block);

// Top-down row y (0 is the top row) of the block's pixel area.
uint8_t* RowOf(void* block, int y);
const uint8_t* RowOf(const void* block, int y);

// A new block from RasMalloc with its header filled in; colour table and
// pixels are cleared when clear is set. Null when the size is beyond the
// limits or memory ran out. Freed with RasFree.
void* NewBlock(int width, int height, int bitCount, int colorCount, bool clear);

// A new block with a grey colour table of 256 entries and 8 bits per pixel.
void* NewGreyBlock(int width, int height);

// Sets the bytes that pad each row to four bytes to zero.
void ClearRowPadding(void* block);

// Expands top-down row y of any readable block to blue, green, red triples.
void ReadRowBgr(const void* block, int y, uint8_t* out);

}  // namespace bitmill
