#include "likeness/search_all.h"

#include <gtest/gtest.h>

#include "likeness/index_packing.h"
#include "likeness/signature_types.h"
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
