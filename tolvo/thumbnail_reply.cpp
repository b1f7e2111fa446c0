#include "tolvo/thumbnail_reply.h"

#include <stdint.h>
#include <string.h>

#include "quenby/lists/tolvo_link.h"

namespace {

void PutNumber(unsigned char* at, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<unsigned char>(value >> (8 * byte));
}

int32_t GetNumber(const unsigned char* at) {
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// Copies the path into the reply's 512-byte field; 0 when it does not fit.
int PutPath(unsigned char* reply, const char* path) {
    size_t length = strlen(path);
    if (length >= static_cast<size_t>(kTolvoReplyPathSize))
        return 0;
    memset(reply, 0, kTolvoReplyPathSize);
    memcpy(reply, path, length);
    return 1;
}

}  // namespace

void FitIntoBox(int width, int height, int box, int* fitWidth, int* fitHeight) {
    if (width <= box && height <= box) {
        *fitWidth = width;
        *fitHeight = height;
        return;
    }
    // Rounded to the nearest pixel, computed in 64 bits so that no size
    // overflows.
    if (width >= height) {
        *fitWidth = box;
        *fitHeight = static_cast<int>((static_cast<int64_t>(height) * box + width / 2) / width);
    } else {
        *fitHeight = box;
        *fitWidth = static_cast<int>((static_cast<int64_t>(width) * box + height / 2) / height);
    }
    if (*fitWidth < 1)
        *fitWidth = 1;
    if (*fitHeight < 1)
        *fitHeight = 1;
}

unsigned char* MakePathReply(const char* path, size_t* length) {
    *length = 0;
    unsigned char* reply = static_cast<unsigned char*>(RasMalloc(kTolvoReplyPathSize));
    if (!reply)
        return nullptr;
    if (!PutPath(reply, path)) {
        RasFree(reply);
        return nullptr;
    }
    *length = kTolvoReplyPathSize;
    return reply;
}

unsigned char* MakeThumbnailReply(const char* path,
                                  int width,
                                  int height,
                                  int fileType,
                                  unsigned flags,
                                  const void* thumbnail,
                                  size_t* length) {
    *length = 0;
    size_t bitmapSize = RasGetBMIFSize(thumbnail);
    if (bitmapSize == 0)
        return nullptr;
    size_t total = kTolvoReplyBitmapOffset + bitmapSize;
    unsigned char* reply = static_cast<unsigned char*>(RasMalloc(total));
    if (!reply)
        return nullptr;
    if (!PutPath(reply, path)) {
        RasFree(reply);
        return nullptr;
    }
    PutNumber(reply + kTolvoReplyWidthOffset, static_cast<uint32_t>(width));
    PutNumber(reply + kTolvoReplyHeightOffset, static_cast<uint32_t>(height));
    PutNumber(reply + kTolvoReplyTypeOffset, static_cast<uint32_t>(fileType));
    memset(reply + kTolvoReplyTypeOffset + 4, 0, 8);
    PutNumber(reply + kTolvoReplyFlagsOffset, flags);
    memcpy(reply + kTolvoReplyBitmapOffset, thumbnail, bitmapSize);
    *length = total;
    return reply;
}

unsigned char* MakeReplyForFile(const char* path,
                                unsigned requestFlags,
                                int box,
                                BitMillPollProc poll,
                                size_t* length) {
    *length = 0;
    int fileType = 0, fullWidth = 0, fullHeight = 0;
    void* picture = RasFileLoadFirstDataReduced(path, poll, box, box, &fileType, &fullWidth, &fullHeight);
    if (!picture)
        return nullptr;
    if (fileType == BITMILL_TYPE_NONE) {
        // The layer's placeholder for a file that is no picture.
        RasFree(picture);
        return MakePathReply(path, length);
    }
    const unsigned char* header = static_cast<const unsigned char*>(picture);
    int width = GetNumber(header + 4), height = GetNumber(header + 8);
    int fitWidth = width, fitHeight = height;
    FitIntoBox(width, height, box, &fitWidth, &fitHeight);
    int smooth = (requestFlags & kTolvoRequestSmooth) != 0;
    void* thumbnail = picture;
    if (fitWidth != width || fitHeight != height)
        thumbnail = RasConvOneDataMagSize(picture, fitWidth, fitHeight, smooth ? 2 : 0, 0);
    unsigned char* reply = nullptr;
    if (thumbnail) {
        unsigned flags = smooth ? kTolvoReplySmoothed : 0;
        flags |= kTolvoReplyLzwKnown;
        if (GetRasFileUseLZW(path))
            flags |= kTolvoReplyUsesLzw;
        reply = MakeThumbnailReply(path, fullWidth, fullHeight, fileType, flags, thumbnail, length);
    }
    if (thumbnail && thumbnail != picture)
        RasFree(thumbnail);
    RasFree(picture);
    return reply ? reply : MakePathReply(path, length);
}
