/*
 * Checks the search for the palette entry nearest to a colour, and then its use on a whole 24-bit
 * block, where each pixel is replaced in place by the colour found.
 */
#include "quenby/commands/palette_match.h"

#include <gtest/gtest.h>

#include <vector>

#include "outside/bitmill/bitmill.h"

namespace {

TEST(PaletteMatch, NearestEntryLowerIndexWinsTies) {
    PaletteColour palette[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 0, 0, 0}, {0, 0, 200, 0}, {200, 0, 0, 0}};
    EXPECT_EQ(NearestPaletteEntry(palette, 5, 10, 10, 10), 0);
    EXPECT_EQ(NearestPaletteEntry(palette, 5, 250, 240, 255), 1);
    // Entries 2 and 4 are equally near, and the first one found must be kept.
    EXPECT_EQ(NearestPaletteEntry(palette, 5, 190, 5, 5), 2);  // entry 4 is the same colour
    EXPECT_EQ(NearestPaletteEntry(palette, 5, 0, 0, 255), 3);
    // An empty palette has no nearest entry, so the answer is -1 and not a usable index.
    EXPECT_EQ(NearestPaletteEntry(palette, 0, 0, 0, 0), -1);
    // Even the farthest colour beats the starting distance.
    PaletteColour white[] = {{255, 255, 255, 0}};
    EXPECT_EQ(NearestPaletteEntry(white, 1, 0, 0, 0), 0);
}

TEST(PaletteMatch, MapsEveryPixelOfABlock) {
    void* block = RasCreateSameParamBMIF(nullptr, 0, 3, 2, 24);
    ASSERT_NE(block, nullptr);
    unsigned char* pixels = static_cast<unsigned char*>(block) + 40;
    // Row stride 12 (9 bytes padded); pixel (x, row) blue, green, red.
    const unsigned char colours[2][3][3] = {{{0, 0, 250}, {250, 0, 0}, {10, 10, 10}},
                                            {{255, 255, 255}, {0, 240, 0}, {0, 0, 0}}};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[row * 12 + x * 3 + c] = colours[row][x][c];
    PaletteColour palette[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
    // The block keeps its 24-bit form: pixels receive the entry's colour and not its index. The
    // dark grey 10, 10, 10 becomes black, and 0, 240, 0 becomes 0, 255, 0.
    MapBlockToPalette(block, palette, 5);
    const unsigned char expected[2][3][3] = {{{0, 0, 255}, {255, 0, 0}, {0, 0, 0}},
                                             {{255, 255, 255}, {0, 255, 0}, {0, 0, 0}}};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(pixels[row * 12 + x * 3 + c], expected[row][x][c]) << row << "," << x << "," << c;
    RasFree(block);
}

}  // namespace
