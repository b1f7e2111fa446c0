/*
 * Checks the grouping pass of a search-all run, first on tiny collections whose groups can be
 * worked out by hand, then against the plain pass on random collections and on a tree of files.
 * Pictures enter the collection by Collect, CollectAll or CollectPictures; RunGroupingPass reads
 * it and reports through the callbacks into Record(). Collection and record both outlive a round,
 * so the loops empty the one and reset the other before the next mode or choice of forms.
 */
#include "likeness/search_all.h"

#include <gtest/gtest.h>

#include <random>

#include "likeness/index_packing.h"
#include "likeness/signature_expand.h"
#include "likeness/signature_types.h"
#include "likeness/similarity.h"
#include "likeness/tests/collection_fixture.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/picture_files.h"
#include "likeness/tests/plain_grouping.h"
#include "likeness/tests/search_fixture.h"
#include "testsupport/test_support.h"

namespace {

// A picture of its own for every number, and its near copies for every
// shade: bands of colours that depend on n, lightened by shade.
std::string BandsBmp(int n, int shade, int width, int height) {
    return BmpBytes(width, height, [n, shade](int x, int y) {
        // n moves the bands with a period of 4, so the red and blue offsets have to keep pictures
        // such as n = 0 and n = 4 apart: red gains 0 or 4, blue is 0 or 12.
        int band = (x / 7 + y / 5 + n) % 4;
        // Stops at 255, so that a large shade cannot wrap a light tone round to a dark one. The
        // shades 0, 6 and 12 used below stay clear of it: the highest tone is 190 + 12 = 202.
        auto tone = [shade](int v) { return static_cast<uint8_t>(v + shade > 255 ? 255 : v + shade); };
        return Rgb{tone(50 * band + n * 11 % 40), tone(190 - 40 * band), tone(n * 53 % 200)};
    });
}

// The collection as the first pass left it, as plain pictures in its order.
std::vector<PlainPicture> CollectedPictures() {
    std::vector<PlainPicture> pictures;
    const CollectedImage* images = CollectedImages();
    for (unsigned i = 0; i < CollectedCount(); ++i) {
        PlainPicture p;
        p.path = images[i].path;
        p.whiteScore = images[i].score;
        p.entry = SignatureEntry{};
        p.entry.width = images[i].width;
        p.entry.height = images[i].height;
        p.entry.flags = images[i].flags;
        // Copies the signature, so the plain pictures do not depend on the collection once they
        // are built.
        p.entry.colour = *images[i].colour;
        // A picture collected without grey has a null pointer here and keeps the zeroed grey of
        // the fresh entry.
        if (images[i].grey) {
            p.entry.grey = *images[i].grey;
        }
        pictures.push_back(p);
    }
    return pictures;
}

using Grouping = CollectionTest;

}  // namespace

// A has the highest white score and so becomes the first reference, though it is collected second.
// It takes B, from which it differs in 82 of 1024 cells, but not C, from which it differs in 164.
// B would match C as well but is already in a group, so C is left without one.
TEST_F(Grouping, ChainJoinsOnlyTheFirstReference) {
    // A-B and B-C agree on 92 per cent of the cells, A-C on 84.
    Collect("C", 49.5, Stripes(0, 164));
    Collect("A", 50.0, Stripes(0, 0));
    Collect("B", 49.8, Stripes(0, 82));
    ASSERT_EQ(1, RunGroupingPass(0, RecordGroup, RecordProgress, 2));
    ASSERT_EQ(1u, Record().groups.size());
    EXPECT_EQ("A", Record().groups[0].reference);
    ASSERT_EQ(1u, Record().groups[0].members.size());
    EXPECT_EQ("B", Record().groups[0].members[0].first);
    EXPECT_NEAR(92.0, Record().groups[0].members[0].second, 0.1);
    EXPECT_EQ(std::make_pair(3, 3), Record().progress.back());
}

TEST_F(Grouping, PicturesOutsideTheWindowAreNeverCompared) {
    Collect("A", 50.0, Stripes(0, 0));
    // The same signature, so the score would be 100; the white scores lie 1.1 apart, outside the
    // window, where the 0.2 between A and B in the test above lies inside it.
    Collect("B", 48.9, Stripes(0, 0));
    ASSERT_EQ(1, RunGroupingPass(0, RecordGroup, RecordProgress, 2));
    EXPECT_TRUE(Record().groups.empty());
}

TEST_F(Grouping, StopStillReportsTheGroupBeingBuilt) {
    Collect("A", 50.0, Stripes(0, 0));
    Collect("B", 50.0, Stripes(0, 0));
    Collect("C", 50.0, Stripes(0, 0));
    Record().callsBeforeStop = 0;  // the first progress call stops
    EXPECT_EQ(0, RunGroupingPass(0, RecordGroup, RecordProgress, 2));
    ASSERT_EQ(1u, Record().groups.size());
    // The stop comes when one of the two copies has been taken. The group goes out with that
    // member and is not dropped, and the other copy is not added any more.
    EXPECT_EQ(1u, Record().groups[0].members.size());
    EXPECT_EQ(2u, Record().progress.size()) << "progress once more after the group";
}

// The grouping pass gives exactly the groups, scores and progress of the
// plain pass that scores every pair in the window in full.
TEST_F(Grouping, GroupsEqualThePlainPass) {
    std::mt19937 random(20261218);
    int members = 0;
    for (int mode : {2, 4}) {
        for (int forms : {0, kCompareTurns, kCompareMirrors, kCompareTurns | kCompareMirrors}) {
            // The generator runs on through the eight rounds, so each combination of mode and
            // forms gets a collection of its own, while the fixed seed lets a failure be repeated.
            std::vector<PlainPicture> pictures = MixedCollection(random, 30, mode == 4, false);
            std::vector<std::pair<int, int>> plainProgress;
            std::vector<RunRecord::Group> plain = PlainGroups(pictures, forms, mode, &plainProgress);

            ResetRecord();
            // An ASSERT that fails inside CollectAll leaves just that helper; the wrapper makes it
            // end the test too.
            ASSERT_NO_FATAL_FAILURE(CollectAll(pictures));
            ASSERT_EQ(1, RunGroupingPass(forms, RecordGroup, RecordProgress, mode));
            const std::vector<RunRecord::Group>& fast = Record().groups;
            ASSERT_EQ(plain.size(), fast.size()) << "mode " << mode << " forms " << forms;
            for (size_t g = 0; g < plain.size(); ++g) {
                EXPECT_EQ(plain[g].reference, fast[g].reference);
                // Members are compared in order and with their exact scores, without a tolerance,
                // so any shortcut in the grouping pass has to arrive at the very same doubles.
                EXPECT_EQ(plain[g].members, fast[g].members) << "group of " << plain[g].reference;
                members += static_cast<int>(plain[g].members.size());
            }
            EXPECT_EQ(plainProgress, Record().progress);
            EmptyCollection();
        }
    }
    // Two empty lists of groups would also be equal, so this makes sure that there was something
    // to compare.
    EXPECT_GT(members, 50) << "the collections hold many groups";
}

// A tree of picture files, collected by the first pass and grouped: the
// groups, scores and progress are those of the plain pass on the same
// collection.
TEST_F(Grouping, TreeGroupsEqualThoseOfThePlainPass) {
    TempDir dir;
    std::string sub = dir.MakeDir("sub");
    for (int n = 0; n < 12; ++n) {
        for (int shade = 0; shade < 3; ++shade) {
            std::string name = "b" + std::to_string(n) + "_" + std::to_string(shade) + ".bmp";
            // The middle shade goes to the sub-folder and the width grows with the shade, so near
            // copies differ in size and have to be matched across folders.
            WriteFileBytes(JoinPath(shade == 1 ? sub : dir.path(), name), BandsBmp(n, 6 * shade, 64 + shade, 48));
        }
    }
    WriteFileBytes(dir.Child("quarters.bmp"), QuartersBmp(48, 48));
    WriteFileBytes(JoinPath(sub, "quarters_turned.bmp"), QuartersBmpTurned(48, 48));
    int members = 0;
    for (int mode : {2, 4}) {
        for (int forms : {0, kCompareTurns | kCompareMirrors}) {
            ASSERT_EQ(1, CollectPictures(dir.path().c_str(), 1, RecordProgress, mode));
            // 12 x 3 banded pictures and the two pictures of quarters.
            ASSERT_EQ(38u, CollectedCount());
            std::vector<std::pair<int, int>> plainProgress;
            // The plain pass starts from the signatures the collection holds, so a difference can
            // come from the grouping alone and not from decoding.
            std::vector<RunRecord::Group> plain = PlainGroupsInOrder(CollectedPictures(), forms, mode, &plainProgress);
            // Drops the progress that CollectPictures recorded, as the comparison below is with
            // the grouping pass alone.
            ResetRecord();
            ASSERT_EQ(1, RunGroupingPass(forms, RecordGroup, RecordProgress, mode));
            ASSERT_EQ(plain.size(), Record().groups.size()) << "mode " << mode << " forms " << forms;
            for (size_t g = 0; g < plain.size(); ++g) {
                EXPECT_EQ(plain[g].reference, Record().groups[g].reference);
                EXPECT_EQ(plain[g].members, Record().groups[g].members);
                members += static_cast<int>(plain[g].members.size());
            }
            EXPECT_EQ(plainProgress, Record().progress);
            EmptyCollection();
            ResetRecord();
        }
    }
    EXPECT_GT(members, 10) << "the tree holds groups";
}
