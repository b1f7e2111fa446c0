#include "quenby/commands/tool_looks.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgb kFace = {191, 191, 191};

uint32_t Colour(Rgb c) {
    return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16);
}

unsigned char* PixelAt(void* block, int x, int y) {
    int w = BmifWidth(block), h = BmifHeight(block);
    return static_cast<unsigned char*>(block) + 40 + (h - 1 - y) * BmifRowStride(w, 24) + x * 3;
}

Rgb At(void* block, int x, int y) {
    unsigned char* p = PixelAt(block, x, y);
    return Rgb{p[2], p[1], p[0]};
}

void Put(void* block, int x, int y, Rgb c) {
    unsigned char* p = PixelAt(block, x, y);
    p[0] = static_cast<unsigned char>(c.b);
    p[1] = static_cast<unsigned char>(c.g);
    p[2] = static_cast<unsigned char>(c.r);
}

// A 24-bit picture of w x h, painted pixel by pixel from the top-left.
void* Picture(int w, int h, const std::function<Rgb(int, int)>& paint) {
    void* block = RasCreateSameParamBMIF(nullptr, 0, w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(block, x, y, paint(x, y));
    return block;
}

// Face grey with a distinct colour at every pixel of the inner area.
Rgb Motif(int x, int y) {
    return Rgb{(x * 10) % 256, (y * 10) % 256, 40};
}

class ToolLooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        normal_ =
            Picture(8, 6, [](int x, int y) { return (x >= 2 && x <= 5 && y >= 2 && y <= 3) ? Motif(x, y) : kFace; });
    }
    void TearDown() override { RasFree(normal_); }
    void* normal_ = nullptr;
};

TEST_F(ToolLooksTest, HotLookIsTheNormalOneRaised) {
    void* hot = DeriveHotLook(normal_);
    ASSERT_NE(nullptr, hot);
    ASSERT_NE(normal_, hot);
    const Rgb light = {223, 223, 223}, dark = {127, 127, 127};
    EXPECT_EQ(light, At(hot, 0, 0));
    EXPECT_EQ(dark, At(hot, 7, 0));  // the right column is painted last
    EXPECT_EQ(light, At(hot, 0, 5));
    EXPECT_EQ(dark, At(hot, 7, 5));
    EXPECT_EQ(light, At(hot, 4, 0));
    EXPECT_EQ(dark, At(hot, 4, 5));
    EXPECT_EQ(light, At(hot, 0, 3));
    EXPECT_EQ(dark, At(hot, 7, 3));
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(At(normal_, x, y), At(hot, x, y)) << x << "," << y;
    RasFree(hot);
}

TEST_F(ToolLooksTest, PressedLookMovesTheContentDownRightAndSinks) {
    void* pressed = DerivePressedLook(normal_);
    ASSERT_NE(nullptr, pressed);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(At(normal_, x - 1, y - 1), At(pressed, x, y)) << x << "," << y;
    EXPECT_EQ(Motif(2, 2), At(pressed, 3, 3));
    EXPECT_EQ((Rgb{127, 127, 127}), At(pressed, 0, 0));
    EXPECT_EQ((Rgb{223, 223, 223}), At(pressed, 7, 5));
    EXPECT_EQ((Rgb{223, 223, 223}), At(pressed, 3, 5));
    EXPECT_EQ((Rgb{127, 127, 127}), At(pressed, 3, 0));
    RasFree(pressed);
}

TEST_F(ToolLooksTest, DisabledLookFadesTowardsTheShadowAndLightsLowerEdges) {
    void* picture = Picture(4, 3, [](int x, int y) {
        if (y == 0 && x == 0)
            return Rgb{255, 0, 10};
        if (y == 0 && x == 1)
            return Rgb{20, 40, 60};
        return kFace;
    });
    const Rgb shadow = {130, 130, 100}, highlight = {250, 240, 230};
    void* disabled = DeriveDisabledLook(picture, Colour(shadow), Colour(highlight));
    ASSERT_NE(nullptr, disabled);
    // (0, 0): s + (c - s) / 8, truncated toward zero: 130 + 125 / 8 = 145,
    // 130 - 130 / 8 = 114 (not 113), 100 - 90 / 8 = 89. Its lower-right
    // neighbour (1, 1) is face grey, so it is lit instead.
    EXPECT_EQ(highlight, At(disabled, 0, 0));
    // (1, 0) has the face-grey (2, 1) at its lower right: lit as well.
    EXPECT_EQ(highlight, At(disabled, 1, 0));
    EXPECT_EQ(kFace, At(disabled, 2, 0));
    RasFree(disabled);
    RasFree(picture);

    // A pixel whose lower-right neighbour is not face grey keeps the fade.
    picture = Picture(3, 3, [](int x, int y) { return x == y ? Rgb{255, 0, 10} : kFace; });
    disabled = DeriveDisabledLook(picture, Colour(shadow), Colour(highlight));
    EXPECT_EQ((Rgb{145, 114, 89}), At(disabled, 0, 0));
    EXPECT_EQ((Rgb{145, 114, 89}), At(disabled, 1, 1));
    // The last row and column are never lit.
    EXPECT_EQ((Rgb{145, 114, 89}), At(disabled, 2, 2));
    EXPECT_EQ(kFace, At(disabled, 1, 0));
    RasFree(disabled);
    RasFree(picture);
}

TEST_F(ToolLooksTest, PlaceholderGreysBecomeTheSystemColours) {
    const struct {
        Rgb picture, drawn;
    } cases[] = {
        {{223, 223, 223}, {255, 250, 245}},  // highlight
        {{127, 127, 127}, {100, 101, 102}},  // shadow, also inside the artwork
        {{191, 191, 191}, {212, 208, 200}},  // face grey
        {{190, 192, 191}, {212, 208, 200}},  // face grey
        {{189, 191, 191}, {189, 191, 191}},  // not face grey
        {{191, 193, 191}, {191, 193, 191}}, {{127, 127, 128}, {127, 127, 128}}, {{0, 0, 0}, {0, 0, 0}},
    };
    const int count = sizeof(cases) / sizeof(cases[0]);
    void* picture = Picture(count, 1, [&](int x, int) { return cases[x].picture; });
    MapPlaceholderGreys(picture, Colour({255, 250, 245}), Colour({100, 101, 102}), Colour({212, 208, 200}));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].drawn, At(picture, i, 0)) << i;
    RasFree(picture);
}

TEST_F(ToolLooksTest, MaskAndImageMakeTheFaceColourTransparent) {
    const Rgb face = {200, 180, 160};  // channels differ, so the byte order shows
    const Rgb swapped = {160, 180, 200};
    void* mask = Picture(3, 1, [&](int x, int) { return x == 0 ? face : (x == 1 ? swapped : Rgb{1, 2, 3}); });
    void* image = Picture(3, 1, [&](int x, int) { return x == 0 ? face : (x == 1 ? swapped : Rgb{1, 2, 3}); });
    MakeTransparencyMask(mask, Colour(face));
    BlackenFaceColour(image, Colour(face));
    EXPECT_EQ((Rgb{255, 255, 255}), At(mask, 0, 0));
    EXPECT_EQ((Rgb{0, 0, 0}), At(mask, 1, 0));
    EXPECT_EQ((Rgb{0, 0, 0}), At(mask, 2, 0));
    EXPECT_EQ((Rgb{0, 0, 0}), At(image, 0, 0));
    EXPECT_EQ(swapped, At(image, 1, 0));
    EXPECT_EQ((Rgb{1, 2, 3}), At(image, 2, 0));
    RasFree(mask);
    RasFree(image);
}

TEST_F(ToolLooksTest, PalettePicturesAreCopiedAsTwentyFourBit) {
    const unsigned char palette[8] = {191, 191, 191, 0, 0, 0, 255, 0};  // grey, red
    void* block = RasCreateSameParamBMIF(palette, 2, 8, 2, 1);
    ASSERT_NE(nullptr, block);
    // The top row red (index 1), the bottom row grey.
    unsigned char* pixels = static_cast<unsigned char*>(block) + 40 + 8;
    pixels[4] = 0xFF;  // rows are 4 bytes; the second stored row is the top one
    void* copy = CopyAsTwentyFourBit(block);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(24, BmifBitCount(copy));
    EXPECT_EQ((Rgb{255, 0, 0}), At(copy, 3, 0));
    EXPECT_EQ(kFace, At(copy, 3, 1));
    RasFree(copy);
    RasFree(block);
    // A 24-bit picture gets a private copy.
    void* again = CopyAsTwentyFourBit(normal_);
    EXPECT_NE(normal_, again);
    EXPECT_EQ(At(normal_, 3, 2), At(again, 3, 2));
    RasFree(again);
}

}  // namespace
