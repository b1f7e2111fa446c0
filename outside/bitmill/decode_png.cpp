// PNG through libpng: every bit depth, palette, grey, alpha, 16-bit and
// interlaced files. Transparency is composed over the background by libpng
// itself. libpng reports errors by longjmp, so the decoding function keeps no
// objects with destructors.

#include <png.h>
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
        picture->hadTransparency = alpha ? 1 : 0;
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        if (alpha) {
            png_color_16 background;
            memset(&background, 0, sizeof(background));
            background.blue = options.background[0];
            background.green = options.background[1];
            background.red = options.background[2];
            png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
        png_set_bgr(png);
        int passes = png_set_interlace_handling(png);
        png_read_update_info(png, pngInfo);
        if (png_get_rowbytes(png, pngInfo) != size_t(width) * 3)
            goto done;
        void* target = nullptr;
        status = NewPictureBlock(width, height, 24, 0, &target);
        block = target;
        if (status != DecodeStatus::kOk)
            goto done;
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                if ((y & 15) == 0 && !options.poller->GoOn()) {
                    status = DecodeStatus::kStopped;
                    goto done;
                }
                // A failing row longjmps back with the status still refused.
                status = DecodeStatus::kRefused;
                png_read_row(png, RowOf(block, int(y)), nullptr);
                status = DecodeStatus::kOk;
            }
        }
        // The end of the file carries only metadata; a file cut there still
        // has every pixel.
    }
done:
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    if (status == DecodeStatus::kOk) {
        picture->block = block;
    } else {
        RasFree(block);
    }
    return status;
}

}  // namespace bitmill
