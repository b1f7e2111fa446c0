/*
 * Checks the store that keeps each tab's hits in groups, using the real process-wide records. The
 * source tab opens its group by itself, keyed by the source picture, while the search-all tab
 * takes hits only after OpenHitGroup. The tests follow groups through growth, removal, release and
 * the dropping of hits whose files are gone, and watch the tab's path, which names the source
 * picture on one tab and the selected group on the other.
 */
#include "quenby/shell/hit_store.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// The groups are released after each test because the tab records are shared by them all; a test
// that needs a path sets it itself.
class HitStoreTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ReleaseTabHits(kSourceTab);
        ReleaseTabHits(kSearchAllTab);
    }
};

TEST_F(HitStoreTest, SourceTabKeysItsGroupByTheSourcePicture) {
    SearchTab* tab = GetSearchTab(kSourceTab);
    strcpy(tab->path, "c:\\pictures\\source.jpg");
    for (int i = 0; i < 5; i++) {
        // No OpenHitGroup comes first: the first hit creates the group. The scores run from 90 to
        // 94, so entry 3 must hold 93.
        ASSERT_EQ(1, StoreHit(kSourceTab, ("c:\\pictures\\hit" + std::to_string(i) + ".jpg").c_str(), 90.0 + i));
    }
    ASSERT_EQ(1, tab->groupCount);
    EXPECT_STREQ("c:\\pictures\\source.jpg", tab->groups[0].key);
    ASSERT_EQ(5, tab->groups[0].entryCount);
    // The entries grew 2, 4, 8 and kept their order.
    EXPECT_EQ(8, tab->groups[0].entryCapacity);
    EXPECT_STREQ("c:\\pictures\\hit3.jpg", tab->groups[0].entries[3].path);
    EXPECT_DOUBLE_EQ(93.0, tab->groups[0].entries[3].score);

    // Releasing the source tab frees its groups but keeps the path, as the source picture is still
    // chosen; the search-all tab loses its path instead.
    ReleaseTabHits(kSourceTab);
    EXPECT_EQ(0, tab->groupCount);
    EXPECT_EQ(nullptr, tab->groups);
    EXPECT_STREQ("c:\\pictures\\source.jpg", tab->path);
}

TEST_F(HitStoreTest, SearchAllHitsNeedAnOpenGroup) {
    // With no group open the hit is refused with 0 and nothing is stored.
    EXPECT_EQ(0, StoreHit(kSearchAllTab, "a.jpg", 99.0));
    ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, "ref1.jpg"));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "a.jpg", 99.0));
    ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, "ref2.jpg"));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "b.jpg", 95.0));
    SearchTab* tab = GetSearchTab(kSearchAllTab);
    ASSERT_EQ(2, tab->groupCount);
    EXPECT_STREQ("b.jpg", tab->groups[1].entries[0].path);
    // Tab indexes outside the range are refused: opening a group answers 0 and the lookup answers
    // null.
    EXPECT_EQ(0, OpenHitGroup(5, "x"));
    EXPECT_EQ(nullptr, GetSearchTab(-1));
}

TEST_F(HitStoreTest, RemovingAGroupMovesTheLastIntoTheGap) {
    SearchTab* tab = GetSearchTab(kSearchAllTab);
    const char* keys[] = {"r0.jpg", "r1.jpg", "r2.jpg", "r3.jpg"};
    for (const char* key : keys) {
        ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, key));
        ASSERT_EQ(1, StoreHit(kSearchAllTab, key, 100.0));
    }
    strcpy(tab->path, "R1.JPG");

    // Group r3 moves from index 3 to index 1, so the order changes and a caller looping over the
    // groups must look at the same index again.
    RemoveHitGroup(kSearchAllTab, 1);
    ASSERT_EQ(3, tab->groupCount);
    EXPECT_STREQ("r0.jpg", tab->groups[0].key);
    EXPECT_STREQ("r3.jpg", tab->groups[1].key);
    EXPECT_STREQ("r2.jpg", tab->groups[2].key);
    // The selected key named the removed group, ignoring case.
    EXPECT_STREQ("", tab->path);

    // Removing the last one moves nothing; an index out of range keeps all.
    RemoveHitGroup(kSearchAllTab, 2);
    RemoveHitGroup(kSearchAllTab, 7);
    ASSERT_EQ(2, tab->groupCount);
    EXPECT_STREQ("r3.jpg", tab->groups[1].key);

    // The first call moves r3 into slot 0 and the second removes it; with the last group gone the
    // array itself is freed.
    RemoveHitGroup(kSearchAllTab, 0);
    RemoveHitGroup(kSearchAllTab, 0);
    EXPECT_EQ(0, tab->groupCount);
    EXPECT_EQ(0, tab->groupCapacity);
    EXPECT_EQ(nullptr, tab->groups);
}

TEST_F(HitStoreTest, ReleasingTheSearchAllTabForgetsTheSelectedGroup) {
    SearchTab* tab = GetSearchTab(kSearchAllTab);
    ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, "r0.jpg"));
    strcpy(tab->path, "r0.jpg");
    ReleaseTabHits(kSearchAllTab);
    EXPECT_STREQ("", tab->path);
    EXPECT_EQ(0, tab->groupCount);
}

// Global because the callback is a plain function that is given only the key.
std::vector<std::string> gRemovedKeys;

// Stands in for the file check: nonzero keeps the hit, and a name containing "gone" counts as a
// missing file, so no disk is touched.
int NotGone(const char* path) {
    return strstr(path, "gone") == nullptr;
}

void NoteRemovedKey(const char* key) {
    gRemovedKeys.push_back(key);
}

TEST_F(HitStoreTest, GoneMembersAreForgottenAndGroupsLeftWithoutOneGo) {
    SearchTab* tab = GetSearchTab(kSearchAllTab);
    ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, "r0.jpg"));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "a-gone.jpg", 95.0));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "b.jpg", 94.0));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "c-gone.jpg", 93.0));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "d.jpg", 92.0));
    ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, "r1.jpg"));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "e-gone.jpg", 91.0));
    ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, "r2.jpg"));
    ASSERT_EQ(1, StoreHit(kSearchAllTab, "f.jpg", 90.0));
    // Selects the group about to vanish, in a different case from its stored key.
    strcpy(tab->path, "R1.jpg");
    gRemovedKeys.clear();

    // Three members go but only r1 loses its last one, so the answer is 1: it follows dropped
    // groups, not dropped hits.
    EXPECT_EQ(1, DropGoneHits(kSearchAllTab, NotGone, NoteRemovedKey));
    EXPECT_EQ(std::vector<std::string>{"r1.jpg"}, gRemovedKeys);
    ASSERT_EQ(2, tab->groupCount);
    EXPECT_STREQ("r0.jpg", tab->groups[0].key);
    // The survivors close up in their old order, each keeping its own score.
    ASSERT_EQ(2, tab->groups[0].entryCount);
    EXPECT_STREQ("b.jpg", tab->groups[0].entries[0].path);
    EXPECT_STREQ("d.jpg", tab->groups[0].entries[1].path);
    EXPECT_DOUBLE_EQ(92.0, tab->groups[0].entries[1].score);
    EXPECT_STREQ("r2.jpg", tab->groups[1].key);
    // The selected group went with it.
    EXPECT_STREQ("", tab->path);
    EXPECT_EQ(0, DropGoneHits(kSearchAllTab, NotGone, nullptr)) << "nothing more to drop";
}

TEST_F(HitStoreTest, TheSourceTabKeepsItsGroupWithoutHits) {
    SearchTab* tab = GetSearchTab(kSourceTab);
    strcpy(tab->path, "source.jpg");
    ASSERT_EQ(1, StoreHit(kSourceTab, "x-gone.jpg", 80.0));
    // The group's only hit is dropped, yet the answer is 0 because the group itself stays, empty.
    EXPECT_EQ(0, DropGoneHits(kSourceTab, NotGone, nullptr));
    ASSERT_EQ(1, tab->groupCount);
    EXPECT_EQ(0, tab->groups[0].entryCount);
}

}  // namespace
