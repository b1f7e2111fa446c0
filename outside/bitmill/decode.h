#pragma once

#include <stddef.h>
#include <stdint.h>

#include "outside/bitmill/bitmill.h"

// What every decoder takes and gives.

namespace bitmill {

// Calls the caller's polled callback at most every few milliseconds, so
// decoders may check it on every row; remembers a stop.
class Poller {
  public:
    explicit Poller(BitMillPollProc proc) : proc_(proc) {}
    // False once the callback answered zero.
    bool GoOn();
    bool Stopped() const { return stopped_; }

  private:
    BitMillPollProc proc_;
    int64_t lastCallMs_ = -1;
    bool stopped_ = false;
};

// The memory one decode may hold at once: the picture block, or a codec's
// buffers that grow with the picture (JPEG coefficients of a progressive
// file, a frame the system's codec decodes whole). It leaves a 32-bit process
// room to spare; what would exceed it is refused before it is allocated.
constexpr uint64_t kDecodeBudgetBytes = uint64_t(256) << 20;

// The work one decode may do, in pixels its codec decodes: a small file that
// claims a huge picture (deflate or LZW data of a thousand pixels a byte)
// would keep the codec busy for many seconds, for a picture that is mostly
// wanted small. A file may give kFreeDecodePixels, and more only where it
// holds a byte for every kDecodePixelsPerFileByte of them, as pictures of
// that size do (a padded bomb needs tens of megabytes). The free pixels
// take three seconds in the slowest case, a 16-bit RGBA PNG.
constexpr uint64_t kFreeDecodePixels = uint64_t(1) << 26;
constexpr uint64_t kDecodePixelsPerFileByte = 8;

// Whether a codec may decode pixels pixels from a file of fileSize bytes.
bool DecodeWorkWithinBudget(uint64_t pixels, size_t fileSize);

// A reduced decode that goes through a codec's scaled decode (JPEG DCT
// scaling) asks it for this many times the reduced size, so that the area
// reduction after it gives nearly what it gives from the full picture.
constexpr int kScaledDecodeMargin = 8;

struct DecodeOptions {
    Poller* poller = nullptr;
    uint8_t background[3] = {255, 255, 255};  // blue, green, red
    // Reduced decode: the size asked, in the picture's stored orientation;
    // 0 for the full picture. exactReduce: exactly that size, as the area
    // averaging of the full picture gives it; otherwise at least that size
    // (or the picture's own where smaller), keeping the aspect ratio.
    int reduceWidth = 0;
    int reduceHeight = 0;
    bool exactReduce = false;
};

struct DecodedPicture {
    void* block = nullptr;  // owned, RasFree
    int fullWidth = 0;      // the picture's own size as stored, before any reduction
    int fullHeight = 0;
    int hadTransparency = 0;
    int xPelsPerMeter = 0;
    int yPelsPerMeter = 0;
};

enum class DecodeStatus {
    kOk,
    kRefused,  // no picture, damaged, truncated, unsupported or too large
    kStopped,  // the polled callback answered zero
    kNoMemory,
};

// The file's bytes as the decoders see them.
struct EncodedData {
    const uint8_t* bytes;
    size_t size;
};

// A new picture block of the decoder's size, with a cleared colour table but
// pixels the decoder must write, every row; or the reason there is none:
// kRefused beyond the pixel limit and the memory budget (with decoderBytes
// more held beside the block) or when a large picture does not fit in
// memory, kNoMemory when even a small block cannot be had.
DecodeStatus NewPictureBlock(int64_t width,
                             int64_t height,
                             int bitCount,
                             int colorCount,
                             void** block,
                             uint64_t decoderBytes = 0);

// Composes straight-alpha pixels over the background into a row of blue,
// green, red triples. Source order red, green, blue, alpha (rgbaOrder) or
// blue, green, red, alpha. Answers whether any pixel was not opaque.
bool ComposeRow(const uint8_t* source, int width, bool rgbaOrder, const uint8_t* background, uint8_t* bgr);

// The smallest size a codec's scaled decode may deliver for a reduced
// decode (0 x 0 for a full decode).
void ScaledDecodeMinimum(const DecodeOptions& options, int* minWidth, int* minHeight);

// The JPEG scale numerator n (the output is n/8 of the size) that gives at
// least the scaled-decode minimum of the options, or 8 for the full size.
int ReducedScaleEighths(int width, int height, const DecodeOptions& options);

}  // namespace bitmill
