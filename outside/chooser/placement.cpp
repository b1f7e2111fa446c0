#include "outside/chooser/placement.h"

#include <stdint.h>

namespace {

// One direction: a span of the given length starting at start, kept within
// [low, high). The stored values are unchecked numbers, so the sums are
// taken in 64 bits.
void FitSpan(int64_t start, int64_t length, int low, int high, int* outStart, int* outEnd) {
    int64_t room = static_cast<int64_t>(high) - low;
    if (length > room) {
        length = room;
    }
    if (start + length > high) {
        start = high - length;
    }
    if (start < low) {
        start = low;
    }
    *outStart = static_cast<int>(start);
    *outEnd = static_cast<int>(start + length);
}

}  // namespace

ChooserRect
PlaceRectInArea(int x, int y, int width, int height, int minimumWidth, int minimumHeight, ChooserRect area) {
    if (width < minimumWidth) {
        width = minimumWidth;
    }
    if (height < minimumHeight) {
        height = minimumHeight;
    }
    ChooserRect placed;
    FitSpan(x, width, area.left, area.right, &placed.left, &placed.right);
    FitSpan(y, height, area.top, area.bottom, &placed.top, &placed.bottom);
    return placed;
}
