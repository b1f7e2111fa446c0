#include "likeness/search_all.h"

#include <gtest/gtest.h>

#include <random>

#include "likeness/index_packing.h"
#include "likeness/signature_expand.h"
#include "likeness/signature_types.h"
#include "likeness/similarity.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/plain_grouping.h"
#include "likeness/tests/search_fixture.h"

namespace {

// A black and white signature: cells [from, to) white, the rest black. Any
// two such signatures score the share of cells they agree on.
StoredSignature Stripes(int from, int to) {
    StoredSignature s = {};
    SetPaletteEntry(s.palette, 1, 0x7FFF);
    uint8_t indices[1024] = {};
    for (int k = from; k < to; ++k) {
        indices[k] = 1;
    }
    PackIndexMap(indices, 1024, s.map);
    return s;
}

void Collect(const char* path, double whiteScore, const StoredSignature& s) {
    ASSERT_EQ(1, CollectImage(path, whiteScore, 1, 64, 64, 2, s.palette, s.map, nullptr, nullptr));
}

// The map of an entry turned by quarterTurns x 90 degrees.
SignatureEntry Turned(const SignatureEntry& from, int quarterTurns) {
    SignatureEntry turned = from;
    uint8_t indices[1024], out[1024];
    UnpackIndexMap(from.colour.map, 1024, indices);
    TurnMap(indices, 32, quarterTurns, out);
    PackIndexMap(out, 1024, turned.colour.map);
    PackIndexMap(out, 1024, turned.grey.map);
    if (quarterTurns % 2) {
        turned.width = from.height;
        turned.height = from.width;
    }
    return turned;
}

// Families of near copies (some turned, some resized) among unrelated
// pictures, all with white scores close enough to meet in the window.
std::vector<PlainPicture> MixedCollection(std::mt19937& random, int families, bool withGrey) {
    const int sizes[][2] = {{640, 480}, {800, 600}, {480, 640}, {1024, 768}};
    std::vector<PlainPicture> pictures;
    for (int f = 0; f < families; ++f) {
        const int* size = sizes[random() % 4];
        SignatureEntry original = RandomEntry(random, size[0], size[1]);
        int copies = static_cast<int>(random() % 6);
        for (int c = 0; c <= copies; ++c) {
            SignatureEntry copy = c == 0 ? original : NearCopy(random, original, c % 3, 4 + 3 * c);
            if (c == 3) {
                copy = Turned(copy, 1 + static_cast<int>(random() % 3));
            }
            if (c == 4) {
                copy.width *= 2;
                copy.height *= 2;
            }
            if (c == 5) {
                uint8_t indices[1024], mirrored[1024];
                UnpackIndexMap(copy.colour.map, 1024, indices);
                MirrorMap(indices, 32, mirrored);
                PackIndexMap(mirrored, 1024, copy.colour.map);
                PackIndexMap(mirrored, 1024, copy.grey.map);
            }
            if (!withGrey) {
                copy.flags = 2;
                copy.grey = StoredSignature{};
            }
            // Quarter points, so that equal white scores occur.
            double white = 50.0 + static_cast<double>(random() % 12) / 4;
            pictures.push_back({"f" + std::to_string(f) + "c" + std::to_string(c), white, copy});
        }
    }
    return pictures;
}

// Every test starts with an empty record and collection and leaves the
// collection empty, whatever its assertions found.
class Grouping : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetRecord();
        EmptyCollection();
    }
    void TearDown() override { EmptyCollection(); }
};

}  // namespace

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
            std::vector<PlainPicture> pictures = MixedCollection(random, 30, mode == 4);
            std::vector<std::pair<int, int>> plainProgress;
            std::vector<RunRecord::Group> plain = PlainGroups(pictures, forms, mode, &plainProgress);

            ResetRecord();
            for (const PlainPicture& p : pictures) {
                const SignatureEntry& e = p.entry;
                bool grey = (e.flags & kSignatureHasGrey) != 0;
                ASSERT_EQ(1, CollectImage(p.path.c_str(), p.whiteScore, e.writeTime, e.width, e.height,
                                          static_cast<int>(e.flags), e.colour.palette, e.colour.map,
                                          grey ? e.grey.palette : nullptr, grey ? e.grey.map : nullptr));
            }
            ASSERT_EQ(1, RunGroupingPass(forms, RecordGroup, RecordProgress, mode));
            const std::vector<RunRecord::Group>& fast = Record().groups;
            ASSERT_EQ(plain.size(), fast.size()) << "mode " << mode << " forms " << forms;
            for (size_t g = 0; g < plain.size(); ++g) {
                EXPECT_EQ(plain[g].reference, fast[g].reference);
                EXPECT_EQ(plain[g].members, fast[g].members) << "group of " << plain[g].reference;
                members += static_cast<int>(plain[g].members.size());
            }
            EXPECT_EQ(plainProgress, Record().progress);
            EmptyCollection();
        }
    }
    EXPECT_GT(members, 50) << "the collections hold many groups";
}
