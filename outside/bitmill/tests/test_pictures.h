#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Pictures for the bitmill tests: blocks built from a few pixels, fixtures
// and the references a second decoder made of them.

// A picture as red, green, blue triples, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// A fixture's path ("fixtures/png-rgba.png" under this folder).
std::string FixturePath(const std::string& name);

// Reads a binary PPM (P6, maximum 255); false when it is not one.
bool ReadPpm(const std::string& path, RgbPicture* picture);

// The pixels of any block the layer reads (1 to 32 bits), top row first.
RgbPicture PictureOfBlock(const void* block);

// A 24-bit block made from a function of (x, y) giving 0xRRGGBB.
template <typename ColorAt>
void* MakeBlock(int width, int height, ColorAt colorAt);
void* NewBgrBlock(int width, int height);
void SetPixel(void* block, int x, int y, uint32_t rgb);

// Largest and mean absolute channel difference of two equally sized pictures.
struct Difference {
    bool sameSize = false;
    int largest = 0;
    double mean = 0;
};
Difference Compare(const RgbPicture& a, const RgbPicture& b);

// The 0xRRGGBB colour at (x, y).
uint32_t ColorAt(const RgbPicture& picture, int x, int y);

template <typename ColorAt>
void* MakeBlock(int width, int height, ColorAt colorAt) {
    void* block = NewBgrBlock(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(block, x, y, colorAt(x, y));
    return block;
}
