#pragma once

#include <stdint.h>

#include <string>

#include "testsupport/bmp_bytes.h"

// The bytes of a 24-bit BMP file of width x height with a colour gradient.
inline std::string MakeBmpFile(int width, int height) {
    return BmpBytes(width, height, [width, height](int x, int y) {
        return Rgb{128, static_cast<uint8_t>((height - 1 - y) * 255 / height), static_cast<uint8_t>(x * 255 / width)};
    });
}
