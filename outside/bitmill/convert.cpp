// Conversion exports: size, pixel format and new blocks.

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"
#include "outside/bitmill/quantize.h"
#include "outside/bitmill/resize.h"

using namespace bitmill;

namespace {

// A palette block already meets a palette request when it has no more
// colours than allowed and stores the asked bits per pixel.
bool MeetsPaletteRequest(const BmifHeader* header, int maxColors, int storageBits) {
    // The depth must match exactly, while the colours only have to fit: a 4-bit block with 10
    // colours meets a request for 16 colours at 4 bits, but not one for 8 colours.
    return header->bitCount == storageBits && ColorCountOf(header) <= maxColors;
}

}  // namespace

extern "C" {

// The result is the input block itself when the size already matches, otherwise a new block. A
// caller must therefore compare the two pointers before freeing either.
BITMILL_API void* QUENBY_CALL
RasConvOneDataMagSize(const void* block, int width, int height, int mode, int /*options*/) {
    // The limits are tested at 24 bits whatever the block's own depth, because a resize ends in
    // BGR.
    if (!IsReadableBlock(block) || !SizeWithinLimits(width, height, 24))
        return nullptr;
    const BmifHeader* header = HeaderOf(block);
    // A block of the right size keeps its depth: an 8-bit palette block is returned as it is, not
    // turned into BGR.
    if (header->width == width && header->height == height)
        return const_cast<void*>(block);
    return ResizeToBgr(block, width, height, mode != 0);
}

// Resizes the picture and its optional 8-bit alpha plane as one step: the outputs are filled only
// when both succeeded. Either output may be the matching input block, under the same pointer rule
// as the plain resize.
BITMILL_API int QUENBY_CALL RasConvOneDataMagSizeWithAlpha(void** outBlock,
                                                           void** outAlpha,
                                                           const void* block,
                                                           const void* alpha,
                                                           int width,
                                                           int height,
                                                           int mode,
                                                           int options) {
    // Both outputs are cleared before the first check, so every failure return leaves them null.
    if (outBlock)
        *outBlock = nullptr;
    if (outAlpha)
        *outAlpha = nullptr;
    if (!outBlock || !IsReadableBlock(block))
        return 0;
    if (alpha) {
        const BmifHeader* a = HeaderOf(alpha);
        const BmifHeader* b = HeaderOf(block);
        // The alpha plane must match the picture pixel for pixel before the resize, otherwise the
        // two would no longer line up after it. A caller that passes alpha must also take the
        // resized one.
        if (!outAlpha || !IsReadableBlock(alpha) || a->bitCount != 8 || a->width != b->width || a->height != b->height)
            return 0;
    }
    void* resized = RasConvOneDataMagSize(block, width, height, mode, options);
    if (!resized)
        return 0;
    void* resizedAlpha = nullptr;
    if (alpha) {
        const BmifHeader* a = HeaderOf(alpha);
        resizedAlpha = (a->width == width && a->height == height)
                           ? const_cast<void*>(alpha)
                           : ResizeSingleChannel(alpha, width, height, mode != 0);
        if (!resizedAlpha) {
            // The picture may still be the caller's own block here, which must not be freed.
            if (resized != block)
                RasFree(resized);
            return 0;
        }
    }
    *outBlock = resized;
    if (outAlpha)
        *outAlpha = resizedAlpha;
    return 1;
}

// Converts to 24-bit BGR or to a palette block. A block that already meets the request is returned
// itself, so the result is not necessarily a new block to free.
BITMILL_API void* QUENBY_CALL RasConvOneDataBitPerPixel(const void* block,
                                                        int colorCount,
                                                        int /*options*/,
                                                        int bitsPerPixel) {
    if (!IsReadableBlock(block))
        return nullptr;
    const BmifHeader* header = HeaderOf(block);
    if (bitsPerPixel == 24) {
        if (header->bitCount == 24)
            return const_cast<void*>(block);
        void* target = NewBlock(header->width, header->height, 24, 0, true);
        if (!target)
            return nullptr;
        // Row by row, the source's pixels are expanded to BGR straight into the new block.
        for (int y = 0; y < header->height; ++y)
            ReadRowBgr(block, y, RowOf(target, y));
        // The new block does not take its resolution from the source, so it is copied over by
        // hand.
        HeaderOf(target)->xPelsPerMeter = header->xPelsPerMeter;
        HeaderOf(target)->yPelsPerMeter = header->yPelsPerMeter;
        return target;
    }
    int maxColors, storageBits;
    switch (bitsPerPixel) {
        case 1:
            maxColors = 2, storageBits = 1;
            break;
        case 4:
            maxColors = 16, storageBits = 4;
            break;
        // Five bits limit the colours to 32, but the pixels are stored as 8-bit indexes.
        case 5:
            maxColors = 32, storageBits = 8;
            break;
        case 8:
            maxColors = 256, storageBits = 8;
            break;
        default:
            return nullptr;
    }
    // A caller's count can only lower the limit, and not below 2. With 4 bits, a count of 10 gives
    // 10, a count of 1 gives 2, and 0 or 40 leaves 16.
    if (colorCount > 0 && colorCount < maxColors)
        maxColors = colorCount < 2 ? 2 : colorCount;
    if (MeetsPaletteRequest(header, maxColors, storageBits))
        return const_cast<void*>(block);
    return QuantizeBlock(block, maxColors, storageBits);
}

// Makes a block with the given size and depth and, when a table is passed, a copy of its colours;
// the caller's table is not kept.
BITMILL_API void* QUENBY_CALL
RasCreateSameParamBMIF(const void* colorTable, int colorCount, int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    // A palette cannot hold more colours than its indexes reach: at 4 bits 16 are accepted and 17
    // refused. At 24 and 32 bits the only upper limit is 256.
    if (colorCount < 0 || colorCount > 256 || (bitsPerPixel <= 8 && colorCount > (1 << bitsPerPixel)))
        return nullptr;
    void* block = NewBlock(width, height, bitsPerPixel, colorCount, true);
    if (!block)
        return nullptr;
    // Each colour table entry takes 4 bytes, so 16 colours copy 64 bytes; the caller's table must
    // hold at least colorCount entries.
    if (colorTable && colorCount > 0)
        memcpy(ColorTableOf(block), colorTable, size_t(colorCount) * 4);
    return block;
}

BITMILL_API void* QUENBY_CALL RasCreateClearBMIFStruct(int planes, int bitsPerPixel, int width, int height) {
    if (planes != 1)
        return nullptr;
    // Screen depths below 8 that are not 1 or 4 and the 16-bit form are
    // described as 24-bit, which GetDIBits converts to.
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 32)
        bitsPerPixel = 24;
    // Palette depths get their full table, such as 256 entries at 8 bits; the others get none.
    return NewBlock(width, height, bitsPerPixel, bitsPerPixel <= 8 ? (1 << bitsPerPixel) : 0, true);
}

BITMILL_API size_t QUENBY_CALL RasGetBMIFSize(const void* block) {
    if (!IsReadableBlock(block))
        return 0;
    return BlockSizeOf(HeaderOf(block));
}

// Tests just the pointer and the header's size field, not the full readability check that the size
// export makes.
BITMILL_API int QUENBY_CALL RasGetColorCntFromBMIF(const void* block) {
    if (!block || HeaderOf(block)->size != sizeof(BmifHeader))
        return 0;
    return ColorCountOf(HeaderOf(block));
}

}  // extern "C"
