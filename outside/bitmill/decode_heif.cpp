// HEIF and AVIF through libheif (native build, where Debian has it). libheif
// turns the picture by its own transformation boxes; its decode cannot be
// interrupted, so the polled callback is asked before it and while the rows
// are copied.

#include <libheif/heif.h>
#include <string.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

namespace bitmill {

// Decodes the primary image of a HEIF or AVIF file with libheif and copies it row by row into a
// 24-bit picture block, blending alpha with the background colour. The status starts as refused
// and changes only when Begin succeeds or fails or the poller stops the work, so a failed libheif
// call needs no handling of its own. After the handle exists, every path runs through the same
// release code at the end, and Finish is called only for kOk.
DecodeStatus DecodeHeif(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    heif_context* context = heif_context_alloc();
    if (!context)
        return DecodeStatus::kNoMemory;
    // libheif decodes the whole picture into buffers of its own: no side may
    // make them exceed the budget.
    heif_context_set_maximum_image_size_limit(context, 16384);
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    PictureTarget target(options);
    DecodeStatus status = DecodeStatus::kRefused;
    // libheif reads straight from data.bytes here, so the buffer must stay valid until the context
    // is freed.
    if (heif_context_read_from_memory_without_copy(context, data.bytes, data.size, nullptr).code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok) {
        heif_context_free(context);
        return DecodeStatus::kRefused;
    }
    int width = heif_image_handle_get_width(handle), height = heif_image_handle_get_height(handle);
    bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    // The order matters: the size and the budget of 4 bytes per pixel are tested before the decode
    // allocates anything, and the poller is asked last before the long call.
    if (SizeWithinLimits(width, height, 24) && uint64_t(width) * uint64_t(height) * 4 <= kDecodeBudgetBytes &&
        options.poller->GoOn() &&
        heif_decode_image(handle, &image, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
                .code == heif_error_Ok) {
        int stride = 0;
        const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        // The size is taken again from the decoded image, and the rows and the reported full size
        // follow it rather than the handle.
        int outWidth = heif_image_get_width(image, heif_channel_interleaved);
        int outHeight = heif_image_get_height(image, heif_channel_interleaved);
        if (pixels && outWidth > 0 && outHeight > 0 && stride >= outWidth * (alpha ? 4 : 3))
            status = target.Begin(outWidth, outHeight, 24, 0);
        for (int y = 0; status == DecodeStatus::kOk && y < outHeight; ++y) {
            if ((y & 63) == 0 && !options.poller->GoOn()) {
                status = DecodeStatus::kStopped;
                break;
            }
            const uint8_t* in = pixels + size_t(y) * size_t(stride);
            uint8_t* out = target.Row(y);
            if (alpha) {
                if (ComposeRow(in, outWidth, true, options.background, out))
                    picture->hadTransparency = 1;
            } else {
                for (int x = 0; x < outWidth; ++x) {
                    // libheif delivers red first, while the block stores blue first, so the outer
                    // two bytes swap places.
                    out[x * 3] = in[x * 3 + 2];
                    out[x * 3 + 1] = in[x * 3 + 1];
                    out[x * 3 + 2] = in[x * 3];
                }
            }
            target.RowDone(y);
        }
        picture->fullWidth = outWidth;
        picture->fullHeight = outHeight;
    } else if (options.poller->Stopped()) {
        status = DecodeStatus::kStopped;
    }
    // Still null when the decode was never reached.
    if (image)
        heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
