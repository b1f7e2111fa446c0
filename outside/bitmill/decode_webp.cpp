// WebP through libwebp's incremental decoder, fed in slices so that the
// polled callback is seen while it works. A reduced decode lets libwebp
// scale while it decodes, to no less than the scaled-decode minimum (as a
// JPEG decodes DCT-scaled), and its rows stream into the picture target as
// they come, which reduces them to the size asked. A full decode of a picture
// without alpha is written bottom-up straight into the picture block;
// pictures with alpha are composed over the background row by row.

#include <stdlib.h>
#include <string.h>
#include <webp/decode.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

namespace bitmill {
namespace {

constexpr size_t kSliceBytes = 64 * 1024;

// Hands the rows libwebp has finished since the last call to the target.
void StreamRows(WebPIDecoder* decoder,
                bool alpha,
                const DecodeOptions& options,
                PictureTarget* target,
                int* streamed,
                DecodedPicture* picture) {
    int lastRow = 0, width = 0, height = 0, stride = 0;
    const uint8_t* rows = WebPIDecGetRGB(decoder, &lastRow, &width, &height, &stride);
    if (!rows)
        return;
    for (; *streamed < lastRow; ++*streamed) {
        const uint8_t* row = rows + size_t(*streamed) * size_t(stride);
        uint8_t* out = target->Row(*streamed);
        if (!alpha)
            memcpy(out, row, size_t(width) * 3);
        else if (ComposeRow(row, width, false, options.background, out))
            picture->hadTransparency = 1;
        target->RowDone(*streamed);
    }
}

// Feeds the file to the decoder slice by slice; kOk once it has every row.
DecodeStatus Feed(WebPIDecoder* decoder,
                  const EncodedData& data,
                  bool streaming,
                  bool alpha,
                  const DecodeOptions& options,
                  PictureTarget* target,
                  DecodedPicture* picture) {
    int streamed = 0;
    for (size_t fed = 0; fed < data.size;) {
        if (!options.poller->GoOn())
            return DecodeStatus::kStopped;
        size_t slice = data.size - fed < kSliceBytes ? data.size - fed : kSliceBytes;
        fed += slice;
        VP8StatusCode code = WebPIUpdate(decoder, data.bytes, fed);
        if (code != VP8_STATUS_OK && code != VP8_STATUS_SUSPENDED)
            return DecodeStatus::kRefused;
        if (streaming)
            StreamRows(decoder, alpha, options, target, &streamed, picture);
        if (code == VP8_STATUS_OK)
            return !streaming || streamed == target->Height() ? DecodeStatus::kOk : DecodeStatus::kRefused;
    }
    return DecodeStatus::kRefused;  // the file ends before the picture
}

DecodeStatus DecodeInto(const EncodedData& data,
                        const DecodeOptions& options,
                        PictureTarget* target,
                        DecodedPicture* picture) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data.bytes, data.size, &config.input) != VP8_STATUS_OK)
        return DecodeStatus::kRefused;
    int fullWidth = config.input.width, fullHeight = config.input.height;
    if (!SizeWithinLimits(fullWidth, fullHeight, 24))
        return DecodeStatus::kRefused;
    // A lossless file is decoded into 4 bytes a pixel of libwebp's own, at
    // any output size.
    if (config.input.format == 2 && uint64_t(fullWidth) * uint64_t(fullHeight) * 4 > kDecodeBudgetBytes)
        return DecodeStatus::kRefused;
    picture->fullWidth = fullWidth;
    picture->fullHeight = fullHeight;
    DecodeOptions least;
    ScaledDecodeMinimum(options, &least.reduceWidth, &least.reduceHeight);
    int width, height;
    ReducedSizeOf(least, fullWidth, fullHeight, &width, &height);
    if (width < fullWidth || height < fullHeight) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    bool alpha = config.input.has_alpha != 0;
    // Without alpha a picture kept whole is written straight into its
    // block; otherwise libwebp writes into a buffer of the decoder's.
    bool direct = !alpha && target->KeepsWhole(width, height);
    size_t pixelBytes = alpha ? 4 : 3;
    uint64_t bufferBytes = direct ? 0 : uint64_t(width) * pixelBytes * uint64_t(height);
    DecodeStatus status = target->Begin(width, height, 24, 0, bufferBytes);
    if (status != DecodeStatus::kOk)
        return status;
    uint8_t* whole = direct ? target->WholePixels() : nullptr;
    uint8_t* buffer = nullptr;
    if (whole) {
        // The block's rows are bottom-up: the decoder writes them flipped.
        config.output.colorspace = MODE_BGR;
        config.output.u.RGBA.rgba = whole;
        config.output.u.RGBA.stride = int(RowStride(width, 24));
        config.output.u.RGBA.size = RowStride(width, 24) * size_t(height);
        config.options.flip = 1;
    } else {
        size_t bytes = size_t(bufferBytes);
        buffer = static_cast<uint8_t*>(malloc(bytes));
        if (!buffer)
            return size_t(width) * size_t(height) > (4u << 20) ? DecodeStatus::kRefused : DecodeStatus::kNoMemory;
        config.output.colorspace = alpha ? MODE_BGRA : MODE_BGR;
        config.output.u.RGBA.rgba = buffer;
        config.output.u.RGBA.stride = int(size_t(width) * pixelBytes);
        config.output.u.RGBA.size = bytes;
    }
    config.output.is_external_memory = 1;
    WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config);
    if (!decoder) {
        free(buffer);
        return DecodeStatus::kNoMemory;
    }
    status = Feed(decoder, data, whole == nullptr, alpha, options, target, picture);
    WebPIDelete(decoder);
    WebPFreeDecBuffer(&config.output);
    free(buffer);
    return status;
}

}  // namespace

DecodeStatus DecodeWebp(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    PictureTarget target(options);
    DecodeStatus status = DecodeInto(data, options, &target, picture);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
