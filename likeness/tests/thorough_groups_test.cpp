/*
 * Runs the thorough grouping pass on small made-up collections and checks the groups, scores and
 * progress calls it reports. Each test collects its pictures first, then runs the pass with the
 * RecordGroup and RecordProgress callbacks and reads what they stored through Record(). Where a
 * test makes several runs, the record is reset and the collection emptied between them, so that
 * one run's pictures and groups do not count in the next.
 */
#include "likeness/thorough_groups.h"

#include <gtest/gtest.h>

#include <random>

#include "likeness/search_all.h"
#include "likeness/similarity.h"
#include "likeness/tests/collection_fixture.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/plain_grouping.h"
#include "likeness/tests/search_fixture.h"

namespace {

// A copy of a signature with every palette channel moved by steps (kept
// within 0 to 31): the same picture made brighter or darker.
StoredSignature Brightened(const StoredSignature& from, int steps) {
    StoredSignature copy = from;
    // Channels hold 5 bits, so 30 moved by 3 stops at 31 and 2 moved by -3 stops at 0.
    auto move = [steps](int v) { return v + steps < 0 ? 0 : v + steps > 31 ? 31 : v + steps; };
    for (int i = 0; i < 32; ++i) {
        int v = PaletteEntry(from.palette, i);
        SetPaletteEntry(copy.palette, i, Rgb555(move(v >> 10), move((v >> 5) & 31), move(v & 31)));
    }
    return copy;
}

using Thorough = CollectionTest;

}  // namespace

TEST_F(Thorough, ChainJoinsIntoOneGroup) {
    // A-B and B-C agree on 92 per cent of the cells, A-C on 84: search-all
    // gives C no group, the thorough grouping links it through B.
    Collect("C", 49.5, Stripes(0, 164));
    // The second argument orders the collection from high to low: A (50.0), B (49.8), C (49.5),
    // whatever the order of these calls. A is therefore the root of the linked set and its
    // reference.
    Collect("A", 50.0, Stripes(0, 0));
    Collect("B", 49.8, Stripes(0, 82));
    ASSERT_EQ(1, RunThoroughGroupingPass(0, 90.0, RecordGroup, RecordProgress, 2));
    ASSERT_EQ(1u, Record().groups.size());
    EXPECT_EQ("A", Record().groups[0].reference);
    ASSERT_EQ(2u, Record().groups[0].members.size());
    EXPECT_EQ("B", Record().groups[0].members[0].first);
    EXPECT_NEAR(92.0, Record().groups[0].members[0].second, 0.1);
    EXPECT_EQ("C", Record().groups[0].members[1].first);
    EXPECT_NEAR(84.0, Record().groups[0].members[1].second, 0.1) << "its score against the reference";
    EXPECT_EQ(std::make_pair(3, 3), Record().progress.back());
}

TEST_F(Thorough, BrightenedCopyOutsideTheWindowIsGrouped) {
    std::mt19937 random(16);
    SignatureEntry photo = SmoothEntry(random, 64, 64);
    Collect("photo", 60.0, photo.colour);
    Collect("brighter", 52.0, Brightened(photo.colour, 3));
    Collect("darker", 68.0, Brightened(photo.colour, -3));
    // An unrelated picture right beside photo in collection order, so it has to be kept apart by
    // its content.
    Collect("other", 60.5, SmoothEntry(random, 64, 64).colour);
    ASSERT_EQ(1, RunGroupingPass(0, RecordGroup, RecordProgress, 2));
    EXPECT_TRUE(Record().groups.empty()) << "search-all never compares them";
    EmptyCollection();
    ResetRecord();

    Collect("photo", 60.0, photo.colour);
    Collect("brighter", 52.0, Brightened(photo.colour, 3));
    Collect("darker", 68.0, Brightened(photo.colour, -3));
    // The generator has moved on, so this is not the same picture as the "other" of the first run.
    Collect("other", 60.5, SmoothEntry(random, 64, 64).colour);
    ASSERT_EQ(1, RunThoroughGroupingPass(0, 90.0, RecordGroup, RecordProgress, 2));
    ASSERT_EQ(1u, Record().groups.size()) << "the other photo stays apart";
    EXPECT_EQ("darker", Record().groups[0].reference) << "the first in collection order";
    ASSERT_EQ(2u, Record().groups[0].members.size());
    // Photo is 3 palette steps from darker and brighter is 6, hence this order.
    EXPECT_EQ("photo", Record().groups[0].members[0].first) << "best first";
    EXPECT_EQ("brighter", Record().groups[0].members[1].first);
}

// On families of near copies among unrelated pictures the thorough
// grouping finds the sets that scoring every pair of near layout keys
// gives, with the same references, members and scores.
TEST_F(Thorough, GroupsEqualThoseOfEveryPair) {
    std::mt19937 random(1216);
    int members = 0;
    for (int mode : {2, 4}) {
        for (int forms : {0, kCompareTurns | kCompareMirrors}) {
            for (double threshold : {90.0, 80.0}) {
                std::vector<PlainPicture> pictures = MixedCollection(random, 25, mode == 4, true);
                // The pass meets pairs through the key index and compares a picture with at most
                // 24 others not yet linked to it; equal results show that neither shortcut loses a
                // group here.
                std::vector<RunRecord::Group> plain =
                    PlainThoroughGroups(pictures, forms, mode, threshold, kThoroughKeyDistance);
                ResetRecord();
                CollectAll(pictures);
                ASSERT_EQ(1, RunThoroughGroupingPass(forms, threshold, RecordGroup, RecordProgress, mode));
                ASSERT_EQ(plain.size(), Record().groups.size()) << "mode " << mode << " forms " << forms;
                for (size_t g = 0; g < plain.size(); ++g) {
                    EXPECT_EQ(plain[g].reference, Record().groups[g].reference);
                    // Names, order and scores must match exactly, with no tolerance.
                    EXPECT_EQ(plain[g].members, Record().groups[g].members) << "group of " << plain[g].reference;
                    members += static_cast<int>(plain[g].members.size());
                }
                EmptyCollection();
            }
        }
    }
    // Summed over all eight runs; without it, empty results on both sides would pass.
    EXPECT_GT(members, 100) << "the collections hold many groups";
}

TEST_F(Thorough, StopEndsThePassWithoutGroups) {
    Collect("A", 50.0, Stripes(0, 0));
    Collect("B", 50.0, Stripes(0, 0));
    // The first progress call already asks for a stop. It comes after A has been linked with B, so
    // the empty result shows that linked sets go unreported too.
    Record().callsBeforeStop = 0;
    EXPECT_EQ(0, RunThoroughGroupingPass(0, 90.0, RecordGroup, RecordProgress, 2));
    EXPECT_TRUE(Record().groups.empty());
    EXPECT_EQ(1u, Record().progress.size()) << "no callback after the stop";
}
