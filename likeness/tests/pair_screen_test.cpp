/*
 * Tests the quick screen that turns away picture pairs which cannot reach a score threshold.
 * Prepare expands both signatures and lays out the reference cells for four turns and the
 * candidate cells once. The tests compare the screen's sums with sums from the measure's own
 * tables, hold its verdicts against ScoreCandidate over many random pairs, and probe thresholds
 * around the best reachable score. The generators have fixed seeds, so a failing trial can be
 * repeated.
 */
#include "likeness/pair_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "likeness/tests/measure_fixtures.h"

namespace {

constexpr SignatureParams kNormal{2, 32, 1024};
constexpr SignatureParams kPower{4, 32, 1024};

struct Pair {
    ReferenceSignature reference;
    ComparisonForm candidate;
    ScreenCells referenceTurns[4];
    ScreenCells candidateCells;
};

// Both signatures are expanded with their grey part, so one Pair serves tests in either mode. A
// ScreenTurn may point into the result, which must then outlive it.
std::unique_ptr<Pair> Prepare(const SignatureEntry& reference, const SignatureEntry& candidate) {
    auto pair = std::make_unique<Pair>();
    BuildReference(reference, kPower, &pair->reference);
    ExpandSignature(candidate.colour, &candidate.grey, &pair->candidate);
    for (int turn = 0; turn < 4; ++turn) {
        BuildScreenCells(pair->reference.colourPalette, pair->reference.colourMaps[turn], pair->reference.greyPalette,
                         pair->reference.greyMaps[turn], true, &pair->referenceTurns[turn]);
    }
    const ComparisonForm& c = pair->candidate;
    BuildScreenCells(c.colourPalette, c.colourMap, c.greyPalette, c.greyMap, true, &pair->candidateCells);
    return pair;
}

// The terms are whole numbers, so sums can be compared for equality. The reference index picks the
// row and the candidate index the column.
int TableSum(const uint8_t* referenceMap, const uint8_t* candidateMap, const PairTerms& terms) {
    int sum = 0;
    for (int k = 0; k < 1024; ++k) {
        sum += terms.agreement[referenceMap[k]][candidateMap[k]];
    }
    return sum;
}

// A grey palette whose entries are not grey, as a foreign cache file may hold.
SignatureEntry WithColouredGreyPalette(std::mt19937& random, SignatureEntry entry) {
    for (int i = 0; i < 32; ++i) {
        SetPaletteEntry(entry.grey.palette, i, static_cast<uint16_t>(random() & 0x7FFF));
    }
    return entry;
}

}  // namespace

// The screen's whole-number sums are the measure's own cell terms, turn by
// turn, for near copies and unrelated pictures alike.
TEST(PairScreen, SumsAreTheMeasuresCellTerms) {
    std::mt19937 random(1218);
    for (int trial = 0; trial < 60; ++trial) {
        SignatureEntry reference = RandomEntry(random, 640, 480);
        // Odd trials are unrelated pictures, even ones near copies. When trial % 9 is 0 a near
        // copy has every cell drawn anew, while trial 8 redraws about one cell in nine.
        SignatureEntry candidate =
            trial % 2 ? RandomEntry(random, 640, 480) : NearCopy(random, reference, 1 + trial % 5, 1 + trial % 9);
        auto p = Prepare(reference, candidate);
        CandidateTerms terms;
        // One set of terms serves all four turns, since a turn moves the cells and leaves the
        // palettes alone.
        StartCandidateTerms(p->reference, p->candidate, kPower, &terms);
        for (int turn = 0; turn < 4; ++turn) {
            ScreenSums sums = SumScreenCells(p->referenceTurns[turn], p->candidateCells, true);
            EXPECT_EQ(TableSum(p->reference.colourMaps[turn], p->candidate.colourMap, terms.raw), sums.raw);
            EXPECT_EQ(TableSum(p->reference.colourMaps[turn], p->candidate.colourMap, terms.normalised),
                      sums.stretched);
            EXPECT_EQ(TableSum(p->reference.greyMaps[turn], p->candidate.greyMap, terms.grey), sums.grey);
        }
    }
}

// Whatever the pair, a pair the measure scores at or above the threshold is
// let through; and most pairs of unrelated pictures are turned away.
TEST(PairScreen, NeverTurnsAwayAPairThatReachesTheThreshold) {
    std::mt19937 random(77);
    const int sizes[][2] = {{640, 480}, {480, 640}, {1280, 960}, {640, 481}};
    int reaching = 0, turnedAway = 0, unrelated = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int* rs = sizes[random() % 4];
        const int* cs = sizes[random() % 4];
        SignatureEntry reference = RandomEntry(random, rs[0], rs[1]);
        bool isUnrelated = trial % 4 == 0;
        // Trials divisible by 4 are unrelated, so near copies have a spread of 1 to 3, with about
        // one cell in 2 to one in 14 redrawn.
        SignatureEntry candidate =
            isUnrelated ? RandomEntry(random, cs[0], cs[1]) : NearCopy(random, reference, trial % 4, 2 + trial % 13);
        if (trial % 7 == 0) {
            candidate = WithColouredGreyPalette(random, candidate);
        }
        // NearCopy takes over the reference's size, so the candidate's own is set here to bring
        // the shape factor into play.
        candidate.width = cs[0];
        candidate.height = cs[1];
        auto p = Prepare(reference, candidate);
        for (const SignatureParams& params : {kNormal, kPower}) {
            bool power = params.mode == 4;
            // The grey cells only count in power mode, so the cells are laid
            // out again for the mode.
            ScreenCells refCells[4], candCells;
            for (int turn = 0; turn < 4; ++turn) {
                BuildScreenCells(p->reference.colourPalette, p->reference.colourMaps[turn], p->reference.greyPalette,
                                 p->reference.greyMaps[turn], power, &refCells[turn]);
            }
            BuildScreenCells(p->candidate.colourPalette, p->candidate.colourMap, p->candidate.greyPalette,
                             p->candidate.greyMap, power, &candCells);
            // Odd turns swap the reference's sides. A 640 x 480 reference against a 480 x 640
            // candidate has the shape factor 0.8 unturned, but the same shape after a quarter
            // turn.
            const ScreenTurn turns[4] = {{&refCells[0], rs[0], rs[1], 1.0},
                                         {&refCells[1], rs[1], rs[0], kRotationFactor},
                                         {&refCells[2], rs[0], rs[1], kRotationFactor},
                                         {&refCells[3], rs[1], rs[0], kRotationFactor}};
            for (int rotations : {0, 1}) {
                double score =
                    ScoreCandidate(p->reference, rs[0], rs[1], p->candidate, cs[0], cs[1], rotations, params);
                for (double threshold : {50.0, 70.0, 90.0, 95.0}) {
                    bool may = PairMayReach(turns, rotations ? 4 : 1, candCells, cs[0], cs[1], threshold, power);
                    // The check goes one way: a pair let through may still score below the
                    // threshold, but one that reaches it must be let through.
                    if (score >= threshold) {
                        ++reaching;
                        ASSERT_TRUE(may) << "trial " << trial << " score " << score << " threshold " << threshold;
                    }
                    if (isUnrelated && threshold == 90.0) {
                        // Counted once per mode and rotation setting, so 100 unrelated trials make
                        // 400 cases.
                        ++unrelated;
                        turnedAway += !may;
                    }
                }
            }
        }
    }
    EXPECT_GT(reaching, 500) << "the cases hold many pairs that reach a threshold";
    EXPECT_EQ(unrelated, turnedAway) << "unrelated pictures never come near 90";
}

// The screen gives up only when the cells left cannot make up for the
// cells seen: a pair that disagrees only in its last cells is let through.
TEST(PairScreen, ThresholdIsTheExactBoundary) {
    std::mt19937 random(9);
    SignatureEntry reference = RandomEntry(random, 100, 100);
    auto p = Prepare(reference, reference);
    const ScreenTurn plain[1] = {{&p->referenceTurns[0], 100, 100, 1.0}};
    EXPECT_TRUE(PairMayReach(plain, 1, p->candidateCells, 100, 100, 100.0, true)) << "identical pictures score 100";
    // The side products 10000 and 5000 give 0.5, raised to the floor of 0.8, so even identical
    // cells score at most 80. A threshold of 81 is out of reach, and exactly 80 must still pass.
    EXPECT_FALSE(PairMayReach(plain, 1, p->candidateCells, 100, 50, 81.0, true)) << "the shape factor 0.8 alone";
    EXPECT_TRUE(PairMayReach(plain, 1, p->candidateCells, 100, 50, 80.0, true));
    const ScreenTurn turned[1] = {{&p->referenceTurns[0], 100, 100, kRotationFactor}};
    EXPECT_FALSE(PairMayReach(turned, 1, p->candidateCells, 100, 100, 98.5, true)) << "a turned score is lowered";
}
