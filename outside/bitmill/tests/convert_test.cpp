/*
 * Tests resizing, colour reduction, depth conversion and block creation on small generated
 * pictures whose right answer can be worked out by hand. A test makes its source with MakeBlock or
 * a create call, passes it to a Ras function and checks the result. Colours are read through
 * PictureOfBlock and Compare; the header, colour table and pixel indices are read at their byte
 * offsets, which fixes the memory layout too. A conversion may answer its input block instead of a
 * new one, so the tests check pointers as well as contents and free a shared block only once.
 */
#include <stdint.h>
#include <string.h>

#include <set>
#include <vector>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"

namespace {

// The size and depth sit at bytes 4, 8 and 14 of the 40-byte header, as in a Windows bitmap
// header. memcpy reads them without asking for alignment.
int WidthOf(const void* block) {
    int32_t v;
    memcpy(&v, static_cast<const uint8_t*>(block) + 4, 4);
    return v;
}
int HeightOf(const void* block) {
    int32_t v;
    memcpy(&v, static_cast<const uint8_t*>(block) + 8, 4);
    return v;
}
int BitsOf(const void* block) {
    uint16_t v;
    memcpy(&v, static_cast<const uint8_t*>(block) + 14, 2);
    return v;
}

TEST(Resize, TwoColourPictureReducesTo32x32ByAreaAveraging) {
    // Left half black, right half white, 128 x 96: every target pixel lies
    // wholly in one half, so the reduction keeps both colours exactly.
    void* block = MakeBlock(128, 96, [](int x, int) { return x < 64 ? 0x000000u : 0xFFFFFFu; });
    void* reduced = RasConvOneDataMagSize(block, 32, 32, 2, 0);
    ASSERT_NE(reduced, nullptr);
    // A new block is expected, since both pointers are freed at the end.
    ASSERT_NE(reduced, block);
    EXPECT_EQ(WidthOf(reduced), 32);
    EXPECT_EQ(HeightOf(reduced), 32);
    EXPECT_EQ(BitsOf(reduced), 24);
    RgbPicture picture = PictureOfBlock(reduced);
    // Each target pixel covers 4 x 3 source pixels: column 15 takes source columns 60 to 63 and
    // column 16 takes 64 to 67, so the edge at 64 falls between them.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(ColorAt(picture, x, y), x < 16 ? 0u : 0xFFFFFFu) << x << "," << y;
    RasFree(reduced);
    RasFree(block);
}

TEST(Resize, AreaAveragingGivesTheMeanOfTheCoveredArea) {
    // A 3 x 1 picture to 2 x 1: each target covers one and a half source
    // pixels, weighted 2:1.
    const uint32_t colors[3] = {0x000000, 0x909090, 0xFFFFFF};
    // The values are chosen so that both sums divide by 3 exactly, 144 / 3 = 48 and 654 / 3 = 218;
    // the test therefore does not depend on how a fraction is rounded.
    void* block = MakeBlock(3, 1, [&](int x, int) { return colors[x]; });
    void* reduced = RasConvOneDataMagSize(block, 2, 1, 2, 0);
    ASSERT_NE(reduced, nullptr);
    RgbPicture picture = PictureOfBlock(reduced);
    EXPECT_EQ(ColorAt(picture, 0, 0), 0x303030u);  // (2*0 + 1*0x90) / 3
    EXPECT_EQ(ColorAt(picture, 1, 0), 0xDADADAu);  // (1*0x90 + 2*0xFF) / 3
    RasFree(reduced);
    RasFree(block);
}

TEST(Resize, FastModeTakesSourcePixels) {
    // Red and green are multiples of 4 that name the source position. Averaging columns 0 to 3
    // would give red 6, which no source pixel has, so a blended result fails the lookup below.
    // Which source pixel is taken is left open.
    void* block = MakeBlock(64, 64, [](int x, int y) { return uint32_t((x * 4) << 16 | (y * 4) << 8); });
    void* reduced = RasConvOneDataMagSize(block, 16, 16, 0, 0);
    ASSERT_NE(reduced, nullptr);
    RgbPicture picture = PictureOfBlock(reduced);
    std::set<uint32_t> sourceColors;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            sourceColors.insert(uint32_t((x * 4) << 16 | (y * 4) << 8));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(sourceColors.count(ColorAt(picture, x, y)));
    RasFree(reduced);
    RasFree(block);
}

TEST(Resize, EnlargingAndOddSizesWork) {
    void* block = MakeBlock(3, 2, [](int x, int y) { return uint32_t(x * 100 + y); });
    // Both modes must accept a picture that grows by uneven factors, 7/3 across and 5/2 down. Only
    // the sizes are checked here, not the colours.
    for (int mode : {0, 2}) {
        void* larger = RasConvOneDataMagSize(block, 7, 5, mode, 0);
        ASSERT_NE(larger, nullptr);
        EXPECT_EQ(WidthOf(larger), 7);
        EXPECT_EQ(HeightOf(larger), 5);
        RasFree(larger);
    }
    RasFree(block);
}

TEST(Resize, SameSizeAnswersTheInputBlock) {
    void* block = MakeBlock(32, 32, [](int, int) { return 0x123456u; });
    // The answer is the very same pointer, so a caller must compare it with the input before
    // freeing both.
    EXPECT_EQ(RasConvOneDataMagSize(block, 32, 32, 2, 0), block);
    RasFree(block);
}

TEST(Resize, BadArgumentsAnswerNull) {
    void* block = MakeBlock(4, 4, [](int, int) { return 0u; });
    EXPECT_EQ(RasConvOneDataMagSize(block, 0, 32, 2, 0), nullptr);
    EXPECT_EQ(RasConvOneDataMagSize(block, 32, -1, 2, 0), nullptr);
    EXPECT_EQ(RasConvOneDataMagSize(nullptr, 32, 32, 2, 0), nullptr);
    // Each side fits in an int, but the product is 2^40 pixels, beyond 32 bits, so the size has to
    // be refused and not wrapped to a small one.
    EXPECT_EQ(RasConvOneDataMagSize(block, 1 << 20, 1 << 20, 2, 0), nullptr);
    RasFree(block);
}

TEST(Resize, WithAlphaResizesBoth) {
    void* block = MakeBlock(8, 8, [](int, int) { return 0xFF0000u; });
    void* out = nullptr;
    void* alpha = nullptr;
    // Without an alpha block the call still succeeds, and the alpha result is null.
    ASSERT_EQ(RasConvOneDataMagSizeWithAlpha(&out, &alpha, block, nullptr, 4, 4, 2, 0), 1);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(alpha, nullptr);
    EXPECT_EQ(WidthOf(out), 4);
    // An alpha block: a grey 8-bit block of the same size.
    void* grey = RasConvOneDataBitPerPixel(block, 0, 0, 8);
    void* outAlpha = nullptr;
    void* out2 = nullptr;
    // The alpha result keeps 8 bits a pixel, unlike the picture, which a resize turns into 24
    // bits.
    ASSERT_EQ(RasConvOneDataMagSizeWithAlpha(&out2, &outAlpha, block, grey, 2, 2, 0, 0), 1);
    ASSERT_NE(outAlpha, nullptr);
    EXPECT_EQ(WidthOf(outAlpha), 2);
    EXPECT_EQ(BitsOf(outAlpha), 8);
    // Unchanged size: both inputs come back as they are.
    void* same = nullptr;
    void* sameAlpha = nullptr;
    ASSERT_EQ(RasConvOneDataMagSizeWithAlpha(&same, &sameAlpha, block, grey, 8, 8, 2, 0), 1);
    EXPECT_EQ(same, block);
    EXPECT_EQ(sameAlpha, grey);
    // same and sameAlpha are left out because they point to block and grey, which are already in
    // the list.
    for (void* p : {out, out2, outAlpha, grey, block})
        RasFree(p);
}

// 40 distinct colours spread over the cube.
uint32_t FortyColours(int x, int y) {
    // The factors are odd, so each channel differs for all 40 values of i even after the remainder
    // by 256. For i = 7 the channels are 3, 125 and 33, the colour 0x037D21.
    int i = (y * 32 + x) % 40;
    return uint32_t(((i * 37) % 256) << 16 | ((i * 91) % 256) << 8 | ((i * 151) % 256));
}

TEST(Quantise, FortyColoursGiveAtMost32Entries) {
    void* block = MakeBlock(32, 32, FortyColours);
    // 5 bits asks for at most 32 colours, yet the result is stored with 8 bits a pixel, as checked
    // below.
    void* quantised = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(quantised, nullptr);
    ASSERT_NE(quantised, block);
    int colors = RasGetColorCntFromBMIF(quantised);
    EXPECT_GE(colors, 16);
    EXPECT_LE(colors, 32);
    EXPECT_EQ(BitsOf(quantised), 8);
    // One byte per pixel, 32 bytes a row, every index inside the table.
    const uint8_t* pixels = static_cast<const uint8_t*>(quantised) + 40 + colors * 4;
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_LT(pixels[i], colors);
    EXPECT_EQ(RasGetBMIFSize(quantised), size_t(40 + colors * 4 + 32 * 32));
    // Each pixel is near its original colour.
    Difference d = Compare(PictureOfBlock(quantised), PictureOfBlock(block));
    EXPECT_LT(d.mean, 12.0);
    RasFree(quantised);
    RasFree(block);
}

TEST(Quantise, IsDeterministic) {
    void* block = MakeBlock(32, 32, [](int x, int y) { return uint32_t((x * 8) << 16 | (y * 8) << 8 | (x ^ y) * 8); });
    void* a = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    void* b = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The sizes must agree before memcmp reads both blocks to that length. Comparing whole blocks
    // covers the header and table as well as the indices.
    ASSERT_EQ(RasGetBMIFSize(a), RasGetBMIFSize(b));
    EXPECT_EQ(memcmp(a, b, RasGetBMIFSize(a)), 0);
    RasFree(a);
    RasFree(b);
    RasFree(block);
}

// FNV-1a of a block's bytes.
uint32_t HashOf(const void* block) {
    const uint8_t* p = static_cast<const uint8_t*>(block);
    // The hash runs over header, table and pixels, including padding if a row has it. The product
    // wraps modulo 2^32, which is well defined for unsigned values.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < RasGetBMIFSize(block); ++i)
        hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

TEST(Quantise, EveryBuildPicksTheSamePalette) {
    // Signatures made by one build must match those of another: the
    // quantiser's result for a fixed picture is pinned, and both the Windows
    // and the native build check it.
    void* block = MakeBlock(32, 32, [](int x, int y) {
        return uint32_t(((x * 7 + y * 3) % 256) << 16 | ((y * 11) % 256) << 8 | ((x * y) % 256));
    });
    void* quantised = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(quantised, nullptr);
    EXPECT_EQ(RasGetColorCntFromBMIF(quantised), 32);
    // On a mismatch the hash actually found is printed in hexadecimal. A change in table order
    // alters it even if the picture looks the same.
    EXPECT_EQ(HashOf(quantised), 0x62133074u) << std::hex << HashOf(quantised);
    RasFree(quantised);
    RasFree(block);
}

// The colour table entries of a palette block as 0xRRGGBB.
std::vector<uint32_t> TableOf(const void* block) {
    // Entries are stored blue, green, red and a fourth byte that is ignored: 50 28 28 00 becomes
    // 0x282850.
    const uint8_t* table = static_cast<const uint8_t*>(block) + 40;
    std::vector<uint32_t> colours;
    for (int i = 0; i < RasGetColorCntFromBMIF(block); ++i)
        colours.push_back(uint32_t(table[i * 4 + 2]) << 16 | uint32_t(table[i * 4 + 1]) << 8 | table[i * 4]);
    return colours;
}

uint32_t Rgb555Of(uint32_t colour) {
    // Keeps the top five bits of each channel. 0x282850 has 5, 5 and 10, which pack to 0x14AA; two
    // colours with equal results lie in the same cell.
    return (colour >> 9 & 0x7C00) | (colour >> 6 & 0x3E0) | (colour >> 3 & 0x1F);
}

TEST(Quantise, ColoursOfOneFiveBitCellBecomeOneEntry) {
    // The top half a smooth shading inside one 5-bit cell (a sky), the bottom
    // half 64 colours of distinct cells: the shading is one entry, and no two
    // entries in use share an RGB555 value.
    void* block = MakeBlock(32, 32, [](int x, int y) {
        // The shading adds 0 to 7 to each channel, so red and green stay within 0x28 to 0x2F and
        // blue within 0x50 to 0x57, and the top five bits never change.
        if (y < 16)
            return uint32_t(0x282850 + ((x + y) % 8) * 0x010101);
        int i = (y - 16) * 32 + x;
        // Each channel moves in steps of 0x40, far more than a cell's width of 8. A sum past 255
        // carries one into the next channel, which leaves that channel's top five bits as they
        // were.
        return uint32_t((i % 4) * 0x400000 + (i / 4 % 4) * 0x4000 + (i / 16 % 4) * 0x40 + 0x808080);
    });
    void* quantised = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(quantised, nullptr);
    std::vector<uint32_t> table = TableOf(quantised);
    ASSERT_EQ(table.size(), 32u);
    const uint8_t* pixels = static_cast<const uint8_t*>(quantised) + 40 + 32 * 4;
    // Rows bottom first: the top half is rows 16 to 31.
    std::set<int> skyIndices, used;
    for (int k = 0; k < 1024; ++k) {
        used.insert(pixels[k]);
        if (k >= 16 * 32)
            skyIndices.insert(pixels[k]);
    }
    ASSERT_EQ(skyIndices.size(), 1u);
    EXPECT_EQ(Rgb555Of(table[*skyIndices.begin()]), Rgb555Of(0x282850u));
    std::set<uint32_t> values;
    // insert reports false for a value already present, so two used entries in one cell fail.
    // Unused entries are not looked at, as they may repeat others.
    for (int index : used)
        EXPECT_TRUE(values.insert(Rgb555Of(table[index])).second) << index;
    RasFree(quantised);
    RasFree(block);
}

TEST(Quantise, TableIsFullWithTheBrightestFirst) {
    // 40 colours in 10 cells: ten entries in use, brightest first, and the
    // other 22 repeating the darkest, so the table's range is that of the
    // colours in use.
    void* block = MakeBlock(32, 32, [](int x, int y) {
        int i = (y * 32 + x) % 40;
        // A channel is 24 * (i % 10) + 16 plus 0 to 3. The first part is a multiple of 8, so the
        // four variants share a cell, and the largest value, 235, does not overflow.
        return uint32_t((i % 10) * 0x181818 + (i / 10) * 0x010101 + 0x101010);
    });
    void* quantised = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(quantised, nullptr);
    std::vector<uint32_t> table = TableOf(quantised);
    ASSERT_EQ(table.size(), 32u);
    auto brightness = [](uint32_t c) { return (c >> 16 & 255) + (c >> 8 & 255) + (c & 255); };
    // Strictly falling brightness also proves that the first ten entries are distinct.
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(brightness(table[i - 1]), brightness(table[i])) << i;
    for (int i = 10; i < 32; ++i)
        EXPECT_EQ(table[i], table[9]) << i;
    const uint8_t* pixels = static_cast<const uint8_t*>(quantised) + 40 + 32 * 4;
    // The repeated entries only fill the table; no pixel may refer to them.
    for (int k = 0; k < 1024; ++k)
        ASSERT_LT(pixels[k], 10) << k;
    RasFree(quantised);
    RasFree(block);
}

TEST(Quantise, FewColoursAreKeptExactly) {
    // A single colour gives one entry; three colours give exactly those three.
    void* one = MakeBlock(32, 32, [](int, int) { return 0x000000u; });
    void* q1 = RasConvOneDataBitPerPixel(one, 0, 0, 5);
    ASSERT_NE(q1, nullptr);
    // Here the table holds just the colours present and is not filled up to 32 as for larger sets.
    EXPECT_EQ(RasGetColorCntFromBMIF(q1), 1);
    const uint32_t three[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    void* block = MakeBlock(32, 32, [&](int x, int) { return three[x % 3]; });
    void* q3 = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(q3, nullptr);
    EXPECT_EQ(RasGetColorCntFromBMIF(q3), 3);
    Difference d = Compare(PictureOfBlock(q3), PictureOfBlock(block));
    EXPECT_EQ(d.largest, 0);
    // A palette picture that already meets the request comes back as it is.
    EXPECT_EQ(RasConvOneDataBitPerPixel(q3, 0, 0, 5), q3);
    for (void* p : {q1, q3, one, block})
        RasFree(p);
}

TEST(Quantise, LargePictureWithManyColours) {
    void* block =
        MakeBlock(300, 200, [](int x, int y) { return uint32_t((x % 256) << 16 | (y % 256) << 8 | ((x + y) % 256)); });
    void* q = RasConvOneDataBitPerPixel(block, 0, 0, 5);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(RasGetColorCntFromBMIF(q), 32);
    Difference d = Compare(PictureOfBlock(q), PictureOfBlock(block));
    EXPECT_LT(d.mean, 20.0);
    RasFree(q);
    RasFree(block);
}

TEST(Convert, PaletteTo24BitAndOtherDepths) {
    // Two colours fit even a 1-bit table, so the way to a palette and back must lose nothing. The
    // width of 9 leaves unused bits or padding bytes in the rows of each depth.
    void* block = MakeBlock(9, 5, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0x000000u; });
    for (int bits : {1, 4, 8}) {
        void* palette = RasConvOneDataBitPerPixel(block, 0, 0, bits);
        ASSERT_NE(palette, nullptr) << bits;
        EXPECT_EQ(BitsOf(palette), bits);
        void* back = RasConvOneDataBitPerPixel(palette, 0, 0, 24);
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back, palette);
        EXPECT_EQ(Compare(PictureOfBlock(back), PictureOfBlock(block)).largest, 0) << bits;
        RasFree(back);
        RasFree(palette);
    }
    // A block that already has the requested depth is answered itself, while an unsupported depth
    // gives null.
    EXPECT_EQ(RasConvOneDataBitPerPixel(block, 0, 0, 24), block);
    EXPECT_EQ(RasConvOneDataBitPerPixel(block, 0, 0, 7), nullptr);
    RasFree(block);
}

TEST(Blocks, CreateSameParamAndSizes) {
    void* white = RasCreateSameParamBMIF(nullptr, 0, 32, 32, 24);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(RasGetColorCntFromBMIF(white), 0);
    EXPECT_EQ(RasGetBMIFSize(white), size_t(40 + 96 * 32));
    EXPECT_EQ(RasMsize(white), RasGetBMIFSize(white));
    // Rows are padded to four bytes.
    void* odd = RasCreateSameParamBMIF(nullptr, 0, 5, 3, 24);
    EXPECT_EQ(RasGetBMIFSize(odd), size_t(40 + 16 * 3));
    const uint8_t table[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    // A row of 10 one-byte pixels takes 12 bytes, and the two table entries add 8 to the size.
    void* palette = RasCreateSameParamBMIF(table, 2, 10, 2, 8);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(RasGetColorCntFromBMIF(palette), 2);
    EXPECT_EQ(memcmp(static_cast<uint8_t*>(palette) + 40, table, 8), 0);
    EXPECT_EQ(RasGetBMIFSize(palette), size_t(40 + 8 + 12 * 2));
    // Refused in turn: a width of 0, a depth of 13 bits, and 300 table entries where 8 bits can
    // index only 256.
    EXPECT_EQ(RasCreateSameParamBMIF(nullptr, 0, 0, 10, 24), nullptr);
    EXPECT_EQ(RasCreateSameParamBMIF(nullptr, 0, 10, 10, 13), nullptr);
    EXPECT_EQ(RasCreateSameParamBMIF(nullptr, 300, 10, 10, 8), nullptr);
    for (void* p : {white, odd, palette})
        RasFree(p);
}

TEST(Blocks, ClearStructIsReadyForTheScreen) {
    void* b24 = RasCreateClearBMIFStruct(1, 24, 7, 3);
    ASSERT_NE(b24, nullptr);
    EXPECT_EQ(BitsOf(b24), 24);
    EXPECT_EQ(WidthOf(b24), 7);
    EXPECT_EQ(HeightOf(b24), 3);
    void* b8 = RasCreateClearBMIFStruct(1, 8, 4, 4);
    // An 8-bit block comes with a full table of 256 entries although the caller supplies none.
    ASSERT_NE(b8, nullptr);
    EXPECT_EQ(RasGetColorCntFromBMIF(b8), 256);
    void* b16 = RasCreateClearBMIFStruct(1, 16, 4, 4);
    ASSERT_NE(b16, nullptr);
    // A request for 16 bits yields a 24-bit block, so callers must read the depth from the block.
    EXPECT_EQ(BitsOf(b16), 24);
    for (void* p : {b24, b8, b16})
        RasFree(p);
}

}  // namespace
