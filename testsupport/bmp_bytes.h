#pragma once

#include <stdint.h>

#include <string>

// The bytes of 24-bit BMP files built from a few pixels, for tests that need
// a picture on disk.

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
