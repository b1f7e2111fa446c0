/*
 * Builds, checks and addresses bitmap blocks that keep header, colour table and pixel rows in one
 * allocation. NewBlock tests the limits and fills the header; the other helpers share no state and
 * work out each position afresh from that header, through ColorCountOf and RowStride. The
 * accessors check nothing themselves, so a block from elsewhere must pass IsReadableBlock before
 * its rows are addressed. ReadRowBgr then turns a row of any accepted depth into 24-bit pixels.
 */
#include "outside/bitmill/bmif.h"

#include <string.h>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"

namespace bitmill {

// Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) /
// 32 gives 4 words, so the row takes 16 bytes, the last one padding.
size_t RowStride(int64_t width, int bitCount) {
    return size_t(((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4);
}

bool SizeWithinLimits(int64_t width, int64_t height, int bitCount) {
    if (width <= 0 || height <= 0 || bitCount <= 0 || bitCount > 32)
        return false;
    if (uint64_t(width) * uint64_t(height) > kMaxPixels)
        return false;
    uint64_t stride = ((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4;
    // Counts 256 table entries whatever the depth, so the answer holds for any colour count the
    // block may carry.
    uint64_t total = stride * uint64_t(height) + BmifPixelOffset(256);
    // Keep half the address space free so size arithmetic never wraps.
    return total < uint64_t(SIZE_MAX / 2);
}

static bool IsSupportedDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

bool IsReadableBlock(const void* block) {
    if (!block)
        return false;
    const BmifHeader* header = HeaderOf(block);
    if (header->size != sizeof(BmifHeader) || header->compression != 0 || !IsSupportedDepth(header->bitCount))
        return false;
    if (header->bitCount <= 8 && header->clrUsed > (1u << header->bitCount))
        return false;
    if (header->bitCount > 8 && header->clrUsed > 256)
        return false;
    return SizeWithinLimits(header->width, header->height, header->bitCount);
}

int ColorCountOf(const BmifHeader* header) {
    if (header->bitCount <= 8) {
        // A count of 0 stands for the full table: at 4 bits, 0 gives 16 entries while 10 gives 10.
        uint32_t full = 1u << header->bitCount;
        return int(header->clrUsed && header->clrUsed < full ? header->clrUsed : full);
    }
    // Above 8 bits the pixels don't index a table, but one that is present still pushes the rows
    // back and must be counted.
    return int(header->clrUsed <= 256 ? header->clrUsed : 0);
}

// Needs a positive height, as IsReadableBlock ensures: a negative one would become a huge size_t.
size_t BlockSizeOf(const BmifHeader* header) {
    return BmifPixelOffset(ColorCountOf(header)) + RowStride(header->width, header->bitCount) * size_t(header->height);
}

uint8_t* PixelsOf(void* block) {
    return static_cast<uint8_t*>(block) + BmifPixelOffset(ColorCountOf(HeaderOf(block)));
}

const uint8_t* PixelsOf(const void* block) {
    return static_cast<const uint8_t*>(block) + BmifPixelOffset(ColorCountOf(HeaderOf(block)));
}

uint8_t* RowOf(void* block, int y) {
    const BmifHeader* header = HeaderOf(block);
    // Rows are stored bottom first: with height 3, y = 0 lies two strides into the pixels and y =
    // 2 at their start. y must be from 0 to height - 1.
    return PixelsOf(block) + RowStride(header->width, header->bitCount) * size_t(header->height - 1 - y);
}

const uint8_t* RowOf(const void* block, int y) {
    const BmifHeader* header = HeaderOf(block);
    return PixelsOf(block) + RowStride(header->width, header->bitCount) * size_t(header->height - 1 - y);
}

void* NewBlock(int width, int height, int bitCount, int colorCount, bool clear) {
    if (!SizeWithinLimits(width, height, bitCount) || colorCount < 0 || colorCount > 256)
        return nullptr;
    if (bitCount <= 8 && colorCount > (1 << bitCount))
        return nullptr;
    // A palette block without a count carries the full table.
    if (bitCount <= 8 && colorCount == 0)
        colorCount = 1 << bitCount;
    size_t pixelBytes = RowStride(width, bitCount) * size_t(height);
    size_t total = BmifPixelOffset(colorCount) + pixelBytes;
    void* block = RasMalloc(total);
    if (!block)
        return nullptr;
    BmifHeader* header = HeaderOf(block);
    memset(header, 0, sizeof(BmifHeader));
    header->size = sizeof(BmifHeader);
    header->width = width;
    header->height = height;
    header->planes = 1;
    header->bitCount = uint16_t(bitCount);
    // Fits in 32 bits: even with padding a row takes at most 4 bytes per pixel, so kMaxPixels
    // keeps this to 2^30.
    header->sizeImage = uint32_t(pixelBytes);
    // A palette block that uses its full table says so with 0, as DIBs do.
    header->clrUsed = (bitCount <= 8 && colorCount == (1 << bitCount)) ? 0 : uint32_t(colorCount);
    // Without clear, the table and pixels hold arbitrary bytes until the caller writes them, as
    // NewGreyBlock does for its table.
    if (clear)
        memset(ColorTableOf(block), 0, total - sizeof(BmifHeader));
    return block;
}

void* NewGreyBlock(int width, int height) {
    void* block = NewBlock(width, height, 8, 256, false);
    if (!block)
        return nullptr;
    uint8_t* table = ColorTableOf(block);
    for (int i = 0; i < 256; ++i) {
        table[i * 4] = table[i * 4 + 1] = table[i * 4 + 2] = uint8_t(i);
        table[i * 4 + 3] = 0;
    }
    return block;
}

void ClearRowPadding(void* block) {
    const BmifHeader* header = HeaderOf(block);
    // Whole bytes that hold pixels: 10 pixels of 1 bit use 2 bytes of a 4-byte row, so 2 are
    // cleared. Spare bits inside the last used byte stay as they are.
    size_t used = (size_t(header->width) * header->bitCount + 7) / 8;
    size_t stride = RowStride(header->width, header->bitCount);
    if (used == stride)
        return;
    uint8_t* pixels = PixelsOf(block);
    for (int y = 0; y < header->height; ++y)
        memset(pixels + stride * size_t(y) + used, 0, stride - used);
}

// out must hold width * 3 bytes; row padding is not copied.
void ReadRowBgr(const void* block, int y, uint8_t* out) {
    const BmifHeader* header = HeaderOf(block);
    const uint8_t* row = RowOf(block, y);
    const uint8_t* table = ColorTableOf(block);
    int colors = ColorCountOf(header);
    int width = header->width;
    switch (header->bitCount) {
        case 24:
            memcpy(out, row, size_t(width) * 3);
            return;
        case 32:
            for (int x = 0; x < width; ++x) {
                out[x * 3] = row[x * 4];
                out[x * 3 + 1] = row[x * 4 + 1];
                out[x * 3 + 2] = row[x * 4 + 2];
            }
            return;
        default:
            break;
    }
    int bits = header->bitCount;
    for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 reads the low half of byte
        // 1; at 1 bit, x = 10 reads byte 1 shifted right by 5.
        int index;
        if (bits == 8)
            index = row[x];
        else if (bits == 4)
            index = (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
        else
            index = (row[x >> 3] >> (7 - (x & 7))) & 1;
        if (index < colors) {
            out[x * 3] = table[index * 4];
            out[x * 3 + 1] = table[index * 4 + 1];
            out[x * 3 + 2] = table[index * 4 + 2];
        } else {
            // An index past the table shows black rather than reading beyond it.
            out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = 0;
        }
    }
}

}  // namespace bitmill
