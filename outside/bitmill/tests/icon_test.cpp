// Icons are the one format of the layer that only the system's codecs read
// (the Windows Imaging Component on Windows); natively they are no picture.

#include <stdint.h>

#include <string>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

std::string Little32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char((v >> (8 * i)) & 255);
    return s;
}

std::string Little16(uint32_t v) {
    return std::string{char(v & 255), char((v >> 8) & 255)};
}

// An icon file of one image: its directory, then the image's bytes.
std::string IconOf(int side, const std::string& image) {
    std::string file = Little16(0) + Little16(1) + Little16(1);
    file += char(side >= 256 ? 0 : side);
    file += char(side >= 256 ? 0 : side);
    file += std::string("\0\0", 2) + Little16(1) + Little16(32) + Little32(uint32_t(image.size())) + Little32(22);
    return file + image;
}

// A 16 x 16 icon of 32-bit pixels: the top half red, the bottom half blue,
// opaque.
std::string BitmapIcon() {
    std::string image = Little32(40) + Little32(16) + Little32(32) + Little16(1) + Little16(32) + Little32(0) +
                        Little32(16 * 16 * 4 + 16 * 4) + Little32(0) + Little32(0) + Little32(0) + Little32(0);
    for (int row = 0; row < 16; ++row)  // bottom row first
        for (int x = 0; x < 16; ++x)
            image += row < 8 ? std::string("\xFF\x00\x00\xFF", 4) : std::string("\x00\x00\xFF\xFF", 4);
    return image + std::string(16 * 4, '\0');  // the mask: every pixel shown
}

// The PNG fixture with its header claiming side x side.
std::string PngClaiming(int side) {
    std::string png = ReadFileBytes(FixturePath("fixtures/png-rgba.png"));
    for (int i = 0; i < 4; ++i) {
        png[size_t(16 + i)] = char((uint32_t(side) >> (24 - 8 * i)) & 255);
        png[size_t(20 + i)] = char((uint32_t(side) >> (24 - 8 * i)) & 255);
    }
    return png;
}

struct Loaded {
    int type = -1;
    RgbPicture picture;
};

Loaded Load(const std::string& path) {
    Loaded loaded;
    void* block = RasFileLoadFirstData(path.c_str(), nullptr, &loaded.type, nullptr, nullptr);
    EXPECT_NE(block, nullptr);
    if (block) {
        loaded.picture = PictureOfBlock(block);
        RasFree(block);
    }
    return loaded;
}

TEST(Icon, DecodesThroughTheSystemsCodecsOnly) {
    TempDir dir;
    std::string bitmap = dir.Child("bitmap.ico"), png = dir.Child("png.ico");
    ASSERT_TRUE(WriteFileBytes(bitmap, IconOf(16, BitmapIcon())));
    ASSERT_TRUE(WriteFileBytes(png, IconOf(40, ReadFileBytes(FixturePath("fixtures/png-rgba.png")))));
    Loaded fromBitmap = Load(bitmap), fromPng = Load(png);
#ifdef _WIN32
    EXPECT_EQ(fromBitmap.type, BITMILL_TYPE_ICO);
    ASSERT_EQ(fromBitmap.picture.width, 16);
    EXPECT_EQ(ColorAt(fromBitmap.picture, 8, 2), 0xFF0000u);
    EXPECT_EQ(ColorAt(fromBitmap.picture, 8, 13), 0x0000FFu);
    EXPECT_EQ(fromPng.type, BITMILL_TYPE_ICO);
    ASSERT_EQ(fromPng.picture.width, 40);
    EXPECT_EQ(ColorAt(fromPng.picture, 5, 3), 0xE02020u);
    // Without the system's codecs an icon is no picture.
    BitMillUseSpecialLib(0);
    EXPECT_EQ(Load(bitmap).type, 0);
    BitMillUseSpecialLib(1);
#else
    EXPECT_EQ(fromBitmap.type, 0);
    EXPECT_EQ(fromPng.type, 0);
#endif
}

TEST(Icon, AnIconClaimingAHugePngIsRefused) {
    TempDir dir;
    std::string path = dir.Child("huge.ico");
    ASSERT_TRUE(WriteFileBytes(path, IconOf(256, PngClaiming(16384))));
    Loaded loaded = Load(path);
    EXPECT_EQ(loaded.type, 0);
    EXPECT_EQ(loaded.picture.width, 32);
}

}  // namespace
