/*
 * Exercises the item array behind a list: appending, finding by path, removing, sorting, checking
 * against the disk again and selecting. Each fixture test starts from an empty list_ and works
 * with real files in a temporary directory, because an appended item takes its size and write time
 * from the disk. AddFile creates the file and the item together, and GiveThumbnail then puts a
 * picture into the list's own pool. The image store has to be set up before the list, and its
 * pools are destroyed only after the items are released.
 */
#include "quenby/lists/result_list.h"

#include <gtest/gtest.h>

#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "testsupport/test_support.h"

namespace {

class ResultListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitImageStore(nullptr);
        InitResultList(&list_, kResultListKind);
    }
    void TearDown() override {
        ReleaseResultItems(&list_);
        DestroyAllImagePools();
    }

    // Writes a file of the given size and adds it.
    std::string AddFile(const std::string& name, size_t size = 10, double score = 50.0) {
        std::string path = dir_.Child(name);
        EXPECT_TRUE(WriteFileBytes(path, std::string(size, 'x')));
        // An EXPECT rather than an ASSERT, since gtest's ASSERT macros return without a value and
        // this helper returns a string.
        EXPECT_EQ(AppendResultItem(&list_, path.c_str(), score), 1) << name;
        return path;
    }

    // Gives the item a thumbnail in the list's pool, as a load would.
    void GiveThumbnail(int index) {
        void* block = RasCreateSameParamBMIF(nullptr, 0, 4, 4, 24);
        ASSERT_NE(block, nullptr);
        ResultItem& item = list_.items[index];
        item.imageId = AddImageFromBlock(list_.poolId, 0, block, &item.thumbWidth, &item.thumbHeight);
        // The block stays the caller's to free; the item holds only the picture's id and the
        // thumbnail size.
        RasFree(block);
        ASSERT_GT(item.imageId, 0);
        // The 3 puts a count into the low retry bits, so that the revalidation test can see it
        // being cleared.
        item.flags |= kItemHasThumbnail | kItemRequested | 3;
    }

    TempDir dir_;
    ResultList list_;
};

TEST_F(ResultListTest, DefaultsOfBothKinds) {
    EXPECT_EQ(list_.sortType, kSortByScore);
    EXPECT_EQ(list_.sortUp, 0);
    EXPECT_EQ(list_.enabled, 1);
    EXPECT_STREQ(ListPoolName(list_), "QuenbyDstList");
    ResultList group;
    InitResultList(&group, kGroupListKind);
    EXPECT_EQ(group.sortType, kSortByDate);
    EXPECT_EQ(group.sortUp, 0);
    EXPECT_STREQ(ListPoolName(group), "QuenbyAllList");
    // The order of a list pairs its sort type with its kind: a group list gets the comparators
    // made without scores, so by date it has one and by score it has none.
    EXPECT_EQ(CurrentItemOrder(group).compare, GetItemComparator(kSortByDate, false));
    group.sortType = kSortByScore;
    EXPECT_EQ(CurrentItemOrder(group).compare, nullptr);
}

TEST_F(ResultListTest, AddedItemStartsUnexamined) {
    std::string path = AddFile("a.jpg", 1234, 87.25);
    ASSERT_EQ(list_.count, 1);
    const ResultItem& item = list_.items[0];
    EXPECT_STREQ(item.path, path.c_str());
    // Compares addresses, not text: the item must own a copy, because the caller's string may go
    // away first.
    EXPECT_NE(item.path, path.c_str());
    EXPECT_EQ(item.fileSize, 1234u);
    EXPECT_GT(item.writeTime, 0);
    EXPECT_EQ(item.score, 87.25);
    // Width and height hold this marker until a load has read the picture.
    EXPECT_EQ(item.imageWidth, kUnexaminedSize);
    EXPECT_EQ(item.imageHeight, kUnexaminedSize);
    EXPECT_EQ(item.fileType, 0);
    EXPECT_EQ(item.imageId, 0);
    EXPECT_EQ(item.flags, 0u);
    EXPECT_EQ(item.cacheRecord, nullptr);
    EXPECT_GT(list_.poolId, 0);
}

TEST_F(ResultListTest, GroupListItemsCarryNoScore) {
    ResultList group;
    InitResultList(&group, kGroupListKind);
    std::string path = dir_.Child("g.jpg");
    ASSERT_TRUE(WriteFileBytes(path, "xyz"));
    ASSERT_EQ(AppendResultItem(&group, path.c_str(), 99.0), 1);
    // The 99.0 passed in is dropped for this kind of list.
    EXPECT_EQ(group.items[0].score, 0.0);
    EXPECT_NE(group.poolId, list_.poolId);
    // TearDown releases list_ only, so a list made inside a test has to be released there.
    ReleaseResultItems(&group);
}

TEST_F(ResultListTest, MissingFileIsNotAdded) {
    AddFile("a.jpg");
    // A path without a file and a null path both give 0 and leave the array as it was.
    EXPECT_EQ(AppendResultItem(&list_, dir_.Child("gone.jpg").c_str(), 1.0), 0);
    EXPECT_EQ(AppendResultItem(&list_, nullptr, 1.0), 0);
    EXPECT_EQ(list_.count, 1);
}

TEST_F(ResultListTest, ArrayGrowsBySixteenThenDoubling) {
    for (int i = 0; i < 40; ++i) {
        AddFile("f" + std::to_string(i) + ".jpg");
        // The 17th append takes the capacity from 16 to 32 and the 33rd takes it to 64.
        int expected = list_.count <= 16 ? 16 : (list_.count <= 32 ? 32 : 64);
        EXPECT_EQ(list_.capacity, expected) << list_.count;
    }
    // After two growths each path must still be found at the index where it was appended.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(FindResultItemByPath(list_, dir_.Child("f" + std::to_string(i) + ".jpg").c_str()), i);
}

TEST_F(ResultListTest, FindByPathFoldsAsciiCase) {
    std::string a = AddFile("Alpha.JPG");
    AddFile("beta.jpg");
    std::string upper = a;
    // Upper-cases the whole path, folder included; only a to z change, as 'a' (97) becomes 'A'
    // (65).
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    EXPECT_EQ(FindResultItemByPath(list_, upper.c_str()), 0);
    EXPECT_EQ(FindResultItemByPath(list_, dir_.Child("beta.jpg").c_str()), 1);
    EXPECT_EQ(FindResultItemByPath(list_, dir_.Child("gamma.jpg").c_str()), -1);
}

TEST_F(ResultListTest, RemoveClosesTheGapAndFreesThePicture) {
    AddFile("a");
    AddFile("b");
    AddFile("c");
    GiveThumbnail(1);
    int removedId = list_.items[1].imageId;
    RemoveResultItem(&list_, 1);
    // 7 and -1 are outside the array and must be ignored: the count stays 2.
    RemoveResultItem(&list_, 7);
    RemoveResultItem(&list_, -1);
    ASSERT_EQ(list_.count, 2);
    EXPECT_EQ(FindResultItemByPath(list_, dir_.Child("c").c_str()), 1);
    GiveThumbnail(0);
    EXPECT_EQ(list_.items[0].imageId, removedId);  // the freed slot comes back
    RemoveResultItem(&list_, 0);
    // Index 0 again, because the first removal moved the remaining item down. Removing the last
    // item also gives the array back, so capacity and pointer return to zero.
    RemoveResultItem(&list_, 0);
    EXPECT_EQ(list_.count, 0);
    EXPECT_EQ(list_.capacity, 0);
    EXPECT_EQ(list_.items, nullptr);
}

TEST_F(ResultListTest, ReleaseDropsThePool) {
    AddFile("a");
    GiveThumbnail(0);
    // Kept aside because the release sets the list's own id to 0.
    int pool = list_.poolId;
    ReleaseResultItems(&list_);
    EXPECT_EQ(list_.count, 0);
    EXPECT_EQ(list_.poolId, 0);
    EXPECT_FALSE(IsImagePool(pool));
    AddFile("b");  // the next add makes a new pool
    EXPECT_TRUE(IsImagePool(list_.poolId));
}

TEST_F(ResultListTest, SortUsesTheListOrder) {
    AddFile("c", 10, 60.0);
    AddFile("b", 10, 70.0);
    AddFile("a", 10, 50.0);
    EXPECT_TRUE(SortResultList(&list_));  // Result order, Down
    EXPECT_EQ(list_.items[0].score, 70.0);
    EXPECT_EQ(list_.items[2].score, 50.0);
    // The result says whether anything moved, so sorting a sorted list gives false.
    EXPECT_FALSE(SortResultList(&list_));
    list_.sortType = kSortByName;
    list_.sortUp = 1;
    EXPECT_TRUE(SortResultList(&list_));
    EXPECT_EQ(FindResultItemByPath(list_, dir_.Child("a").c_str()), 0);
    EXPECT_EQ(FindResultItemByPath(list_, dir_.Child("c").c_str()), 2);
    // 9 is not a sort type, so there is no order to apply and no move is reported.
    list_.sortType = 9;
    list_.sortUp = 0;
    EXPECT_FALSE(SortResultList(&list_));
}

// The callback takes no context argument, so the paths are gathered in a global that must be
// cleared before each run.
std::vector<std::string> gGonePaths;

void NoteGone(ResultList*, const char* path) {
    // Stores a string copy, which stays valid after the removed item's path is gone.
    gGonePaths.push_back(path);
}

TEST_F(ResultListTest, RevalidateRemovesGoneFilesAndReRequestsChangedOnes) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(AddFile("p" + std::to_string(i), 10));
        GiveThumbnail(i);
        list_.items[i].flags |= kItemSelected;
    }
    // Delete three, change the size of one, give one no thumbnail.
    for (int i : {1, 3, 4})
        ASSERT_EQ(remove(paths[i].c_str()), 0);
    // The size goes from 10 to 99, so the change shows even if both writes fall within the same
    // clock second.
    ASSERT_TRUE(WriteFileBytes(paths[2], std::string(99, 'y')));
    RemovePoolImage(list_.poolId, list_.items[5].imageId);
    list_.items[5].imageId = 0;
    // The requested flag stays set here; revalidation has to clear it, or the item would never be
    // asked for again.
    list_.items[5].flags &= ~kItemHasThumbnail;

    gGonePaths.clear();
    EXPECT_TRUE(RevalidateResultItems(&list_, NoteGone));
    // Compared as sets, so the order of the callbacks is left open.
    EXPECT_EQ(std::set<std::string>(gGonePaths.begin(), gGonePaths.end()),
              (std::set<std::string>{paths[1], paths[3], paths[4]}));
    ASSERT_EQ(list_.count, 3);
    const ResultItem& kept = list_.items[0];
    const ResultItem& changed = list_.items[1];
    const ResultItem& bare = list_.items[2];
    EXPECT_STREQ(kept.path, paths[0].c_str());
    EXPECT_GT(kept.imageId, 0);
    EXPECT_EQ(kept.flags & (kItemHasThumbnail | kItemRequested), kItemHasThumbnail | kItemRequested);
    EXPECT_STREQ(changed.path, paths[2].c_str());
    EXPECT_EQ(changed.imageId, 0);
    // A changed file loses its picture, its request mark and its retry count, so loading starts
    // afresh, while the user's selection is kept.
    EXPECT_EQ(changed.flags & (kItemHasThumbnail | kItemRequested | kItemRetryCountMask), 0u);
    EXPECT_EQ(changed.flags & kItemSelected, kItemSelected);
    EXPECT_STREQ(bare.path, paths[5].c_str());
    EXPECT_EQ(bare.flags & kItemRequested, 0u);

    // With thumbnails in place and nothing changed on disk, nothing changes.
    GiveThumbnail(1);
    // GiveThumbnail does not touch the file status. A stored size of 10 against 99 on disk would
    // count as another change.
    ItemFileState fresh = ReadItemFileState(paths[2].c_str());
    list_.items[1].fileSize = fresh.size;  // as a load stores the new status
    list_.items[1].writeTime = fresh.writeTime;
    GiveThumbnail(2);
    gGonePaths.clear();
    EXPECT_FALSE(RevalidateResultItems(&list_, NoteGone));
    EXPECT_TRUE(gGonePaths.empty());
}

TEST_F(ResultListTest, SelectionQueries) {
    for (int i = 0; i < 6; ++i)
        AddFile("s" + std::to_string(i));
    for (int i : {1, 4, 5})
        list_.items[i].flags |= kItemSelected;
    list_.items[2].flags |= kItemInBand | kItemBandState;  // a pending band does not count
    // The start index itself is not examined, so -1 begins before the first item. For the previous
    // item, -1 begins behind the last.
    EXPECT_EQ(NextSelectedItem(list_, -1), 1);
    EXPECT_EQ(NextSelectedItem(list_, 1), 4);
    EXPECT_EQ(NextSelectedItem(list_, 5), -1);
    EXPECT_EQ(PreviousSelectedItem(list_, -1), 5);
    EXPECT_EQ(PreviousSelectedItem(list_, 4), 1);
    EXPECT_EQ(PreviousSelectedItem(list_, 1), -1);
    EXPECT_EQ(CountSelectedItems(list_), 3);

    char buffer[kPathBufferSize];
    EXPECT_EQ(ResultItemPathAt(list_, 4, buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::string(buffer), dir_.Child("s4"));
    EXPECT_EQ(ResultItemPathAt(list_, 6, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(ResultItemPathAt(list_, -1, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(ResultItemPathAt(list_, 4, buffer, 3), 0);  // does not fit

    // Reversing 1, 4, 5 selects 0, 2, 3. The count is 3 both times, so the first selected index is
    // what proves the flip.
    EXPECT_EQ(ChangeAllSelections(&list_, kSelectReverse), 1);
    EXPECT_EQ(CountSelectedItems(list_), 3);
    EXPECT_EQ(NextSelectedItem(list_, -1), 0);
    EXPECT_EQ(ChangeAllSelections(&list_, kSelectAll), 1);
    EXPECT_EQ(CountSelectedItems(list_), 6);
    EXPECT_EQ(ChangeAllSelections(&list_, kSelectNone), 1);
    EXPECT_EQ(CountSelectedItems(list_), 0);
}

TEST_F(ResultListTest, SelectionCommandsOnAnEmptyListDoNothing) {
    EXPECT_EQ(ChangeAllSelections(&list_, kSelectAll), 0);
    EXPECT_EQ(CountSelectedItems(list_), 0);
    EXPECT_EQ(NextSelectedItem(list_, -1), -1);
    EXPECT_EQ(PreviousSelectedItem(list_, -1), -1);
}

TEST_F(ResultListTest, ShownSelectionFollowsThePendingBand) {
    ResultItem item = {};
    EXPECT_FALSE(IsItemShownSelected(item));
    item.flags = kItemSelected;
    EXPECT_TRUE(IsItemShownSelected(item));
    item.flags = kItemSelected | kItemInBand;
    // While an item is in the band, the band state alone decides what is shown, even over a set
    // selection.
    EXPECT_FALSE(IsItemShownSelected(item));
    item.flags = kItemInBand | kItemBandState;
    EXPECT_TRUE(IsItemShownSelected(item));
}

}  // namespace
