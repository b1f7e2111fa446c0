/*
 * Checks how group keys are compared and how the search-all tab's selected key is turned into a
 * stored group. The fixture fills the real hit store with four groups, and the tests then write
 * different keys into the tab's path and look at which group, if any, FindSelectedGroup answers.
 */
#include "quenby/shell/group_key.h"

#include <gtest/gtest.h>
#include <string.h>

namespace {

TEST(SameGroupKey, EqualLengthsAndFoldedLetters) {
    const struct {
        const char* a;
        const char* b;
        int same;
    } cases[] = {
        {"", "", 1},
        {"C:\\Pics\\A.JPG", "c:\\pics\\a.jpg", 1},
        {"c:\\pics\\a.jpg", "c:\\pics\\a.jpg2", 0},  // a prefix is another group
        {"c:\\pics\\a.jpg", "", 0},
        {"", "c:\\pics\\a.jpg", 0},
        {"c:\\pics\\\xc3\xa4.jpg", "c:\\pics\\\xc3\x84.jpg", 0},  // only ASCII letters fold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.same, SameGroupKey(c.a, c.b)) << c.a << " / " << c.b;
    }
}

class FindSelectedGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tab = GetSearchTab(kSearchAllTab);
        // Entries 1 and 3 differ only in case, so a selected two.jpg matches both and the later
        // one must win.
        const char* keys[] = {"c:\\g\\one.jpg", "c:\\g\\TWO.jpg", "c:\\g\\three.jpg", "c:\\g\\two.jpg"};
        for (const char* key : keys) {
            ASSERT_EQ(1, OpenHitGroup(kSearchAllTab, key));
            ASSERT_EQ(1, StoreHit(kSearchAllTab, key, 100.0));
        }
    }
    // The store outlives each test; leftover groups would shift the indexes that the next test
    // expects.
    void TearDown() override { ReleaseTabHits(kSearchAllTab); }
    SearchTab* tab = nullptr;
};

TEST_F(FindSelectedGroupTest, TheGroupOfTheSelectedKeyTheLastOfSeveral) {
    strcpy(tab->path, "C:\\G\\ONE.JPG");
    EXPECT_EQ(&tab->groups[0], FindSelectedGroup(*tab));
    strcpy(tab->path, "c:\\g\\two.jpg");
    EXPECT_EQ(&tab->groups[3], FindSelectedGroup(*tab));
}

TEST_F(FindSelectedGroupTest, NoKeyOrAGroupNoLongerStoredMeansEveryGroup) {
    tab->path[0] = '\0';
    EXPECT_EQ(nullptr, FindSelectedGroup(*tab));
    strcpy(tab->path, "c:\\g\\three.jpg");
    ASSERT_NE(nullptr, FindSelectedGroup(*tab));
    // Removing the group clears the key; a key left over matches nothing.
    RemoveHitGroup(kSearchAllTab, 2);
    EXPECT_STREQ("", tab->path);
    // Written back by hand, since the removal has just emptied it.
    strcpy(tab->path, "c:\\g\\three.jpg");
    EXPECT_EQ(nullptr, FindSelectedGroup(*tab));
    strcpy(tab->path, "c:\\g\\thre");
    EXPECT_EQ(nullptr, FindSelectedGroup(*tab));
}

}  // namespace
