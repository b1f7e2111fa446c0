#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Pictures for the engine tests, built from a few pixels.

struct Rgb {
    uint8_t red, green, blue;
};

// A picture of width x height whose pixel (x, y), y counted from the top,
// is pixel(x, y).
template <typename PixelAt>
std::string BmpBytes(int width, int height, PixelAt pixel) {
    int stride = (width * 3 + 3) / 4 * 4;
    uint32_t imageBytes = static_cast<uint32_t>(stride * height);
    std::string bytes(54 + imageBytes, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y) {
        size_t row = 54 + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            Rgb c = pixel(x, y);
            bytes[row + 3 * x] = static_cast<char>(c.blue);
            bytes[row + 3 * x + 1] = static_cast<char>(c.green);
            bytes[row + 3 * x + 2] = static_cast<char>(c.red);
        }
    }
    return bytes;
}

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
