/*
 * Keeps one decoded picture small enough to be drawn without scaling. LoadPreview empties the
 * preview, decodes the file at reduced size, fits the result into the box and stores it only when
 * every step worked. PaintPreview then reads the stored block as a bitmap header, colour table and
 * pixels.
 */
#include "outside/chooser/picture_preview.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"

namespace {

int ReadInt32(const void* block, int offset) {
    int value;
    memcpy(&value, static_cast<const unsigned char*>(block) + offset, sizeof value);
    return value;
}

}  // namespace

void FitPictureIntoBox(int width, int height, int box, int* fitWidth, int* fitHeight) {
    *fitWidth = width;
    *fitHeight = height;
    if (width <= 0 || height <= 0 || box <= 0 || (width <= box && height <= box)) {
        return;
    }
    // The smaller ratio wins so both sides fit: 400 x 800 into 100 starts at 0.25, drops to 0.125
    // and gives 50 x 100.
    double scale = static_cast<double>(box) / width;
    if (static_cast<double>(box) / height < scale) {
        scale = static_cast<double>(box) / height;
    }
    // Adding 0.5 rounds to nearest; for 1000 x 2 into 100 the height comes to 0, which the clamp
    // raises to 1.
    int w = static_cast<int>(width * scale + 0.5);
    int h = static_cast<int>(height * scale + 0.5);
    *fitWidth = w < 1 ? 1 : (w > box ? box : w);
    *fitHeight = h < 1 ? 1 : (h > box ? box : h);
}

void ClearPreview(PicturePreview* preview) {
    RasFree(preview->picture);
    preview->picture = nullptr;
    preview->fullWidth = 0;
    preview->fullHeight = 0;
}

int LoadPreview(PicturePreview* preview, const char* path, int box, int smooth) {
    ClearPreview(preview);
    if (!path || !path[0] || box <= 0) {
        return 0;
    }
    int fileType = 0, fullWidth = 0, fullHeight = 0;
    void* picture = RasFileLoadFirstDataReduced(path, nullptr, box, box, &fileType, &fullWidth, &fullHeight);
    if (!picture) {
        return 0;
    }
    if (fileType == BITMILL_TYPE_NONE) {
        // The raster layer's stand-in for a file that is no picture.
        RasFree(picture);
        return 0;
    }
    int width = ReadInt32(picture, 4), height = ReadInt32(picture, 8);
    int fitWidth, fitHeight;
    FitPictureIntoBox(width, height, box, &fitWidth, &fitHeight);
    if (fitWidth != width || fitHeight != height) {
        void* fitted = RasConvOneDataMagSize(picture, fitWidth, fitHeight, smooth ? 2 : 0, 0);
        // The old block is freed only when the result is a different one; a null result also frees
        // it and ends in the failure below.
        if (fitted != picture) {
            RasFree(picture);
        }
        picture = fitted;
    }
    if (!picture) {
        return 0;
    }
    preview->picture = picture;
    // These are the file's own dimensions, not those of the reduced picture.
    preview->fullWidth = fullWidth;
    preview->fullHeight = fullHeight;
    return 1;
}

void PaintPreview(const PicturePreview& preview, HDC dc, const RECT& area) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    if (!preview.picture) {
        return;
    }
    BITMAPINFO* header = static_cast<BITMAPINFO*>(preview.picture);
    int width = header->bmiHeader.biWidth, height = header->bmiHeader.biHeight;
    // Pixels follow the header and 4 bytes per colour: a 40-byte header with 256 colours puts them
    // at 1064.
    const unsigned char* pixels = static_cast<const unsigned char*>(preview.picture) + header->bmiHeader.biSize +
                                  RasGetColorCntFromBMIF(preview.picture) * 4;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x, y, width, height, 0, 0, width, height, pixels, header, DIB_RGB_COLORS, SRCCOPY);
    // The caller owns the device context, so its stretch mode is put back.
    SetStretchBltMode(dc, oldMode);
}
