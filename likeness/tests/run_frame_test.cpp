/*
 * Drives the gates of a run frame directly, without a search, and checks what reaches the
 * callbacks. StartRun installs the callbacks, the mode and fresh counters; the gates then pass
 * events on and hand back the answers, until a zero answer shuts them all for the rest of the run.
 * The callbacks write into the one gCalls, so a test that reads it puts a fresh Calls there before
 * it starts the run.
 */
#include "likeness/run_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Calls {
    std::vector<std::pair<int, int>> progress;
    std::vector<double> hits;
    int answerAfter = 1000;  // calls answered go on before the first stop
    const uint8_t* greyPalette = nullptr;
    const uint8_t* colourMap = nullptr;
    int flags = -1;
};

Calls gCalls;

int Answer() {
    // Compares first and counts down afterwards: with answerAfter = 2 the first two calls see 2
    // and 1 and go on, the third sees 0 and stops.
    return gCalls.answerAfter-- > 0;
}

int QUENBY_CALL RecordProgress(int total, int done) {
    gCalls.progress.push_back({total, done});
    return Answer();
}

int QUENBY_CALL RecordHit(const char*, double score) {
    gCalls.hits.push_back(score);
    return Answer();
}

int QUENBY_CALL RecordDetailedHit(const char*,
                                  double score,
                                  int,
                                  int,
                                  int,
                                  int flags,
                                  const uint8_t*,
                                  const uint8_t* colourMap,
                                  const uint8_t* greyPalette,
                                  const uint8_t*) {
    gCalls.hits.push_back(score);
    gCalls.flags = flags;
    gCalls.colourMap = colourMap;
    gCalls.greyPalette = greyPalette;
    return Answer();
}

}  // namespace

TEST(RunFrame, ModesOtherThanNormalAndPowerBecomePower) {
    // Pairs of the mode asked for and the mode the run takes. The values are not read as bits: 6
    // and 3 contain the 2 and still become 4.
    const int cases[][2] = {{0, 4}, {1, 4}, {2, 2}, {3, 4}, {4, 4}, {7, 4}, {-2, 4}, {6, 4}};
    for (const auto& c : cases) {
        StartRun(RecordHit, nullptr, RecordProgress, c[0]);
        EXPECT_EQ(c[1], RunParams().mode) << "mode " << c[0];
        EXPECT_EQ(32, RunParams().side);
        EXPECT_EQ(1024, RunParams().pixelCount);
    }
}

TEST(RunFrame, FirstZeroAnswerStopsEveryGate) {
    gCalls = Calls();
    gCalls.answerAfter = 2;
    StartRun(RecordHit, nullptr, RecordProgress, 4);
    // The run's own counters stand at 9 and 3, while ProgressGate below is given 9 and 1, so the
    // pair that DecoderGate reports shows which of them it uses.
    AddToRunTotal(9);
    AddToRunDone(3);
    SignatureEntry entry = {};
    EXPECT_EQ(1, ProgressGate(9, 1));
    EXPECT_EQ(1, HitGate("a", 50.0, entry));
    EXPECT_EQ(0, DecoderGate());
    EXPECT_TRUE(RunStopped());
    EXPECT_EQ(0, ProgressGate(9, 2));
    EXPECT_EQ(0, HitGate("b", 60.0, entry));
    EXPECT_EQ(0, DecoderGate());
    ASSERT_EQ(2u, gCalls.progress.size()) << "no callback after the stop";
    EXPECT_EQ(std::make_pair(9, 3), gCalls.progress[1]) << "the decoder gate passes the run's counters";
    EXPECT_EQ(std::vector<double>{50.0}, gCalls.hits);

    // A new run starts afresh.
    gCalls = Calls();
    StartRun(RecordHit, nullptr, RecordProgress, 4);
    EXPECT_EQ(0, RunTotal());
    EXPECT_EQ(0, RunDone());
    EXPECT_EQ(1, ProgressGate(1, 0));
}

TEST(RunFrame, DetailedHitsCarryTheSignatureGreyOnlyInPowerMode) {
    SignatureEntry entry = {};
    entry.flags = 6;
    for (int mode : {2, 4}) {
        gCalls = Calls();
        StartRun(nullptr, RecordDetailedHit, RecordProgress, mode);
        EXPECT_EQ(1, HitGate("a", 12.5, entry));
        EXPECT_EQ(6, gCalls.flags);
        EXPECT_EQ(entry.colour.map, gCalls.colourMap);
        // The entry has room for a grey palette in both modes, but in mode 2 the callback must get
        // null for it. Comparing addresses also shows that the callback sees the entry's own data
        // and not a copy.
        EXPECT_EQ(mode == 4 ? entry.grey.palette : nullptr, gCalls.greyPalette) << "mode " << mode;
    }
}
