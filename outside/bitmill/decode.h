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

struct DecodeOptions {
    Poller* poller = nullptr;
    uint8_t background[3] = {255, 255, 255};  // blue, green, red
    // Reduced decode: the smallest size the caller needs; 0 for the full size.
    int minWidth = 0;
    int minHeight = 0;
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
// kRefused beyond the pixel and address limits or when a large picture does
// not fit in memory, kNoMemory when even a small block cannot be had.
DecodeStatus NewPictureBlock(int64_t width, int64_t height, int bitCount, int colorCount, void** block);

// Composes straight-alpha pixels over the background into a row of blue,
// green, red triples. Source order red, green, blue, alpha (rgbaOrder) or
// blue, green, red, alpha. Answers whether any pixel was not opaque.
bool ComposeRow(const uint8_t* source, int width, bool rgbaOrder, const uint8_t* background, uint8_t* bgr);

// The JPEG scale numerator n (the output is n/8 of the size) that gives at
// least the asked size, or 8 for the full size.
int ReducedScaleEighths(int width, int height, int minWidth, int minHeight);

}  // namespace bitmill
