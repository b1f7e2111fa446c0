// Decoding exports: a file's first picture as a BMIF block.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/exif.h"
#include "outside/bitmill/file_type.h"
#include "outside/bitmill/lifecycle.h"
#include "outside/bitmill/lzw_file.h"
#include "outside/bitmill/orientation.h"
#include "outside/bitmill/placeholder.h"
#include "outside/bitmill/resize.h"

using namespace bitmill;

namespace {

// Picture files larger than the decode budget are not read.
constexpr long kMaxFileBytes = long(kDecodeBudgetBytes);
// The callback is asked after each chunk, so this bounds how much is read before a stop takes
// effect.
constexpr size_t kReadChunk = 4u << 20;

// The zeros are also what callers see when no picture was loaded: LoadFirstPicture resets the
// whole struct at its start and again before it answers a placeholder.
struct LoadResult {
    int fileType = 0;
    int loaderFlagA = 0;
    int loaderFlagB = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    int xPelsPerMeter = 0;
    int yPelsPerMeter = 0;
    int usesLzw = 0;
};

// The whole file into a malloc block (freed with free), once its first
// bytes name a format the platform decodes: a file of any other kind is not
// read further. kRefused when the file cannot be opened or read, is no such
// picture, or is empty or too large.
DecodeStatus ReadPictureFile(const char* path, Poller* poller, uint8_t** bytes, size_t* size, int* type) {
    *bytes = nullptr;
    *size = 0;
    *type = 0;
    // A null or empty path ends as kRefused, like a file that cannot be opened, and so leads to
    // the placeholder.
    FILE* file = path && *path ? fopen(path, "rb") : nullptr;
    if (!file)
        return DecodeStatus::kRefused;
    uint8_t head[kSniffBytes];
    size_t headSize = fread(head, 1, sizeof(head), file);
    int found = TypeFromContent(head, headSize);
    // Stays -1 when the type is unknown, the platform has no decoder for it or the seek fails; the
    // range test below then refuses all these cases together.
    long length = -1;
    if (found && CodecDecodesType(found) && fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    // A length below headSize means the file shrank after its head was read; without this test the
    // memcpy below could overrun the buffer. The seek goes back to just behind the head, where the
    // reading loop continues.
    if (length <= 0 || length > kMaxFileBytes || size_t(length) < headSize ||
        fseek(file, long(headSize), SEEK_SET) != 0) {
        fclose(file);
        return DecodeStatus::kRefused;
    }
    uint8_t* buffer = static_cast<uint8_t*>(malloc(size_t(length)));
    if (!buffer) {
        fclose(file);
        // Failing to get more than 16 MiB counts as a picture that is too large, which yields the
        // placeholder. Failing on a smaller block is a real lack of memory, for which the loader
        // answers null.
        return length > (16L << 20) ? DecodeStatus::kRefused : DecodeStatus::kNoMemory;
    }
    memcpy(buffer, head, headSize);
    // The head is already in the buffer, so the loop fetches only the rest. A 10 MiB file is read
    // as 4 MiB, 4 MiB and finally 2 MiB less the 32 bytes of the head.
    size_t done = headSize;
    DecodeStatus status = DecodeStatus::kOk;
    while (done < size_t(length)) {
        size_t want = size_t(length) - done < kReadChunk ? size_t(length) - done : kReadChunk;
        size_t got = fread(buffer + done, 1, want, file);
        done += got;
        // The length was measured beforehand, so a short read means an error or a file cut off
        // meanwhile. A partial file is not handed on.
        if (got != want) {
            status = DecodeStatus::kRefused;
            break;
        }
        if (!poller->GoOn()) {
            status = DecodeStatus::kStopped;
            break;
        }
    }
    fclose(file);
    // The buffer passes to the caller only with kOk. On every other way out the outputs keep the
    // null and zeros set at the start, so the caller may call free on its pointer regardless.
    if (status != DecodeStatus::kOk) {
        free(buffer);
        return status;
    }
    *bytes = buffer;
    *size = done;
    *type = found;
    return DecodeStatus::kOk;
}

// What a loader asks for: the full picture, or one reduced to at least
// (exact: exactly) reduceWidth x reduceHeight in its upright orientation.
struct LoadRequest {
    int reduceWidth = 0;
    int reduceHeight = 0;
    bool exact = false;
};

// Gives the stored orientation, 1 to 8, where 1 means upright. Formats other than JPEG and TIFF
// are taken as upright without looking at their data.
int OrientationOf(int type, const EncodedData& data) {
    if (type == BITMILL_TYPE_JPEG)
        return JpegOrientation(data.bytes, data.size);
    if (type == BITMILL_TYPE_TIFF)
        return TiffOrientation(data.bytes, data.size);
    return 1;
}

// The one road of every loader. Answers the block (picture or placeholder),
// or null when the callback stopped the decode or memory ran out.
void* LoadFirstPicture(const char* path, BitMillPollProc poll, const LoadRequest& request, LoadResult* result) {
    *result = LoadResult();
    Poller poller(poll);
    // Asked once before the file is touched, so a caller that has already given up costs no disk
    // access.
    if (!poller.GoOn())
        return nullptr;
    uint8_t* bytes = nullptr;
    size_t size = 0;
    int type = 0;
    DecodeStatus status = ReadPictureFile(path, &poller, &bytes, &size, &type);
    EncodedData data{bytes, size};
    DecodedPicture picture;
    int orientation = 1;
    if (status == DecodeStatus::kOk) {
        orientation = OrientationOf(type, data);
        DecodeOptions options;
        options.poller = &poller;
        CurrentBackground(options.background);
        // The decoder works in the stored orientation: a picture that is
        // turned upright by a quarter turn is reduced with the sides swapped.
        bool swaps = orientation >= 5 && orientation <= 8;
        // For a request of 200 x 100 and orientation 6 the decoder is asked for 100 x 200; the
        // quarter turn afterwards makes that 200 x 100 again.
        options.reduceWidth = swaps ? request.reduceHeight : request.reduceWidth;
        options.reduceHeight = swaps ? request.reduceWidth : request.reduceHeight;
        options.exactReduce = request.exact;
        status = DecodeWithCodec(type, data, options, &picture);
        // A decoder may report success although the callback asked to stop. The stop wins, so the
        // caller gets null and not a picture it no longer wants.
        if (status == DecodeStatus::kOk && poller.Stopped())
            status = DecodeStatus::kStopped;
    }
    if (status == DecodeStatus::kOk) {
        ClearRowPadding(picture.block);
        void* upright = ApplyOrientation(picture.block, orientation, &poller);
        // The same pointer back means there was nothing to turn. Otherwise the answer is a
        // separate block, or null on failure, and the decoded one is still owned here and must be
        // freed.
        if (upright != picture.block) {
            RasFree(picture.block);
            picture.block = upright;
            if (!upright)
                status = poller.Stopped() ? DecodeStatus::kStopped : DecodeStatus::kNoMemory;
            // The full size is reported as seen upright: a photo stored as 4000 x 3000 with
            // orientation 6 becomes 3000 x 4000. Orientations 2 to 4 keep the sides as they are.
            if (orientation >= 5 && orientation <= 8) {
                int swap = picture.fullWidth;
                picture.fullWidth = picture.fullHeight;
                picture.fullHeight = swap;
            }
            result->loaderFlagB = 1;
        }
        // GIF counts as LZW without a look inside. The TIFF test reads the encoded bytes, so it
        // has to come before they are freed.
        result->usesLzw = type == BITMILL_TYPE_GIF || (type == BITMILL_TYPE_TIFF && TiffUsesLzw(bytes, size));
    }
    free(bytes);
    if (status == DecodeStatus::kStopped || status == DecodeStatus::kNoMemory) {
        RasFree(picture.block);
        return nullptr;
    }
    // An unreadable or unsupported file still yields a block to show. The file type stays 0, which
    // tells the caller that this is the placeholder and not the file's picture. If even that block
    // cannot be made, the answer is null with a size of 0 x 0.
    if (status == DecodeStatus::kRefused) {
        RasFree(picture.block);
        void* placeholder = NewPlaceholderBlock();
        *result = LoadResult();
        result->fullWidth = result->fullHeight = placeholder ? kPlaceholderSide : 0;
        return placeholder;
    }
    result->fileType = type;
    result->loaderFlagA = picture.hadTransparency ? 1 : 0;
    result->fullWidth = picture.fullWidth;
    result->fullHeight = picture.fullHeight;
    result->xPelsPerMeter = picture.xPelsPerMeter;
    result->yPelsPerMeter = picture.yPelsPerMeter;
    HeaderOf(picture.block)->xPelsPerMeter = picture.xPelsPerMeter;
    HeaderOf(picture.block)->yPelsPerMeter = picture.yPelsPerMeter;
    return picture.block;
}

// Lets callers of the exports pass null for any outcome they do not need.
template <typename T>
void Put(T* out, T value) {
    if (out)
        *out = value;
}

// The outcomes the plain loaders answer: the file type and the loader flags.
void PutTypeAndFlags(const LoadResult& result, int* fileType, int* loaderFlagA, int* loaderFlagB) {
    Put(fileType, result.fileType);
    Put(loaderFlagA, result.loaderFlagA);
    Put(loaderFlagB, result.loaderFlagB);
}

// The outcomes the reducing loaders answer: the file type and the picture's
// size before it was reduced.
void PutTypeAndFullSize(const LoadResult& result, int* fileType, int* fullWidth, int* fullHeight) {
    Put(fileType, result.fileType);
    Put(fullWidth, result.fullWidth);
    Put(fullHeight, result.fullHeight);
}

}  // namespace

extern "C" {

BITMILL_API void* QUENBY_CALL
RasFileLoadFirstData(const char* path, BitMillPollProc poll, int* fileType, int* loaderFlagA, int* loaderFlagB) {
    LoadResult result;
    // The default request has zero sides, which asks for the full picture.
    void* block = LoadFirstPicture(path, poll, LoadRequest(), &result);
    PutTypeAndFlags(result, fileType, loaderFlagA, loaderFlagB);
    return block;
}

BITMILL_API void* QUENBY_CALL RasFileLoadFirstData3(const char* path,
                                                    BitMillPollProc poll,
                                                    int* horizontalResolution,
                                                    int* verticalResolution,
                                                    int* fileType,
                                                    int* loaderFlagA,
                                                    int* loaderFlagB,
                                                    int* usesLzw) {
    LoadResult result;
    void* block = LoadFirstPicture(path, poll, LoadRequest(), &result);
    // The resolutions are in pixels per metre, not per inch: 72 dpi is 72 / 0.0254, about 2835.
    Put(horizontalResolution, result.xPelsPerMeter);
    Put(verticalResolution, result.yPelsPerMeter);
    PutTypeAndFlags(result, fileType, loaderFlagA, loaderFlagB);
    Put(usesLzw, result.usesLzw);
    return block;
}

BITMILL_API void* QUENBY_CALL RasFileLoadFirstDataReduced(const char* path,
                                                          BitMillPollProc poll,
                                                          int minWidth,
                                                          int minHeight,
                                                          int* fileType,
                                                          int* fullWidth,
                                                          int* fullHeight) {
    LoadRequest request;
    // Sides of 0 in a request stand for the full picture, so a minimum of 0 or less is raised to 1
    // to keep this a reduced load.
    request.reduceWidth = minWidth > 0 ? minWidth : 1;
    request.reduceHeight = minHeight > 0 ? minHeight : 1;
    LoadResult result;
    void* block = LoadFirstPicture(path, poll, request, &result);
    PutTypeAndFullSize(result, fileType, fullWidth, fullHeight);
    return block;
}

BITMILL_API void* QUENBY_CALL RasFileLoadFirstDataReducedTo(const char* path,
                                                            BitMillPollProc poll,
                                                            int width,
                                                            int height,
                                                            int* fileType,
                                                            int* fullWidth,
                                                            int* fullHeight) {
    LoadRequest request;
    request.reduceWidth = width;
    request.reduceHeight = height;
    request.exact = true;
    LoadResult result;
    // An impossible size gives null without opening the file or calling the callback, and the
    // outcomes are then all 0. The limit is checked at 24 bits per pixel.
    void* block = width > 0 && height > 0 && SizeWithinLimits(width, height, 24)
                      ? LoadFirstPicture(path, poll, request, &result)
                      : nullptr;
    PutTypeAndFullSize(result, fileType, fullWidth, fullHeight);
    return block;
}

BITMILL_API void* QUENBY_CALL RasFileLoadFirstDataFromVec(const char* path,
                                                          BitMillPollProc poll,
                                                          int width,
                                                          int height,
                                                          int /*options*/,
                                                          int* imageWidth,
                                                          int* imageHeight,
                                                          int* fileType,
                                                          int* loaderFlagA,
                                                          int* loaderFlagB) {
    LoadRequest request;
    request.reduceWidth = width;
    request.reduceHeight = height;
    LoadResult result;
    void* block = LoadFirstPicture(path, poll, request, &result);
    // These report the upright size of the stored picture, not that of the block answered, which
    // may be smaller.
    Put(imageWidth, result.fullWidth);
    Put(imageHeight, result.fullHeight);
    PutTypeAndFlags(result, fileType, loaderFlagA, loaderFlagB);
    // Without a real box there is nothing to fit into, so the block goes out as it was loaded.
    if (!block || width <= 0 || height <= 0)
        return block;
    // Fit into the box, keeping the aspect ratio and never enlarging.
    const BmifHeader* header = HeaderOf(block);
    // The smaller of the two ratios makes both sides fit. A block of 800 x 600 in a box of 400 x
    // 400 gives 0.5 and 0.667, so 0.5 is used and the result is 400 x 300.
    double scale = double(width) / header->width;
    if (double(height) / header->height < scale)
        scale = double(height) / header->height;
    if (scale >= 1.0)
        return block;
    // Adding 0.5 rounds to the nearest whole pixel. A very flat picture can still round to
    // nothing: 1000 x 2 in a box of 100 x 100 has scale 0.1 and height 0, which is raised to 1
    // below.
    int fitWidth = int(header->width * scale + 0.5), fitHeight = int(header->height * scale + 0.5);
    void* fitted = ResizeToBgr(block, fitWidth < 1 ? 1 : fitWidth, fitHeight < 1 ? 1 : fitHeight, true);
    // The loaded block is given up whether or not the resize succeeded, so a failed resize means a
    // null answer. The header points into this block and must not be used after this.
    RasFree(block);
    return fitted;
}

BITMILL_API int QUENBY_CALL RasIsLibraryVector(int /*fileType*/) {
    return 0;
}

BITMILL_API int QUENBY_CALL GetRasFileType(const char* pathOrPattern, int byContent) {
    if (!pathOrPattern)
        return 0;
    // By name, nothing is opened, so a pattern such as "*.gif" or a file that does not exist gets
    // an answer too.
    if (!byContent)
        return TypeFromName(pathOrPattern);
    FILE* file = fopen(pathOrPattern, "rb");
    if (!file)
        return 0;
    uint8_t head[kSniffBytes];
    // A file shorter than the buffer is fine: only the bytes really read are passed on, and
    // TypeFromContent checks each signature against that count.
    size_t got = fread(head, 1, sizeof(head), file);
    fclose(file);
    return TypeFromContent(head, got);
}

BITMILL_API int QUENBY_CALL GetRasFileUseLZW(const char* path) {
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file)
        return 0;
    // Brings the answer to exactly 0 or 1. A file that cannot be opened also gives 0, so 0 does
    // not prove that the file is free of LZW.
    int lzw = FileUsesLzw(file) ? 1 : 0;
    fclose(file);
    return lzw;
}

}  // extern "C"
