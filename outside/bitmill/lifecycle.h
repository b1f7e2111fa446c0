#pragma once

#include <stdint.h>

namespace bitmill {

// The background colour transparent pixels are composed over: blue, green, red.
void CurrentBackground(uint8_t* bgr);

}  // namespace bitmill
