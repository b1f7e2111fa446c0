#include <string.h>

#include <chrono>

#include "outside/bitmill/bmif.h"
#include "outside/bitmill/decode.h"

namespace bitmill {

namespace {

// Callbacks pump message queues; more often than this would only slow the
// decode, and a stop is still seen well within 50 ms.
constexpr int64_t kPollIntervalMs = 10;

// Failing allocations above this size mean the picture is too large for the
// process rather than that memory ran out.
constexpr uint64_t kLargePictureBytes = 16u << 20;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool Poller::GoOn() {
    if (stopped_)
        return false;
    if (!proc_)
        return true;
    int64_t now = NowMs();
    if (lastCallMs_ >= 0 && now - lastCallMs_ < kPollIntervalMs)
        return true;
    lastCallMs_ = now;
    if (!proc_())
        stopped_ = true;
    return !stopped_;
}

DecodeStatus NewPictureBlock(int64_t width,
                             int64_t height,
                             int bitCount,
                             int colorCount,
                             void** block,
                             uint64_t decoderBytes) {
    *block = nullptr;
    if (!SizeWithinLimits(width, height, bitCount) || decoderBytes > kDecodeBudgetBytes ||
        uint64_t(RowStride(width, bitCount)) * uint64_t(height) + sizeof(BmifHeader) + uint64_t(colorCount) * 4 >
            kDecodeBudgetBytes - decoderBytes)
        return DecodeStatus::kRefused;
    // The pixels are not cleared: every decoder writes all its rows, and
    // clearing a large picture up front would keep the polled callback
    // waiting. The loader clears the row padding afterwards.
    *block = NewBlock(int(width), int(height), bitCount, colorCount, false);
    if (*block) {
        memset(ColorTableOf(*block), 0, size_t(ColorCountOf(HeaderOf(*block))) * 4);
        return DecodeStatus::kOk;
    }
    uint64_t bytes = uint64_t(RowStride(width, bitCount)) * uint64_t(height);
    return bytes > kLargePictureBytes ? DecodeStatus::kRefused : DecodeStatus::kNoMemory;
}

bool ComposeRow(const uint8_t* source, int width, bool rgbaOrder, const uint8_t* background, uint8_t* bgr) {
    bool transparent = false;
    int red = rgbaOrder ? 0 : 2, blue = rgbaOrder ? 2 : 0;
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = source + x * 4;
        uint32_t a = p[3];
        uint8_t* out = bgr + x * 3;
        if (a == 255) {
            out[0] = p[blue];
            out[1] = p[1];
            out[2] = p[red];
            continue;
        }
        transparent = true;
        uint32_t rest = 255 - a;
        out[0] = uint8_t((p[blue] * a + background[0] * rest + 127) / 255);
        out[1] = uint8_t((p[1] * a + background[1] * rest + 127) / 255);
        out[2] = uint8_t((p[red] * a + background[2] * rest + 127) / 255);
    }
    return transparent;
}

bool DecodeWorkWithinBudget(uint64_t pixels, size_t fileSize) {
    return pixels <= kFreeDecodePixels || pixels / kDecodePixelsPerFileByte <= uint64_t(fileSize);
}

void ScaledDecodeMinimum(const DecodeOptions& options, int* minWidth, int* minHeight) {
    *minWidth = *minHeight = 0;
    if (options.reduceWidth <= 0 || options.reduceHeight <= 0)
        return;
    int margin = options.exactReduce ? kScaledDecodeMargin : 1;
    *minWidth = options.reduceWidth > (1 << 24) ? (1 << 24) : options.reduceWidth * margin;
    *minHeight = options.reduceHeight > (1 << 24) ? (1 << 24) : options.reduceHeight * margin;
}

int ReducedScaleEighths(int width, int height, const DecodeOptions& options) {
    int minWidth, minHeight;
    ScaledDecodeMinimum(options, &minWidth, &minHeight);
    if (minWidth <= 0 || minHeight <= 0)
        return 8;
    int needWidth = minWidth < width ? minWidth : width;
    int needHeight = minHeight < height ? minHeight : height;
    // Only 1/8, 1/4 and 1/2 have fast inverse transforms.
    for (int n = 1; n < 8; n *= 2) {
        // Scaled sizes round up, as the JPEG decoder computes them.
        int64_t w = (int64_t(width) * n + 7) / 8, h = (int64_t(height) * n + 7) / 8;
        if (w >= needWidth && h >= needHeight)
            return n;
    }
    return 8;
}

}  // namespace bitmill
