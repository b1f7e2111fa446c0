// JPEG through libjpeg-turbo: baseline, progressive, greyscale and CMYK, with
// DCT scaling for reduced decodes. libjpeg reports errors by longjmp, so the
// decoding function keeps no objects with destructors.

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>
#include <jpeglib.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

namespace bitmill {
namespace {

constexpr int kBandRows = 8;
// A progressive file needs a handful of scans; a crafted one may hold
// thousands of empty ones, each a pass over the whole picture.
constexpr int kMaxScans = 100;

struct JpegContext {
    jpeg_error_mgr error;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    Poller* poller;
    bool stopped;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr info) {
    JpegContext* context = reinterpret_cast<JpegContext*>(info->err);
    longjmp(context->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    // A file that ends early is damaged, even though libjpeg pads it out:
    // it is refused at once rather than decoded on made-up data.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegContext*>(info->err)->truncated = true;
        longjmp(reinterpret_cast<JpegContext*>(info->err)->jump, 1);
    }
}

// Called by libjpeg while it works, also inside the long first step of a
// progressive file.
void OnProgress(j_common_ptr info) {
    JpegContext* context = reinterpret_cast<JpegContext*>(info->err);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        longjmp(context->jump, 1);
    if (!context->poller->GoOn()) {
        context->stopped = true;
        longjmp(context->jump, 1);
    }
}

int PelsPerMeter(int unit, int density) {
    if (density <= 0)
        return 0;
    if (unit == 1)
        return int(density * 39.3701 + 0.5);
    if (unit == 2)
        return density * 100;
    return density;  // only the aspect ratio is known
}

// Adobe writes CMYK inverted, as most CMYK JPEGs are.
void CmykRowToBgr(const uint8_t* cmyk, int width, bool inverted, uint8_t* bgr) {
    for (int x = 0; x < width; ++x) {
        uint32_t c = cmyk[x * 4], m = cmyk[x * 4 + 1], y = cmyk[x * 4 + 2], k = cmyk[x * 4 + 3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        bgr[x * 3] = uint8_t((y * k + 127) / 255);
        bgr[x * 3 + 1] = uint8_t((m * k + 127) / 255);
        bgr[x * 3 + 2] = uint8_t((c * k + 127) / 255);
    }
}

// Decodes into the target. It lives in the caller's frame, so that the
// jump back from libjpeg leaves it intact.
DecodeStatus DecodeInto(const EncodedData& data,
                        const DecodeOptions& options,
                        PictureTarget* target,
                        DecodedPicture* picture) {
    jpeg_decompress_struct info;
    JpegContext context;
    memset(&context, 0, sizeof(context));
    context.poller = options.poller;
    info.err = jpeg_std_error(&context.error);
    context.error.error_exit = OnError;
    context.error.emit_message = OnMessage;
    context.progress.progress_monitor = OnProgress;
    uint8_t* volatile cmykRows = nullptr;
    volatile DecodeStatus status = DecodeStatus::kRefused;
    jpeg_create_decompress(&info);
    // Coefficient buffers beyond the budget (a progressive file of a huge
    // picture) make libjpeg ask for a backing store, which it has not: the
    // file is refused before the memory is taken.
    info.mem->max_memory_to_use = long(kDecodeBudgetBytes);
    if (setjmp(context.jump)) {
        status = context.stopped ? DecodeStatus::kStopped : DecodeStatus::kRefused;
        goto done;
    }
    info.progress = &context.progress;
    jpeg_mem_src(&info, data.bytes, static_cast<unsigned long>(data.size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        goto done;
    if (!SizeWithinLimits(info.image_width, info.image_height, 24))
        goto done;
    picture->fullWidth = int(info.image_width);
    picture->fullHeight = int(info.image_height);
    if (info.saw_JFIF_marker) {
        picture->xPelsPerMeter = PelsPerMeter(info.density_unit, info.X_density);
        picture->yPelsPerMeter = PelsPerMeter(info.density_unit, info.Y_density);
    }
    {
        bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
        info.scale_num = unsigned(ReducedScaleEighths(int(info.image_width), int(info.image_height), options));
        info.scale_denom = 8;
        info.dct_method = JDCT_ISLOW;
        jpeg_start_decompress(&info);
        int width = int(info.output_width), height = int(info.output_height);
        status = target->Begin(width, height, 24, 0, cmyk ? uint64_t(width) * 4 * kBandRows : 0);
        if (status != DecodeStatus::kOk)
            goto done;
        status = DecodeStatus::kRefused;
        if (cmyk) {
            cmykRows = static_cast<uint8_t*>(malloc(size_t(width) * 4 * kBandRows));
            if (!cmykRows) {
                status = DecodeStatus::kNoMemory;
                goto done;
            }
        }
        while (info.output_scanline < info.output_height) {
            if (!options.poller->GoOn()) {
                status = DecodeStatus::kStopped;
                goto done;
            }
            JSAMPROW rows[kBandRows];
            int first = int(info.output_scanline);
            int band = height - first < kBandRows ? height - first : kBandRows;
            for (int i = 0; i < band; ++i)
                rows[i] = cmyk ? cmykRows + size_t(i) * size_t(width) * 4 : target->Row(first + i);
            int got = 0;
            while (got < band) {
                JDIMENSION n = jpeg_read_scanlines(&info, rows + got, JDIMENSION(band - got));
                if (n == 0)
                    break;
                got += int(n);
            }
            if (got == 0)
                goto done;
            for (int i = 0; i < got; ++i) {
                if (cmyk)
                    CmykRowToBgr(rows[i], width, info.saw_Adobe_marker, target->Row(first + i));
                target->RowDone(first + i);
            }
        }
        jpeg_finish_decompress(&info);
        status = context.truncated ? DecodeStatus::kRefused : DecodeStatus::kOk;
    }
done:
    jpeg_destroy_decompress(&info);
    free(cmykRows);
    return status;
}

}  // namespace

DecodeStatus DecodeJpeg(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    PictureTarget target(options);
    DecodeStatus status = DecodeInto(data, options, &target, picture);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
