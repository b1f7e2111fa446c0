/*
 * Turns bitmap blocks and PPM files into top-down RGB pictures and measures how far two such
 * pictures differ. Blocks are read as a 40-byte header, a table of 4-byte colours and rows stored
 * bottom up, each padded to a multiple of four bytes. SetPixel writes to that same layout, so what
 * it draws can be read back through PictureOfBlock.
 */
#include "outside/bitmill/tests/test_pictures.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "testsupport/test_support.h"

namespace {

// Goes through memcpy so that the address need not be aligned for the type; the bytes are taken in
// the machine's own order.
int32_t Read32(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

uint16_t Read16(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

// Rounds a row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3
// words or 12 bytes.
size_t Stride(int width, int bits) {
    return size_t(((width * bits + 31) / 32) * 4);
}

}  // namespace

std::string FixturePath(const std::string& name) {
    return SourcePath("outside/bitmill/tests/" + name);
}

bool ReadPpm(const std::string& path, RgbPicture* picture) {
    std::string bytes = ReadFileBytes(path);
    int width = 0, height = 0, maximum = 0, consumed = 0;
    // The %n is not counted in sscanf's result, so three means that all the numbers were read.
    if (sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 || maximum != 255)
        return false;
    // A single whitespace byte stands between the maximum and the pixels.
    size_t start = size_t(consumed) + 1;
    size_t size = size_t(width) * size_t(height) * 3;
    if (bytes.size() < start + size)
        return false;
    picture->width = width;
    picture->height = height;
    picture->rgb.assign(bytes.begin() + long(start), bytes.begin() + long(start + size));
    return true;
}

RgbPicture PictureOfBlock(const void* block) {
    RgbPicture picture;
    const uint8_t* header = static_cast<const uint8_t*>(block);
    int width = Read32(header + 4), height = Read32(header + 8), bits = Read16(header + 14);
    int colors = RasGetColorCntFromBMIF(block);
    const uint8_t* table = header + 40;
    const uint8_t* pixels = table + colors * 4;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + Stride(width, bits) * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint8_t* out = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            const uint8_t* bgr;
            if (bits >= 24) {
                bgr = row + x * (bits / 8);
            } else {
                // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 reads byte 1
                // shifted right by 5.
                int index = bits == 8   ? row[x]
                            : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                        : (row[x / 8] >> (7 - x % 8)) & 1;
                bgr = table + index * 4;
            }
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    return picture;
}

void* NewBgrBlock(int width, int height) {
    return RasCreateSameParamBMIF(nullptr, 0, width, height, 24);
}

void SetPixel(void* block, int x, int y, uint32_t rgb) {
    uint8_t* header = static_cast<uint8_t*>(block);
    int width = Read32(header + 4), height = Read32(header + 8);
    // The pixels follow the header directly, which holds for 24-bit blocks without a colour table.
    uint8_t* p = header + 40 + Stride(width, 24) * size_t(height - 1 - y) + x * 3;
    p[0] = uint8_t(rgb);
    p[1] = uint8_t(rgb >> 8);
    p[2] = uint8_t(rgb >> 16);
}

Difference Compare(const RgbPicture& a, const RgbPicture& b) {
    Difference d;
    d.sameSize = a.width == b.width && a.height == b.height && a.rgb.size() == b.rgb.size();
    // Two empty pictures of one size count as equal, and returning here keeps the mean from
    // dividing by zero.
    if (!d.sameSize || a.rgb.empty())
        return d;
    double total = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        int diff = abs(int(a.rgb[i]) - int(b.rgb[i]));
        total += diff;
        if (diff > d.largest)
            d.largest = diff;
    }
    d.mean = total / double(a.rgb.size());
    return d;
}

uint32_t ColorAt(const RgbPicture& picture, int x, int y) {
    const uint8_t* p = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
