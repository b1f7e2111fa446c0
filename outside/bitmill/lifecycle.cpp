// Life-cycle exports and the layer's process-wide settings.

#include "outside/bitmill/lifecycle.h"

#include <atomic>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/codecs.h"

namespace bitmill {
namespace {

std::atomic<uint32_t> gBackgroundColor{0x00FFFFFF};
std::atomic<int> gInitializeCount{0};

}  // namespace

void CurrentBackground(uint8_t* bgr) {
    // Loaded once, so the three bytes belong to one colour even if it is changed meanwhile. Red
    // sits in the lowest byte: 0x00FF8000 gives blue 255, green 128, red 0.
    uint32_t color = gBackgroundColor.load();
    bgr[0] = uint8_t(color >> 16);
    bgr[1] = uint8_t(color >> 8);
    bgr[2] = uint8_t(color);
}

}  // namespace bitmill

using namespace bitmill;

extern "C" {

BITMILL_API int QUENBY_CALL BitMillInitialize(int /*mode*/,
                                              const char* /*launchArgument*/,
                                              const char* /*programFolder*/) {
    // A failed preparation leaves the count alone, so it gives BitMillEpilogue nothing to release.
    if (!PrepareCodecs())
        return 0;
    gInitializeCount++;
    return 1;
}

BITMILL_API int QUENBY_CALL BitMillUseSpecialLib(int use) {
    UseSystemCodecs(use != 0);
    return 1;
}

BITMILL_API void QUENBY_CALL BitMillSetBackgroundColor(uint32_t colorRef) {
    gBackgroundColor = colorRef & 0x00FFFFFF;
}

BITMILL_API const char* QUENBY_CALL BitMillFileSpecEnd(void) {
    return DecodableFileSpec();
}

// The exchange reads and clears the count in one step, so of two simultaneous calls only one
// releases the codecs.
BITMILL_API void QUENBY_CALL BitMillEpilogue(void) {
    // Every initialisation is answered by this one release.
    if (gInitializeCount.exchange(0) > 0)
        ReleaseCodecs();
}

}  // extern "C"
