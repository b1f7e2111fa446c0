/*
 * Builds the blocks Tolvo answers with: a fixed path field, alone or followed by numbers and a
 * bitmap at the protocol's offsets. MakeReplyForFile decodes a file into a box and packs the
 * result, falling back to the path alone when there is no picture or the packing fails. Blocks
 * come from RasMalloc and belong to the caller, and a null result goes with a length of 0.
 */
#include "tolvo/thumbnail_reply.h"

#include <stdint.h>
#include <string.h>

#include "tolvo/tolvo_protocol.h"

namespace {

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutNumber(unsigned char* at, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<unsigned char>(value >> (8 * byte));
}

// Copies the path into the reply's 512-byte field; 0 when it does not fit.
int PutPath(unsigned char* reply, const char* path) {
    size_t length = strlen(path);
    if (length >= static_cast<size_t>(kTolvoReplyPathSize))
        return 0;
    // Clearing the whole field supplies the terminator and keeps leftover heap bytes out of the
    // reply.
    memset(reply, 0, kTolvoReplyPathSize);
    memcpy(reply, path, length);
    return 1;
}

}  // namespace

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
    // A bitmap whose size comes back as 0 is refused before anything is allocated.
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
    // Gives these bytes a fixed value whatever the allocation held. The flags are written
    // afterwards, so this cannot wipe them.
    memset(reply + kTolvoReplyTypeOffset + 4, 0, 8);
    PutNumber(reply + kTolvoReplyFlagsOffset, flags);
    memcpy(reply + kTolvoReplyBitmapOffset, thumbnail, bitmapSize);
    *length = total;
    return reply;
}

unsigned char* MakeReplyForFile(const char* path,
                                unsigned requestFlags,
                                int size,
                                BitMillPollProc poll,
                                size_t* length) {
    *length = 0;
    int smooth = (requestFlags & kTolvoRequestSmooth) != 0;
    // For a size of 96 the box is 192 when smooth and 96 otherwise.
    int box = smooth ? 2 * size : size;
    int fullWidth = 0, fullHeight = 0, fileType = 0, loaderFlagA = 0, loaderFlagB = 0;
    // The reduced decode fitted into the box: the codec decodes no larger
    // than the box needs where it can scale (JPEG DCT scaling, libwebp's scaling).
    void* thumbnail = RasFileLoadFirstDataFromVec(path, poll, box, box, 0, &fullWidth, &fullHeight, &fileType,
                                                  &loaderFlagA, &loaderFlagB);
    // Here the caller gets null and a length of 0, without the fallback to a path reply.
    if (!thumbnail)
        return nullptr;
    if (fileType == BITMILL_TYPE_NONE) {
        // The layer's placeholder for a file that is no picture.
        RasFree(thumbnail);
        return MakePathReply(path, length);
    }
    unsigned flags = (smooth ? kTolvoReplySmoothed : 0) | (loaderFlagA ? kTolvoReplyLoaderFlagA : 0) |
                     (loaderFlagB ? kTolvoReplyLoaderFlagB : 0) | kTolvoReplyLzwKnown;
    if (GetRasFileUseLZW(path))
        flags |= kTolvoReplyUsesLzw;
    unsigned char* reply = MakeThumbnailReply(path, fullWidth, fullHeight, fileType, flags, thumbnail, length);
    // The reply holds its own copy of the bitmap, so this is freed whether or not packing worked.
    RasFree(thumbnail);
    // A path too long for the field fails both ways, and the result is then null.
    return reply ? reply : MakePathReply(path, length);
}
