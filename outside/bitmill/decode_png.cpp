// PNG through libpng: every bit depth, palette, grey, alpha, 16-bit and
// interlaced files. libpng reports errors by longjmp, so the decoding
// function keeps no objects with destructors.

#include <png.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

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

// Decodes into the target. It lives in the caller's frame, so that the jump
// back from libpng leaves it intact.
DecodeStatus DecodeInto(const EncodedData& data,
                        const DecodeOptions& options,
                        PictureTarget* target,
                        DecodedPicture* picture) {
    PngSource source{data.bytes, data.size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return DecodeStatus::kNoMemory;
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return DecodeStatus::kNoMemory;
    }
    uint8_t* volatile fileRow = nullptr;
    uint8_t* volatile bgrRow = nullptr;
    volatile DecodeStatus status = DecodeStatus::kRefused;
    if (setjmp(png_jmpbuf(png))) {
        goto done;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    // The layer's own pixel limit applies, not libpng's default one.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Damage shows in the pixels or ends the stream; the checksums of every
    // chunk and of the compressed data would only cost time.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, pngInfo);
    {
        png_uint_32 width = png_get_image_width(png, pngInfo), height = png_get_image_height(png, pngInfo);
        if (!SizeWithinLimits(width, height, 24) || !DecodeWorkWithinBudget(uint64_t(width) * height, data.size))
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
        bool interlaced = png_get_interlace_type(png, pngInfo) != PNG_INTERLACE_NONE;
        size_t pixelBytes = alpha ? 4 : 3;
        // Every row buffer is judged against the budget before there is
        // any: libpng's two rows (the row read and the one before it, each
        // as wide as the larger of the file's pixels and the transformed
        // ones) and the two of the decoder.
        uint64_t fileBits = uint64_t(png_get_channels(png, pngInfo)) * png_get_bit_depth(png, pngInfo);
        uint64_t libpngRow = uint64_t(width) * (fileBits > pixelBytes * 8 ? (fileBits + 7) / 8 : pixelBytes) + 64;
        uint64_t rows = 2 * libpngRow + uint64_t(width) * (pixelBytes + 3);
        status = target->Begin(width, height, 24, 0, rows);
        if (status != DecodeStatus::kOk)
            goto done;
        status = DecodeStatus::kRefused;
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_read_update_info(png, pngInfo);
        if (png_get_rowbytes(png, pngInfo) != size_t(width) * pixelBytes)
            goto done;
        // Rows with alpha, and the rows of interlace passes, come through one
        // row of the file's own; alpha is composed here, in the file's own
        // colour space, as other viewers do. Passes are placed pixel by
        // pixel, so that no buffer of the whole picture is needed.
        fileRow = static_cast<uint8_t*>(malloc(size_t(width) * pixelBytes));
        bgrRow = static_cast<uint8_t*>(malloc(size_t(width) * 3));
        if (!fileRow || !bgrRow) {
            status = DecodeStatus::kNoMemory;
            goto done;
        }
        for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
            png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
            png_uint_32 cols = interlaced ? PNG_PASS_COLS(width, pass) : width;
            if (rows == 0 || cols == 0)
                continue;
            for (png_uint_32 r = 0; r < rows; ++r) {
                if (!options.poller->GoOn()) {
                    status = DecodeStatus::kStopped;
                    goto done;
                }
                int y = interlaced ? int(PNG_ROW_FROM_PASS_ROW(r, pass)) : int(r);
                uint8_t* row = interlaced || alpha ? fileRow : target->Row(y);
                // A failing row longjmps back with the status still refused.
                png_read_row(png, row, nullptr);
                if (alpha && ComposeRow(row, int(cols), false, options.background, bgrRow))
                    picture->hadTransparency = 1;
                const uint8_t* bgr = alpha ? bgrRow : row;
                if (interlaced) {
                    target->PutPixels(y, int(PNG_COL_FROM_PASS_COL(0, pass)), 1 << PNG_PASS_COL_SHIFT(pass), bgr,
                                      int(cols));
                } else {
                    if (alpha)
                        memcpy(target->Row(y), bgrRow, size_t(width) * 3);
                    target->RowDone(y);
                }
            }
        }
        status = DecodeStatus::kOk;
        // The end of the file carries only metadata; a file cut there still
        // has every pixel.
    }
done:
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    free(fileRow);
    free(bgrRow);
    return status;
}

}  // namespace

DecodeStatus DecodePng(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    PictureTarget target(options);
    DecodeStatus status = DecodeInto(data, options, &target, picture);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
