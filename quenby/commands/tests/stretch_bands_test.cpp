/*
 * Exercises the walk that cuts a stretch into bands of source pixels and hands each band to a
 * callback. CollectBands gathers the bands in a vector, so that a test can compare source ranges
 * with destination edges, while the stopping test passes its own callback to count the calls. The
 * cases cover the band size at two scales, the edges shared by neighbours, the result codes and
 * the rounding helper.
 */
#include "quenby/commands/stretch_bands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<StretchBand>
CollectBands(int x, int y, int w, int h, int sx, int sy, int sw, int sh, BandWalkResult* result = nullptr) {
    std::vector<StretchBand> bands;
    // The vector reaches the captureless callback through the context pointer, and returning true
    // asks for the next band.
    BandWalkResult r = WalkStretchBands(
        x, y, w, h, sx, sy, sw, sh,
        [](void* context, const StretchBand& band) {
            static_cast<std::vector<StretchBand>*>(context)->push_back(band);
            return true;
        },
        &bands);
    if (result)
        *result = r;
    return bands;
}

TEST(StretchBands, LargeMagnificationUsesBandsOfEight) {
    // 10 x 10 to 200 x 200 is a scale of 20: source columns 0-7 and 8-9 times
    // rows 0-7 and 8-9, with edges at 0, 160 and 200.
    std::vector<StretchBand> bands = CollectBands(0, 0, 200, 200, 0, 0, 10, 10);
    // Ends the test on a wrong count, since the loop below indexes four bands.
    ASSERT_EQ(bands.size(), 4u);
    // Bands run down a column before moving right, so firstInColumn is true where the source row
    // is 0.
    struct {
        int sx, sy, sw, sh, left, top, right, bottom;
        bool first;
    } expected[] = {{0, 0, 8, 8, 0, 0, 160, 160, true},
                    {0, 8, 8, 2, 0, 160, 160, 200, false},
                    {8, 0, 2, 8, 160, 0, 200, 160, true},
                    {8, 8, 2, 2, 160, 160, 200, 200, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[i].sourceX, expected[i].sx) << i;
        EXPECT_EQ(bands[i].sourceY, expected[i].sy) << i;
        EXPECT_EQ(bands[i].sourceWidth, expected[i].sw) << i;
        EXPECT_EQ(bands[i].sourceHeight, expected[i].sh) << i;
        EXPECT_EQ(bands[i].left, expected[i].left) << i;
        EXPECT_EQ(bands[i].top, expected[i].top) << i;
        EXPECT_EQ(bands[i].right, expected[i].right) << i;
        EXPECT_EQ(bands[i].bottom, expected[i].bottom) << i;
        EXPECT_EQ(bands[i].firstInColumn, expected[i].first) << i;
    }
}

TEST(StretchBands, ModestScalesUseBandsOf256AndMeetWithoutGaps) {
    // 600 x 10 reduced to 200 x 10 at an offset: bands of 256 columns.
    std::vector<StretchBand> bands = CollectBands(5, 7, 201, 10, 20, 0, 600, 10);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].sourceWidth, 256);
    EXPECT_EQ(bands[2].sourceWidth, 600 - 512);
    EXPECT_EQ(bands[0].left, 5);
    EXPECT_EQ(bands[2].right, 5 + 201);
    // Each band must start exactly where the one before it ended, or rounding would leave a gap or
    // draw a column twice.
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_EQ(bands[i].left, bands[i - 1].right);
    EXPECT_EQ(bands[0].top, 7);
    EXPECT_EQ(bands[0].bottom, 17);
}

TEST(StretchBands, ZeroSizesDrawNothingAndFail) {
    const int sizes[][4] = {{0, 10, 5, 5}, {10, 0, 5, 5}, {10, 10, 0, 5}, {10, 10, 5, 0}};
    for (const auto& s : sizes) {
        // Preset to another code, so a result that was not written would fail the check below.
        BandWalkResult result = kBandWalkDone;
        EXPECT_TRUE(CollectBands(0, 0, s[0], s[1], 0, 0, s[2], s[3], &result).empty());
        EXPECT_EQ(result, kBandWalkNoScale);
    }
}

TEST(StretchBands, NegativeSourceWidthHandsOutNothing) {
    // The ratio of -10 to -5 is a usable 2, so the walk ends as done with no band, unlike the zero
    // sizes.
    BandWalkResult result = kBandWalkNoScale;
    EXPECT_TRUE(CollectBands(0, 0, -10, 10, 0, 0, -5, 5, &result).empty());
    EXPECT_EQ(result, kBandWalkDone);
}

TEST(StretchBands, StopsAtTheFirstFailingBand) {
    int calls = 0;
    BandWalkResult result = WalkStretchBands(
        0, 0, 200, 200, 0, 0, 10, 10,
        [](void* context, const StretchBand&) {
            // This geometry has four bands, so a count of 1 proves that false ended the walk.
            ++*static_cast<int*>(context);
            return false;
        },
        &calls);
    EXPECT_EQ(result, kBandWalkStopped);
    EXPECT_EQ(calls, 1);
}

TEST(StretchBands, RoundsHalfAwayFromZero) {
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(2.49), 2);
    // Adding 0.5 and taking the floor would give -2 here.
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(0.0), 0);
}

}  // namespace
