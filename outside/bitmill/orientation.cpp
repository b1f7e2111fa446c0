/*
 * Turns a decoded block by walking the output pixel by pixel and fetching the stored pixel that
 * belongs there. Blocks that are neither 8 nor 24 bits deep first go through a 24-bit copy, so a
 * pixel is one or three whole bytes. The caller's block is neither changed nor freed, so a result
 * different from it is a second block to release.
 */
#include "outside/bitmill/orientation.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"

namespace bitmill {

void* ApplyOrientation(void* block, int orientation, Poller* poller) {
    if (orientation < 2 || orientation > 8 || !IsReadableBlock(block))
        return block;
    void* source = block;
    int bits = HeaderOf(block)->bitCount;
    if (bits != 8 && bits != 24) {
        source = RasConvOneDataBitPerPixel(block, 0, 0, 24);
        if (!source)
            return nullptr;
        bits = 24;
    }
    const BmifHeader* in = HeaderOf(source);
    int w = in->width, h = in->height;
    // Orientations 5 to 8 exchange rows and columns, so a 3 x 2 picture comes out 2 x 3.
    bool swaps = orientation >= 5;
    int outWidth = swaps ? h : w, outHeight = swaps ? w : h;
    int colors = ColorCountOf(in);
    void* target = NewBlock(outWidth, outHeight, bits, colors, false);
    if (target) {
        memcpy(ColorTableOf(target), ColorTableOf(source), size_t(colors) * 4);
        HeaderOf(target)->clrUsed = in->clrUsed;
        size_t pixel = size_t(bits / 8);
        for (int r = 0; r < outHeight; ++r) {
            if ((r & 63) == 0 && !poller->GoOn()) {
                RasFree(target);
                target = nullptr;
                break;
            }
            uint8_t* out = RowOf(target, r);
            for (int c = 0; c < outWidth; ++c) {
                // Stored row and column shown at (r, c), top-down.
                int sr, sc;
                // For orientation 6 and a stored picture with w = 3, h = 2, output (0, 0) takes
                // stored row 1, column 0, and output (0, 1) takes row 0, column 0: a quarter turn
                // clockwise.
                switch (orientation) {
                    case 2:
                        sr = r, sc = w - 1 - c;
                        break;
                    case 3:
                        sr = h - 1 - r, sc = w - 1 - c;
                        break;
                    case 4:
                        sr = h - 1 - r, sc = c;
                        break;
                    case 5:
                        sr = c, sc = r;
                        break;
                    case 6:
                        sr = h - 1 - c, sc = r;
                        break;
                    case 7:
                        sr = h - 1 - c, sc = w - 1 - r;
                        break;
                    default:
                        sr = c, sc = w - 1 - r;
                        break;
                }
                memcpy(out + size_t(c) * pixel, RowOf(source, sr) + size_t(sc) * pixel, pixel);
            }
        }
    }
    if (target)
        ClearRowPadding(target);
    // Only the converted copy is freed here, also after a stop or a failed allocation.
    if (source != block)
        RasFree(source);
    return target;
}

}  // namespace bitmill
