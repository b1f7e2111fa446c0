/*
 * Checks the score a candidate signature gets against a reference. Prepare expands both sides for
 * a mode, and Score passes them on to ScoreCandidate together with the picture sizes. One test
 * demands bit-for-bit agreement with a plain implementation on random signatures; the others pin
 * down single effects, such as the colour threshold, size and shape, turns and mirror images.
 * TurnedBy90 and Mirrored make candidates by rewriting the packed index map while keeping the
 * palettes.
 */
#include "likeness/similarity.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "likeness/signature_expand.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/naive_measure.h"

namespace {

struct Prepared {
    ReferenceSignature reference;
    ComparisonForm candidate;
};

std::unique_ptr<Prepared> Prepare(const SignatureEntry& reference, const SignatureEntry& candidate, int mode) {
    auto prepared = std::make_unique<Prepared>();
    BuildReference(reference, SignatureParams{mode, 32, 1024}, &prepared->reference);
    // Turned and mirrored maps are built for the reference alone; the candidate is expanded once,
    // as stored. Mode 2 passes no grey part.
    ExpandSignature(candidate.colour, mode == 4 ? &candidate.grey : nullptr, &prepared->candidate);
    return prepared;
}

// The rotations argument is a set of flags, kCompareTurns and kCompareMirrors, and 0 allows
// neither.
double Score(const SignatureEntry& reference, const SignatureEntry& candidate, int mode, int rotations) {
    auto p = Prepare(reference, candidate, mode);
    return ScoreCandidate(p->reference, reference.width, reference.height, p->candidate, candidate.width,
                          candidate.height, rotations, SignatureParams{mode, 32, 1024});
}

// A signature whose map is the 90-degree turn of the given one's.
SignatureEntry TurnedBy90(const SignatureEntry& from) {
    // The copy keeps palettes, width and height. Both maps are then written from the colour map,
    // so the grey map passed in has no influence.
    SignatureEntry turned = from;
    uint8_t indices[1024], out[1024];
    UnpackIndexMap(from.colour.map, 1024, indices);
    TurnMap(indices, 32, 1, out);
    PackIndexMap(out, 1024, turned.colour.map);
    PackIndexMap(out, 1024, turned.grey.map);
    return turned;
}

// A signature whose map is the left-right mirror image of the given one's,
// turned by quarterTurns x 90 degrees after mirroring.
SignatureEntry Mirrored(const SignatureEntry& from, int quarterTurns) {
    // Width and height are not swapped for odd quarter turns; a caller that cares about the shape
    // has to do that.
    SignatureEntry mirrored = from;
    uint8_t indices[1024], flipped[1024], out[1024];
    UnpackIndexMap(from.colour.map, 1024, indices);
    MirrorMap(indices, 32, flipped);
    // Mirror first, turn second, the same order as in the reference's mirrored maps. With
    // quarterTurns 0 this must be a plain copy.
    TurnMap(flipped, 32, quarterTurns, out);
    PackIndexMap(out, 1024, mirrored.colour.map);
    PackIndexMap(out, 1024, mirrored.grey.map);
    return mirrored;
}

}  // namespace

TEST(CellAgreement, CellTermsFollowTheDistanceAndThreshold) {
    struct Case {
        const char* what;
        int a[3];
        int b[3];
        int threshold;
        double expected;
    };
    // A term is (53 - d) / 53, with d the whole part of the Euclidean distance. Four grey steps
    // give sqrt(48) = 6.9, so 47 / 53. The threshold applies before the fraction is dropped: five
    // steps give sqrt(75) = 8.66, which is over 8 and counts as 0, although its whole part is 8.
    const Case cases[] = {
        {"equal", {5, 6, 7}, {5, 6, 7}, 8, 1.0},
        {"one step", {5, 6, 7}, {5, 6, 8}, 8, 52.0 / 53},
        {"distance 8 still counts", {5, 6, 7}, {13, 6, 7}, 8, 45.0 / 53},
        {"distance 9 does not", {5, 6, 7}, {14, 6, 7}, 8, 0.0},
        {"grey 4 steps at 8", {4, 4, 4}, {8, 8, 8}, 8, 47.0 / 53},
        {"grey 5 steps at 8", {4, 4, 4}, {9, 9, 9}, 8, 0.0},
        {"grey 13 steps at 24", {0, 0, 0}, {13, 13, 13}, 24, 31.0 / 53},
        {"grey 14 steps at 24", {0, 0, 0}, {14, 14, 14}, 24, 0.0},
    };
    for (const Case& c : cases) {
        uint8_t halfA[128] = {}, halfB[128] = {};
        for (int ch = 0; ch < 3; ++ch) {
            // The colours sit in different slots, 3 and 9, and the maps below use just those, so
            // all 1024 cells compare the same pair and the mean is one term. A lookup with the
            // sides exchanged would meet two black slots and give 1.0.
            halfA[4 * 3 + ch] = static_cast<uint8_t>(c.a[ch]);
            halfB[4 * 9 + ch] = static_cast<uint8_t>(c.b[ch]);
        }
        uint8_t mapA[1024], mapB[1024];
        memset(mapA, 3, sizeof mapA);
        memset(mapB, 9, sizeof mapB);
        PairTerms terms;
        BuildPairTerms(halfA, halfB, c.threshold, &terms);
        EXPECT_NEAR(c.expected, CellAgreement(mapA, mapB, terms, 1024), 1e-12) << c.what;
        EXPECT_EQ(NaiveCellAgreement(mapA, halfA, mapB, halfB, c.threshold), CellAgreement(mapA, mapB, terms, 1024))
            << c.what;
    }
}

// The table-driven measure must give exactly the doubles of the plain one.
TEST(ScoreCandidate, EqualsThePlainMeasureOnRandomSignatures) {
    // The fixed seed gives the same signatures on every run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(20261218);
    const int sizes[][2] = {{640, 480}, {480, 640}, {1280, 960}, {100, 100}, {300, 100}, {640, 481}};
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int* rs = sizes[random() % 6];
        const int* cs = sizes[random() % 6];
        SignatureEntry reference = RandomEntry(random, rs[0], rs[1]);
        // Every third trial pairs unrelated signatures; the others derive the candidate from the
        // reference, so that high scores are covered too.
        SignatureEntry candidate = trial % 3 == 0 ? RandomEntry(random, cs[0], cs[1])
                                                  : NearCopy(random, reference, 1 + trial % 4, 1 + trial % 7);
        candidate.width = cs[0];
        candidate.height = cs[1];
        if (trial % 5 == 0) {
            candidate = TurnedBy90(candidate);
        }
        // Since 4 and 5 share no factor, the mirrored trials go through all four quarter turns.
        if (trial % 5 == 1) {
            candidate = Mirrored(candidate, trial % 4);
        }
        for (int mode : {2, 4}) {
            for (int forms : {0, kCompareTurns, kCompareMirrors, kCompareTurns | kCompareMirrors}) {
                auto p = Prepare(reference, candidate, mode);
                double fast = ScoreCandidate(p->reference, rs[0], rs[1], p->candidate, cs[0], cs[1], forms,
                                             SignatureParams{mode, 32, 1024});
                double plain = NaiveScore(p->reference, rs[0], rs[1], p->candidate, cs[0], cs[1], forms, mode);
                // This is an exact comparison of doubles, so even summing the same terms in
                // another order can break it.
                ASSERT_EQ(plain, fast) << "trial " << trial << " mode " << mode << " forms " << forms;
                ++compared;
            }
        }
    }
    // 300 trials * 2 modes * 4 flag sets.
    EXPECT_EQ(2400, compared);
}

TEST(ScoreCandidate, SizeAndShapeCorrections) {
    std::mt19937 random(3);
    SignatureEntry reference = RandomEntry(random, 50, 50);
    struct Case {
        const char* what;
        int width, height;
        double expected;
    };
    // The signatures are identical, so any loss comes from the sizes alone. 50 x 45 has the ratio
    // 0.9 and gets 90; 100 x 50 has 0.5 and is held at 80. Doubling both sides keeps the shape and
    // costs 2.5.
    const Case cases[] = {
        {"same size", 50, 50, 100.0},
        {"twice the size", 100, 100, 97.5},
        {"100 x 50 raised to the floor", 100, 50, 80.0},
        {"50 x 45 keeps its ratio", 50, 45, 90.0},
    };
    for (const Case& c : cases) {
        SignatureEntry candidate = reference;
        candidate.width = c.width;
        candidate.height = c.height;
        for (int mode : {2, 4}) {
            for (int rotations : {0, 1}) {
                EXPECT_DOUBLE_EQ(c.expected, Score(reference, candidate, mode, rotations))
                    << c.what << " mode " << mode << " rotations " << rotations;
            }
        }
    }
    SignatureEntry same = reference;
    // Unlike EXPECT_DOUBLE_EQ above, this allows no rounding error at all.
    EXPECT_EQ(100.0, Score(reference, same, 4, 1)) << "identical signatures score exactly 100";
}

TEST(ScoreCandidate, TurnedPictureScoresThroughTheRotations) {
    std::mt19937 random(11);
    // A square keeps its size and shape when turned, so only the map differs between the two.
    SignatureEntry reference = RandomEntry(random, 64, 64);
    SignatureEntry turned = TurnedBy90(reference);
    for (int mode : {2, 4}) {
        double without = Score(reference, turned, mode, 0);
        double with = Score(reference, turned, mode, 1);
        EXPECT_LT(without, 90.0);
        EXPECT_GE(with, 98.0) << "mode " << mode;
        EXPECT_LT(with, 100.0) << "a turned match never reaches 100";
    }
}

TEST(ScoreCandidate, MirroredPictureScoresThroughTheMirrorImage) {
    std::mt19937 random(13);
    SignatureEntry reference = RandomEntry(random, 64, 48);
    SignatureEntry mirrored = Mirrored(reference, 0);
    SignatureEntry mirroredTurned = Mirrored(reference, 1);
    // Mirrored leaves the size alone, so the quarter turn's exchange of width and height is done
    // here; otherwise the shape would lower the score as well.
    mirroredTurned.width = 48;
    mirroredTurned.height = 64;
    const int both = kCompareTurns | kCompareMirrors;
    for (int mode : {2, 4}) {
        EXPECT_LT(Score(reference, mirrored, mode, 0), 90.0);
        EXPECT_LT(Score(reference, mirrored, mode, kCompareTurns), 90.0) << "no turn is a mirror image";
        EXPECT_GE(Score(reference, mirrored, mode, kCompareMirrors), 98.0) << "mode " << mode;
        EXPECT_LT(Score(reference, mirrored, mode, kCompareMirrors), 100.0) << "a mirrored match never reaches 100";
        EXPECT_LT(Score(reference, mirroredTurned, mode, kCompareMirrors), 90.0) << "its turns need the turns too";
        EXPECT_GE(Score(reference, mirroredTurned, mode, both), 98.0) << "mode " << mode;
    }
}

TEST(ScoreCandidate, OnlyExactColourAgreementAtTheSameSizeReaches100) {
    std::mt19937 random(5);
    SignatureEntry reference = RandomEntry(random, 200, 150);
    SignatureEntry exact = reference;
    // Same colours through other palette slots: every cell's raw colour agrees.
    SignatureEntry remapped = reference;
    uint8_t indices[1024];
    UnpackIndexMap(reference.colour.map, 1024, indices);
    for (int i = 0; i < 32; ++i) {
        // Slots and indices are reversed together. A cell with index 4 gets index 27, and slot 27
        // now holds the colour of the old slot 4.
        SetPaletteEntry(remapped.colour.palette, i, PaletteEntry(reference.colour.palette, 31 - i));
    }
    for (auto& index : indices) {
        index = static_cast<uint8_t>(31 - index);
    }
    PackIndexMap(indices, 1024, remapped.colour.map);
    SignatureEntry nudged = NearCopy(random, reference, 1, 1000000);
    SignatureEntry larger = reference;
    // 400 x 300 has the same 4:3 shape as 200 x 150, so the size alone must keep the score below
    // 100.
    larger.width = 400;
    larger.height = 300;

    EXPECT_EQ(100.0, Score(reference, exact, 4, 1));
    EXPECT_EQ(100.0, Score(reference, remapped, 2, 0));
    EXPECT_LT(Score(reference, nudged, 2, 1), 100.0);
    EXPECT_LT(Score(reference, larger, 2, 1), 100.0);
}
