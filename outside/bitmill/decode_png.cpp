// PNG through libpng: every bit depth, palette, grey, alpha, 16-bit and
// interlaced files. libpng reports errors by longjmp, so the decoding function keeps no
// objects with destructors.

#include <png.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"

namespace bitmill {
namespace {

struct PngSource {
    const uint8_t* bytes;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at)
        png_error(png, "truncated");
    memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

DecodeStatus DecodePng(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    PngSource source{data.bytes, data.size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return DecodeStatus::kNoMemory;
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return DecodeStatus::kNoMemory;
    }
    void* volatile block = nullptr;
    uint8_t* volatile rgbaRows = nullptr;
    volatile DecodeStatus status = DecodeStatus::kRefused;
    if (setjmp(png_jmpbuf(png))) {
        goto done;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    // The layer's own pixel limit applies, not libpng's default one.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, pngInfo);
    {
        png_uint_32 width = png_get_image_width(png, pngInfo), height = png_get_image_height(png, pngInfo);
        if (!SizeWithinLimits(width, height, 24))
            goto done;
        picture->fullWidth = int(width);
        picture->fullHeight = int(height);
        png_uint_32 resX = 0, resY = 0;
        int unit = 0;
        if (png_get_pHYs(png, pngInfo, &resX, &resY, &unit) && resX <= 0x7FFFFFFF && resY <= 0x7FFFFFFF) {
            picture->xPelsPerMeter = int(resX);
            picture->yPelsPerMeter = int(resY);
        }
        int colorType = png_get_color_type(png, pngInfo);
        bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, pngInfo, PNG_INFO_tRNS);
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        int passes = png_set_interlace_handling(png);
        png_read_update_info(png, pngInfo);
        size_t pixelBytes = alpha ? 4 : 3;
        if (png_get_rowbytes(png, pngInfo) != size_t(width) * pixelBytes)
            goto done;
        void* target = nullptr;
        status = NewPictureBlock(width, height, 24, 0, &target);
        block = target;
        if (status != DecodeStatus::kOk)
            goto done;
        // Alpha rows go through a buffer and are composed here, in the
        // file's own colour space, as other viewers do; an interlaced file
        // needs all its rows at once.
        if (alpha) {
            size_t rows = passes > 1 ? size_t(height) : 1;
            rgbaRows = static_cast<uint8_t*>(malloc(size_t(width) * 4 * rows));
            if (!rgbaRows) {
                status = DecodeStatus::kNoMemory;
                goto done;
            }
        }
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                if (!options.poller->GoOn()) {
                    status = DecodeStatus::kStopped;
                    goto done;
                }
                uint8_t* row =
                    !alpha ? RowOf(block, int(y)) : rgbaRows + (passes > 1 ? size_t(y) * size_t(width) * 4 : 0);
                // A failing row longjmps back with the status still refused.
                status = DecodeStatus::kRefused;
                png_read_row(png, row, nullptr);
                status = DecodeStatus::kOk;
                if (alpha && pass == passes - 1 &&
                    ComposeRow(row, int(width), false, options.background, RowOf(block, int(y))))
                    picture->hadTransparency = 1;
            }
        }
        // The end of the file carries only metadata; a file cut there still
        // has every pixel.
    }
done:
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    free(rgbaRows);
    if (status == DecodeStatus::kOk) {
        picture->block = block;
    } else {
        RasFree(block);
    }
    return status;
}

}  // namespace bitmill
