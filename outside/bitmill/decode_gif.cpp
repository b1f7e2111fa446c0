// GIF through giflib: the first frame, with its transparent colour shown as
// the background colour. The result is a palette block of the logical screen.

#include <gif_lib.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/picture_target.h"

namespace bitmill {
namespace {

struct GifSource {
    const uint8_t* bytes;
    size_t size;
    size_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    GifSource* source = static_cast<GifSource*>(gif->UserData);
    size_t left = source->size - source->at;
    size_t n = size_t(count) < left ? size_t(count) : left;
    memcpy(out, source->bytes + source->at, n);
    source->at += n;
    return int(n);
}

// The first frame into block; reads the records up to its image and not a
// byte further, so that the frames after it cost nothing.
DecodeStatus ReadFirstFrame(GifFileType* gif,
                            size_t fileSize,
                            const DecodeOptions& options,
                            PictureTarget* target,
                            DecodedPicture* picture) {
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return DecodeStatus::kRefused;
        if (record == TERMINATE_RECORD_TYPE)
            return DecodeStatus::kRefused;  // no image at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* extension;
            if (DGifGetExtension(gif, &code, &extension) == GIF_ERROR)
                return DecodeStatus::kRefused;
            if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4 && (extension[1] & 1))
                transparent = extension[4];
            while (extension) {
                if (DGifGetExtensionNext(gif, &extension) == GIF_ERROR)
                    return DecodeStatus::kRefused;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return DecodeStatus::kRefused;
        const GifImageDesc& frame = gif->Image;
        ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || frame.Width <= 0 || frame.Height <= 0)
            return DecodeStatus::kRefused;
        int width = gif->SWidth > 0 ? gif->SWidth : frame.Width;
        int height = gif->SHeight > 0 ? gif->SHeight : frame.Height;
        if (!SizeWithinLimits(width, height, 8) || !SizeWithinLimits(frame.Width, frame.Height, 8))
            return DecodeStatus::kRefused;
        // The screen around the frame costs nothing; the frame's LZW data
        // may claim far more pixels than the file could hold otherwise.
        if (!DecodeWorkWithinBudget(uint64_t(frame.Width) * uint64_t(frame.Height), fileSize))
            return DecodeStatus::kRefused;
        // One more entry shows the background where the frame leaves the
        // screen uncovered, unless the transparent colour serves.
        int colors = map->ColorCount;
        int fill = transparent >= 0 && transparent < colors ? transparent : -1;
        if (fill < 0) {
            if (colors < 256)
                fill = colors++;
            else
                fill = gif->SBackGroundColor < colors ? gif->SBackGroundColor : 0;
        }
        // The decoder holds one line of the frame.
        DecodeStatus status = target->Begin(width, height, 8, colors, uint64_t(frame.Width));
        if (status != DecodeStatus::kOk)
            return status;
        picture->fullWidth = width;
        picture->fullHeight = height;
        uint8_t* table = target->ColorTable();
        for (int i = 0; i < map->ColorCount; ++i) {
            table[i * 4] = map->Colors[i].Blue;
            table[i * 4 + 1] = map->Colors[i].Green;
            table[i * 4 + 2] = map->Colors[i].Red;
        }
        if (fill == transparent || fill >= map->ColorCount) {
            memcpy(table + fill * 4, options.background, 3);
            picture->hadTransparency = transparent >= 0 ? 1 : 0;
        }
        // Rows of the screen the frame does not reach show the fill colour.
        for (int y = 0; y < height; ++y) {
            if (y >= frame.Top && y - frame.Top < frame.Height)
                continue;
            if ((y & 255) == 0 && !options.poller->GoOn())
                return DecodeStatus::kStopped;
            target->FillRow(y, uint8_t(fill));
        }
        GifPixelType* line = static_cast<GifPixelType*>(malloc(size_t(frame.Width)));
        if (!line)
            return DecodeStatus::kNoMemory;
        static const int kInterlaceStart[] = {0, 4, 2, 1}, kInterlaceStep[] = {8, 8, 4, 2};
        int passes = frame.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes && status == DecodeStatus::kOk; ++pass) {
            int start = frame.Interlace ? kInterlaceStart[pass] : 0, step = frame.Interlace ? kInterlaceStep[pass] : 1;
            for (int row = start; row < frame.Height; row += step) {
                if (!options.poller->GoOn()) {
                    status = DecodeStatus::kStopped;
                    break;
                }
                if (DGifGetLine(gif, line, frame.Width) == GIF_ERROR) {
                    status = DecodeStatus::kRefused;
                    break;
                }
                int y = frame.Top + row;
                if (y < 0 || y >= height)
                    continue;
                uint8_t* out = target->Row(y);
                memset(out, fill, size_t(width));
                for (int x = 0; x < frame.Width; ++x) {
                    int px = frame.Left + x;
                    if (px < 0 || px >= width || line[x] == transparent)
                        continue;
                    // Indices past the colour map show the fill colour.
                    out[px] = line[x] < map->ColorCount ? line[x] : uint8_t(fill);
                }
                target->RowDone(y);
            }
        }
        free(line);
        return status;
    }
}

}  // namespace

DecodeStatus DecodeGif(const EncodedData& data, const DecodeOptions& options, DecodedPicture* picture) {
    GifSource source{data.bytes, data.size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
    if (!gif)
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? DecodeStatus::kNoMemory : DecodeStatus::kRefused;
    PictureTarget target(options);
    DecodeStatus status = ReadFirstFrame(gif, data.size, options, &target, picture);
    DGifCloseFile(gif, &error);
    return status == DecodeStatus::kOk ? target.Finish(picture) : status;
}

}  // namespace bitmill
