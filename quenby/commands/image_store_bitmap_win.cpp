/*
 * Turns a GDI bitmap into a stored pool image. AddImageFromBitmap checks the pool and the bitmap,
 * ReadReducedBlock shrinks it by drawing into a second bitmap of the fitted size, and
 * ReadBitmapBlock copies those pixels into a raster block. StoreImageBlock then takes that block
 * without an alpha block.
 */
#include "quenby/commands/image_store_bitmap.h"

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/scoped_gdi.h"
#include "quenby/commands/stretch_draw.h"

// Reads the pixels of a bitmap into a new BMIF block (RasFree), or null.
static void* ReadBitmapBlock(HDC dc, HBITMAP bitmap) {
    BITMAP description = {};
    if (!GetObjectA(bitmap, sizeof(description), &description))
        return nullptr;
    // 32-bit bitmaps are read as 24-bit, so the fourth byte of each pixel is not kept.
    int bits = description.bmBitsPixel == 32 ? 24 : description.bmBitsPixel;
    void* block = RasCreateClearBMIFStruct(description.bmPlanes, bits, description.bmWidth, description.bmHeight);
    if (!block)
        return nullptr;
    BITMAPINFO* info = static_cast<BITMAPINFO*>(block);
    void* pixels = static_cast<unsigned char*>(block) + BmifPixelOffset(RasGetColorCntFromBMIF(block));
    if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(description.bmHeight), pixels, info, DIB_RGB_COLORS)) {
        RasFree(block);
        return nullptr;
    }
    return block;
}

// Reduces the bitmap to the pool's box through two memory DCs and reads the
// result back as a block (RasFree), or null.
static void* ReadReducedBlock(int poolId, HBITMAP bitmap, int w, int h) {
    ScopedWindowDC screen(nullptr);
    ScopedMemoryDC sourceDc(screen.get());
    if (!screen.get() || !sourceDc.get())
        return nullptr;
    int fw = 0, fh = 0;
    FitToBox(poolId, w, h, &fw, &fh);
    ScopedMemoryDC reducedDc(screen.get());
    ScopedSelectObject sourceSelection(sourceDc.get(), bitmap);
    // Made after the source is selected: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    ScopedGdiObject<HBITMAP> reduced(CreateCompatibleBitmap(sourceDc.get(), fw, fh));
    if (!reducedDc.get() || !reduced.get())
        return nullptr;
    {
        // The inner block ends the selection before the read, because GetDIBits needs a bitmap
        // that is not selected into a DC.
        ScopedSelectObject reducedSelection(reducedDc.get(), reduced.get());
        int oldMode = SetStretchBltMode(reducedDc.get(), COLORONCOLOR);
        StretchBitmap(reducedDc.get(), 0, 0, fw, fh, sourceDc.get(), 0, 0, w, h, SRCCOPY);
        SetStretchBltMode(reducedDc.get(), oldMode);
    }
    return ReadBitmapBlock(reducedDc.get(), reduced.get());
}

int AddImageFromBitmap(int poolId, HBITMAP bitmap, int* width, int* height) {
    *width = *height = 0;
    BITMAP source = {};
    if (!IsImagePool(poolId) || !bitmap || !GetObjectA(bitmap, sizeof(source), &source))
        return 0;
    if (source.bmWidth <= 0 || source.bmHeight <= 0)
        return 0;
    void* block = ReadReducedBlock(poolId, bitmap, source.bmWidth, source.bmHeight);
    // A failed read arrives here as null, which StoreImageBlock refuses with 0.
    int id = StoreImageBlock(poolId, block, nullptr, width, height);
    if (!id)
        RasFree(block);
    return id;
}
