/*
 * Draws scaled bitmaps and DIBs with one GDI call or band by band, as a mode shared by the whole
 * process selects. The banded forms pack their arguments into a context struct, and
 * WalkStretchBands calls a drawing function back with it for each band. The DIB path changes the
 * caller's header during the walk and puts its height back afterwards, so the header must be
 * writable and not in use elsewhere meanwhile.
 */
#include "quenby/commands/stretch_draw.h"

#include "common/bmif_header.h"
#include "quenby/commands/stretch_bands.h"

// GDI_ERROR as the int that StretchDIBits answers.
constexpr int kGdiError = static_cast<int>(GDI_ERROR);

static int gBandingMode = 0;

void SetBandingMode(int mode) {
    if (mode == 0 || mode == 1)
        gBandingMode = mode;
}

int GetBandingMode() {
    return gBandingMode;
}

int SetListStretchMode(HDC dc, int mode) {
    return SetStretchBltMode(dc, mode);
}

namespace {

struct BitmapBands {
    HDC target;
    HDC source;
    DWORD rop;
};

bool DrawBitmapBand(void* context, const StretchBand& b) {
    const BitmapBands* d = static_cast<const BitmapBands*>(context);
    // A failed band ends the walk; the bands drawn before it stay on the target.
    return StretchBlt(d->target, b.left, b.top, b.right - b.left, b.bottom - b.top, d->source, b.sourceX, b.sourceY,
                      b.sourceWidth, b.sourceHeight, d->rop) != 0;
}

struct DibBands {
    HDC dc;
    const unsigned char* pixels;
    BITMAPINFO* header;
    int height;  // of the whole block
    int64_t stride;
    UINT usage;
    DWORD rop;
    // Lines drawn in the current column of bands only. Bands side by side cover the same rows, so
    // a sum over all columns would count them repeatedly: two columns of 300 lines answer 300, not
    // 600.
    int columnSum;
    bool failed;
};

bool DrawDibBand(void* context, const StretchBand& b) {
    DibBands* d = static_cast<DibBands*>(context);
    if (b.firstInColumn)
        d->columnSum = 0;
    // Rows are stored bottom-up: the band's rows begin H - r - bh rows in.
    const unsigned char* rows = d->pixels + (d->height - b.sourceY - b.sourceHeight) * d->stride;
    // The header must describe this band alone, because rows already points at its lowest row;
    // that is also why the source y passed below is 0. In a block 600 rows high, the band at row
    // 256 with 256 rows starts 600 - 256 - 256 = 88 rows into the pixels.
    d->header->bmiHeader.biHeight = b.sourceHeight;
    int lines = StretchDIBits(d->dc, b.left, b.top, b.right - b.left, b.bottom - b.top, b.sourceX, 0, b.sourceWidth,
                              b.sourceHeight, rows, d->header, d->usage, d->rop);
    if (lines == kGdiError) {
        d->failed = true;
        return false;
    }
    d->columnSum += lines;
    return true;
}

}  // namespace

BOOL StretchBitmapInBands(HDC target,
                          int x,
                          int y,
                          int w,
                          int h,
                          HDC source,
                          int sx,
                          int sy,
                          int sw,
                          int sh,
                          DWORD rop) {
    BitmapBands d = {target, source, rop};
    return WalkStretchBands(x, y, w, h, sx, sy, sw, sh, DrawBitmapBand, &d) == kBandWalkDone;
}

int StretchDibInBands(HDC dc,
                      int x,
                      int y,
                      int w,
                      int h,
                      int sx,
                      int sy,
                      int sw,
                      int sh,
                      const void* pixels,
                      BITMAPINFO* header,
                      UINT usage,
                      DWORD rop) {
    if (!header)
        return kGdiError;
    DibBands d = {};
    d.dc = dc;
    d.pixels = static_cast<const unsigned char*>(pixels);
    d.header = header;
    d.height = header->bmiHeader.biHeight;
    d.stride = BmifRowStride(header->bmiHeader.biWidth, header->bmiHeader.biBitCount);
    d.usage = usage;
    d.rop = rop;
    double fx = sw ? static_cast<double>(w) / sw : 0.0;
    double fy = sh ? static_cast<double>(h) / sh : 0.0;
    // A zero size answers 0 rather than GDI_ERROR. It is settled here because the walk's own
    // result is not looked at below.
    if (fx * fy == 0)
        return 0;
    if (sw <= 0)
        return kGdiError;
    WalkStretchBands(x, y, w, h, sx, sy, sw, sh, DrawDibBand, &d);
    // Each band left its own height in the header; the full height returns here, after a failed
    // band too.
    header->bmiHeader.biHeight = d.height;
    return d.failed ? kGdiError : d.columnSum;
}

BOOL StretchBitmap(HDC target, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    if (gBandingMode == 0) {
        if (StretchBlt(target, x, y, w, h, source, sx, sy, sw, sh, rop))
            return TRUE;
        return StretchBitmapInBands(target, x, y, w, h, source, sx, sy, sw, sh, rop);
    }
    if (gBandingMode == 1)
        return StretchBitmapInBands(target, x, y, w, h, source, sx, sy, sw, sh, rop);
    return FALSE;
}

int StretchDib(HDC dc,
               int x,
               int y,
               int w,
               int h,
               int sx,
               int sy,
               int sw,
               int sh,
               const void* pixels,
               BITMAPINFO* header,
               UINT usage,
               DWORD rop) {
    if (gBandingMode == 0) {
        int lines = StretchDIBits(dc, x, y, w, h, sx, sy, sw, sh, pixels, header, usage, rop);
        // Zero lines counts as a failure like GDI_ERROR, so both lead to a second try in bands.
        if (lines != 0 && lines != kGdiError)
            return lines;
        return StretchDibInBands(dc, x, y, w, h, sx, sy, sw, sh, pixels, header, usage, rop);
    }
    if (gBandingMode == 1)
        return StretchDibInBands(dc, x, y, w, h, sx, sy, sw, sh, pixels, header, usage, rop);
    return kGdiError;
}
