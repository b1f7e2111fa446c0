#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "testsupport/bmp_bytes.h"

// Pictures for the engine tests, built from a few pixels.

inline std::string SolidBmp(int width, int height, Rgb colour) {
    return BmpBytes(width, height, [colour](int, int) { return colour; });
}

// Four coloured quarters with a bright corner mark: not symmetric under turns.
inline std::string QuartersBmp(int width, int height) {
    return BmpBytes(width, height, [width, height](int x, int y) {
        bool right = x >= width / 2, bottom = y >= height / 2;
        if (x < width / 8 && y < height / 8)
            return Rgb{255, 255, 255};
        if (!right && !bottom)
            return Rgb{200, 30, 30};
        if (right && !bottom)
            return Rgb{30, 200, 30};
        if (!right && bottom)
            return Rgb{30, 30, 200};
        return Rgb{20, 20, 20};
    });
}

// The same picture turned by 90 degrees clockwise.
inline std::string QuartersBmpTurned(int width, int height) {
    // Pixel (x, y) of the turned picture (height x width) comes from
    // (y, height - 1 - x) of the original.
    return BmpBytes(height, width, [width, height](int x, int y) {
        int ox = y, oy = height - 1 - x;
        bool right = ox >= width / 2, bottom = oy >= height / 2;
        if (ox < width / 8 && oy < height / 8)
            return Rgb{255, 255, 255};
        if (!right && !bottom)
            return Rgb{200, 30, 30};
        if (right && !bottom)
            return Rgb{30, 200, 30};
        if (!right && bottom)
            return Rgb{30, 30, 200};
        return Rgb{20, 20, 20};
    });
}
