#include "quenby/commands/image_store_bitmap.h"

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/stretch_draw.h"

// Reads the pixels of a bitmap into a new BMIF block (RasFree), or null.
static void* ReadBitmapBlock(HDC dc, HBITMAP bitmap) {
    BITMAP description = {};
    if (!GetObjectA(bitmap, sizeof(description), &description))
        return nullptr;
    int bits = description.bmBitsPixel == 32 ? 24 : description.bmBitsPixel;
    void* block = RasCreateClearBMIFStruct(description.bmPlanes, bits, description.bmWidth, description.bmHeight);
    if (!block)
        return nullptr;
    BITMAPINFO* info = static_cast<BITMAPINFO*>(block);
    void* pixels = static_cast<unsigned char*>(block) + 40 + 4 * RasGetColorCntFromBMIF(block);
    if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(description.bmHeight), pixels, info, DIB_RGB_COLORS)) {
        RasFree(block);
        return nullptr;
    }
    return block;
}

int AddImageFromBitmap(int poolId, HBITMAP bitmap, int* width, int* height) {
    *width = *height = 0;
    BITMAP source = {};
    if (!IsImagePool(poolId) || !bitmap || !GetObjectA(bitmap, sizeof(source), &source))
        return 0;
    int w = source.bmWidth, h = source.bmHeight;
    HDC screen = GetDC(nullptr);
    HDC sourceDc = CreateCompatibleDC(screen);
    if (w <= 0 || h <= 0 || !sourceDc) {
        if (sourceDc)
            DeleteDC(sourceDc);
        ReleaseDC(nullptr, screen);
        return 0;
    }
    int fw = 0, fh = 0;
    FitToBox(poolId, w, h, &fw, &fh);
    HDC reducedDc = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(sourceDc, bitmap);
    HBITMAP reduced = CreateCompatibleBitmap(sourceDc, fw, fh);
    void* block = nullptr;
    if (reducedDc && reduced) {
        HGDIOBJ oldReduced = SelectObject(reducedDc, reduced);
        int oldMode = SetStretchBltMode(reducedDc, COLORONCOLOR);
        StretchBitmap(reducedDc, 0, 0, fw, fh, sourceDc, 0, 0, w, h, SRCCOPY);
        SetStretchBltMode(reducedDc, oldMode);
        SelectObject(reducedDc, oldReduced);
        block = ReadBitmapBlock(reducedDc, reduced);
    }
    SelectObject(sourceDc, oldSource);
    if (reducedDc)
        DeleteDC(reducedDc);
    if (reduced)
        DeleteObject(reduced);
    int id = StoreImageBlock(poolId, block, nullptr, width, height);
    if (!id)
        RasFree(block);
    DeleteDC(sourceDc);
    ReleaseDC(nullptr, screen);
    return id;
}
