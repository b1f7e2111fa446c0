// WebP through libwebp's incremental decoder, fed in slices so that the
// polled callback is seen while it works. Rows are written bottom-up straight
// into the block; pictures with alpha go through a BGRA buffer and are
// composed over the background. Reduced decodes use libwebp's own scaling.

#include <stdlib.h>
#include <string.h>
#include <webp/decode.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"
#include "outside/bitmill/resize.h"

namespace bitmill {
namespace {

constexpr size_t kSliceBytes = 64 * 1024;

}  // namespace

DecodeStatus DecodeWebp(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return DecodeStatus::kRefused;
    if (WebPGetFeatures(data.bytes, data.size, &config.input) != VP8_STATUS_OK)
        return DecodeStatus::kRefused;
    int fullWidth = config.input.width, fullHeight = config.input.height;
    if (!SizeWithinLimits(fullWidth, fullHeight, 24))
        return DecodeStatus::kRefused;
    // A lossless file is decoded into 4 bytes a pixel of libwebp's own, at
    // any output size.
    if (config.input.format == 2 && uint64_t(fullWidth) * uint64_t(fullHeight) * 4 > kDecodeBudgetBytes)
        return DecodeStatus::kRefused;
    // A reduced decode lets libwebp reduce while it decodes (area averaging
    // of its own) straight to the size asked.
    int reducedWidth, reducedHeight;
    ReducedSizeOf(options, fullWidth, fullHeight, &reducedWidth, &reducedHeight);
    bool scaled = reducedWidth <= fullWidth && reducedHeight <= fullHeight &&
                  (reducedWidth < fullWidth || reducedHeight < fullHeight);
    int width = scaled ? reducedWidth : fullWidth, height = scaled ? reducedHeight : fullHeight;
    if (scaled) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    bool alpha = config.input.has_alpha != 0;
    if (alpha && uint64_t(width) * uint64_t(height) * 4 > kDecodeBudgetBytes)
        return DecodeStatus::kRefused;
    void* block = nullptr;
    DecodeStatus status = NewPictureBlock(width, height, 24, 0, &block);
    if (status != DecodeStatus::kOk)
        return status;
    uint8_t* bgra = nullptr;
    if (alpha) {
        bgra = static_cast<uint8_t*>(malloc(size_t(width) * 4 * size_t(height)));
        if (!bgra) {
            RasFree(block);
            return size_t(width) * size_t(height) > (4u << 20) ? DecodeStatus::kRefused : DecodeStatus::kNoMemory;
        }
        config.output.colorspace = MODE_BGRA;
        config.output.u.RGBA.rgba = bgra;
        config.output.u.RGBA.stride = width * 4;
        config.output.u.RGBA.size = size_t(width) * 4 * size_t(height);
    } else {
        // The block's rows are bottom-up: the decoder writes them flipped.
        config.output.colorspace = MODE_BGR;
        config.output.u.RGBA.rgba = PixelsOf(block);
        config.output.u.RGBA.stride = int(RowStride(width, 24));
        config.output.u.RGBA.size = RowStride(width, 24) * size_t(height);
        config.options.flip = 1;
    }
    config.output.is_external_memory = 1;
    WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config);
    if (!decoder) {
        free(bgra);
        RasFree(block);
        return DecodeStatus::kNoMemory;
    }
    status = DecodeStatus::kRefused;
    for (size_t fed = 0; fed < data.size;) {
        if (!options.poller->GoOn()) {
            status = DecodeStatus::kStopped;
            break;
        }
        size_t slice = data.size - fed < kSliceBytes ? data.size - fed : kSliceBytes;
        fed += slice;
        VP8StatusCode code = WebPIUpdate(decoder, data.bytes, fed);
        if (code == VP8_STATUS_OK) {
            status = DecodeStatus::kOk;
            break;
        }
        if (code != VP8_STATUS_SUSPENDED)
            break;
    }
    WebPIDelete(decoder);
    if (status == DecodeStatus::kOk && alpha) {
        for (int y = 0; y < height; ++y)
            if (ComposeRow(bgra + size_t(y) * size_t(width) * 4, width, false, options.background, RowOf(block, y)))
                picture->hadTransparency = 1;
    }
    free(bgra);
    WebPFreeDecBuffer(&config.output);
    if (status != DecodeStatus::kOk) {
        RasFree(block);
        return status;
    }
    picture->fullWidth = fullWidth;
    picture->fullHeight = fullHeight;
    if (reducedWidth != width || reducedHeight != height) {
        // An exact size larger than the picture.
        void* resized = ResizeToBgr(block, reducedWidth, reducedHeight, true);
        RasFree(block);
        if (!resized)
            return DecodeStatus::kNoMemory;
        block = resized;
    }
    picture->block = block;
    return DecodeStatus::kOk;
}

}  // namespace bitmill
