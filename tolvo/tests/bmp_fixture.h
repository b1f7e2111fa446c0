#pragma once

#include <stdint.h>

#include <string>

// The bytes of a 24-bit BMP file of width x height with a colour gradient.
inline std::string MakeBmpFile(int width, int height) {
    int stride = (width * 3 + 3) / 4 * 4;
    uint32_t pixelBytes = static_cast<uint32_t>(stride) * height;
    std::string file(54 + pixelBytes, '\0');
    auto put = [&file](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            file[at + i] = static_cast<char>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, 54 + pixelBytes, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixelBytes, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t at = 54 + static_cast<size_t>(y) * stride + x * 3;
            file[at] = static_cast<char>(x * 255 / width);
            file[at + 1] = static_cast<char>(y * 255 / height);
            file[at + 2] = static_cast<char>(128);
        }
    }
    return file;
}
