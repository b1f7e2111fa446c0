/*
 * Derives the looks of a button by editing the bytes of 24-bit blocks whose rows are stored bottom
 * first. The Derive functions work on a fresh copy and leave the normal picture alone, while the
 * mapping, mask and frame functions change the given block in place. All of them reach the pixels
 * through PixelsOf, which gives a width and height of 0 for an unusable block, so that they return
 * early or loop zero times.
 */
#include "quenby/commands/tool_looks.h"

#include <string.h>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

namespace {

// A view into a block that it does not own, usable only while that block exists.
struct Pixels {
    unsigned char* base;
    int width, height;
    // Being 64 bits wide, it keeps the row offset in At from being computed as an int.
    int64_t stride;
    // The pixel at (x, y) counted from the top-left.
    unsigned char* At(int x, int y) const { return base + (height - 1 - y) * stride + x * 3; }
};

// The pixels of a 24-bit block; width 0 when it is not one.
Pixels PixelsOf(void* block) {
    Pixels p = {nullptr, 0, 0, 0};
    if (!block || BmifBitCount(block) != 24 || BmifWidth(block) <= 0 || BmifHeight(block) <= 0)
        return p;
    p.width = BmifWidth(block);
    p.height = BmifHeight(block);
    p.stride = BmifRowStride(p.width, 24);
    // The offset depends on the colour count, so the pixels are found behind any palette entries
    // the block carries.
    p.base = static_cast<unsigned char*>(block) + BmifPixelOffset(RasGetColorCntFromBMIF(block));
    return p;
}

void SetGrey(unsigned char* pixel, int value) {
    pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(value);
}

void SetColour(unsigned char* pixel, uint32_t colour) {
    // The high byte of the colour is blue, and blue is stored first: 0x00A0B4C8 is written as A0,
    // B4, C8.
    pixel[0] = static_cast<unsigned char>(colour >> 16);
    pixel[1] = static_cast<unsigned char>(colour >> 8);
    pixel[2] = static_cast<unsigned char>(colour);
}

bool HasColour(const unsigned char* pixel, uint32_t colour) {
    // The top byte of the colour is masked out and has no effect on the match.
    return pixel[0] == ((colour >> 16) & 0xFF) && pixel[1] == ((colour >> 8) & 0xFF) && pixel[2] == (colour & 0xFF);
}

bool IsFaceGreyPixel(const unsigned char* pixel) {
    return IsFaceGrey(pixel[0], pixel[1], pixel[2]);
}

// s + (c - s) / 8, truncating toward zero, within 0..255.
unsigned char TowardShadow(int c, int s) {
    // A difference smaller than 8 divides to 0, so the channel lands on the shadow value itself: c
    // 105 with s 100 gives 100.
    int value = s + (c - s) / 8;
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace

bool IsFaceGrey(uint8_t blue, uint8_t green, uint8_t red) {
    return blue >= 190 && blue <= 192 && green >= 190 && green <= 192 && red >= 190 && red <= 192;
}

void* CopyAsTwentyFourBit(const void* block) {
    if (!block)
        return nullptr;
    void* converted = RasConvOneDataBitPerPixel(block, 0, 0, 24);
    // The converter can hand back its own input. A copy is made then, so that the caller can edit
    // and free the result without touching the source.
    if (converted != block)
        return converted;
    return CopyBlockToRasterHeap(block, RasGetBMIFSize(block));
}

void PaintToolFrame(void* block, int top, int bottom) {
    // A null block, such as a failed copy passed on by DeriveHotLook, ends here without painting.
    Pixels p = PixelsOf(block);
    if (!p.width)
        return;
    for (int x = 0; x < p.width; ++x)
        SetGrey(p.At(x, 0), top);
    for (int x = 0; x < p.width; ++x)
        SetGrey(p.At(x, p.height - 1), bottom);
    // The columns come after the rows and decide the corners: top right ends up in the bottom
    // grey, bottom left in the top grey.
    for (int y = 0; y < p.height; ++y) {
        SetGrey(p.At(0, y), top);
        SetGrey(p.At(p.width - 1, y), bottom);
    }
}

void* DeriveHotLook(const void* normal) {
    void* copy = CopyAsTwentyFourBit(normal);
    PaintToolFrame(copy, kHighlightGrey, kShadowGrey);
    return copy;
}

void* DerivePressedLook(const void* normal) {
    void* copy = CopyAsTwentyFourBit(normal);
    Pixels p = PixelsOf(copy);
    // A failed copy is returned as the null it is.
    if (!p.width)
        return copy;
    // From the bottom up, so every row still reads the row above as it was:
    // the content moves one pixel down and one to the right.
    for (int y = p.height - 1; y >= 1; --y)
        memmove(p.At(1, y), p.At(0, y - 1), static_cast<size_t>(p.width - 1) * 3);
    // The frame must come after the move, as it covers row 0 and column 0, where the move left old
    // pixels.
    PaintToolFrame(copy, kShadowGrey, kHighlightGrey);
    return copy;
}

void* DeriveDisabledLook(const void* normal, uint32_t shadow, uint32_t highlight) {
    void* copy = CopyAsTwentyFourBit(normal);
    Pixels p = PixelsOf(copy);
    if (!p.width)
        return copy;
    // Split blue first, so that s[c] belongs to the same channel as pixel[c].
    const int s[3] = {static_cast<int>((shadow >> 16) & 0xFF), static_cast<int>((shadow >> 8) & 0xFF),
                      static_cast<int>(shadow & 0xFF)};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            unsigned char* pixel = p.At(x, y);
            // Face grey must survive this pass, because the second one uses it to find the edges.
            if (IsFaceGreyPixel(pixel))
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = TowardShadow(pixel[c], s[c]);
        }
    }
    // The edge decisions read the pixels as the first pass left them: the
    // neighbour below to the right comes later in this top-down scan, so it
    // has not been lit yet when it is looked at.
    for (int y = 0; y <= p.height - 2; ++y) {
        // The last row and column have no lower-right neighbour to read, so both loops stop one
        // short. A picture one pixel wide or high gets no lit edge.
        for (int x = 0; x <= p.width - 2; ++x) {
            unsigned char* pixel = p.At(x, y);
            if (!IsFaceGreyPixel(pixel) && IsFaceGreyPixel(p.At(x + 1, y + 1)))
                SetColour(pixel, highlight);
        }
    }
    return copy;
}

void MapPlaceholderGreys(void* block, uint32_t highlight, uint32_t shadow, uint32_t face) {
    Pixels p = PixelsOf(block);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            unsigned char* pixel = p.At(x, y);
            // The chain replaces a pixel at most once. A system shadow colour that happens to be
            // face grey is therefore not mapped again to the face colour.
            if (pixel[0] == kHighlightGrey && pixel[1] == kHighlightGrey && pixel[2] == kHighlightGrey)
                SetColour(pixel, highlight);
            else if (pixel[0] == kShadowGrey && pixel[1] == kShadowGrey && pixel[2] == kShadowGrey)
                SetColour(pixel, shadow);
            else if (IsFaceGreyPixel(pixel))
                SetColour(pixel, face);
        }
    }
}

// Overwrites every pixel, so the image given to BlackenFaceColour needs its own copy of the
// picture.
void MakeTransparencyMask(void* block, uint32_t face) {
    Pixels p = PixelsOf(block);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            unsigned char* pixel = p.At(x, y);
            SetGrey(pixel, HasColour(pixel, face) ? 255 : 0);
        }
    }
}

void BlackenFaceColour(void* block, uint32_t face) {
    Pixels p = PixelsOf(block);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            unsigned char* pixel = p.At(x, y);
            // Pixels that were black already look the same as the blackened ones afterwards; only
            // the mask tells them apart.
            if (HasColour(pixel, face))
                SetGrey(pixel, 0);
        }
    }
}
