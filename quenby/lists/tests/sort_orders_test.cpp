/*
 * Checks the item comparators, the sort that uses them, the search for an item's position in a
 * sorted array, and the path helpers below them. Items are built in memory from short field lists,
 * so no file is touched. A comparator comes from GetItemComparator and is joined with a direction
 * in an ItemOrder, which SortItems and FindItemPosition both take. The search gives meaningful
 * positions only if the array was sorted by the same order, direction included.
 */
#include "quenby/lists/sort_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenby/lists/path_compare.h"

namespace {

struct ItemFields {
    const char* path;
    int writeTime;
    unsigned size;
    int fileType;  // 0: not examined
    int width;
    int height;
    double score;
};

// The item borrows the path instead of copying it, so the text must outlive the item, and such an
// item must not be handed to code that frees paths.
ResultItem MakeItem(const ItemFields& s) {
    ResultItem item = {};
    item.path = const_cast<char*>(s.path);
    item.writeTime = s.writeTime;
    item.fileSize = s.size;
    item.fileType = s.fileType;
    // With file type 0 the given width and height are ignored and the unexamined marker is stored,
    // just as for an item not loaded yet.
    item.imageWidth = s.fileType ? s.width : kUnexaminedSize;
    item.imageHeight = s.fileType ? s.height : kUnexaminedSize;
    item.score = s.score;
    return item;
}

std::vector<std::string> SortedPaths(const std::vector<ItemFields>& fields, int sortType, bool ascending) {
    std::vector<ResultItem> items;
    for (const ItemFields& s : fields)
        items.push_back(MakeItem(s));
    // The comparator is the same for both directions; only the flag in ItemOrder turns the result
    // round.
    SortItems(items.data(), static_cast<int>(items.size()), ItemOrder{GetItemComparator(sortType, true), ascending});
    std::vector<std::string> paths;
    for (const ResultItem& item : items)
        paths.push_back(item.path);
    return paths;
}

struct SortCase {
    const char* name;
    int sortType;
    // False negates the whole comparison, tie-breaks included: with two scores of 80 at paths a
    // and b, b comes first.
    bool ascending;
    std::vector<ItemFields> items;  // in arrival order
    std::vector<std::string> expected;
};

class SortOrderTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortOrderTest, PutsItemsInOrder) {
    const SortCase& c = GetParam();
    EXPECT_EQ(SortedPaths(c.items, c.sortType, c.ascending), c.expected);
}

// Some cases pin down surprising results. 65536 x 32768 is 2^31, which wraps to a negative 32-bit
// area and sorts below 10 x 10. The byte E3 follows 'z' only when bytes compare unsigned, and size
// 0x90000000 is big only as unsigned. Areas 20x10 and 10x20 tie at 200, so the smaller width goes
// first. In x.y\file the extension is "y\file", which falls between "a" and "z". Names a and A are
// equal when folded, so write times 1 and 2 decide, reversed when descending.
const SortCase kSortCases[] = {
    {"NameFoldsAsciiCase",
     kSortByName,
     true,
     {{"C:\\C.jpg", 0, 0, 0, 0, 0, 0}, {"C:\\b.jpg", 0, 0, 0, 0, 0, 0}, {"C:\\A.jpg", 0, 0, 0, 0, 0, 0}},
     {"C:\\A.jpg", "C:\\b.jpg", "C:\\C.jpg"}},
    {"NameComparesBytesUnsigned",
     kSortByName,
     true,
     {{"C:\\\xE3\x81\x82.jpg", 0, 0, 0, 0, 0, 0}, {"C:\\z.jpg", 0, 0, 0, 0, 0, 0}},
     {"C:\\z.jpg", "C:\\\xE3\x81\x82.jpg"}},
    {"NamePrefixIsSmaller",
     kSortByName,
     true,
     {{"C:\\ab", 0, 0, 0, 0, 0, 0}, {"C:\\a", 0, 0, 0, 0, 0, 0}},
     {"C:\\a", "C:\\ab"}},
    {"DateThenPath",
     kSortByDate,
     true,
     {{"C:\\b", 20, 0, 0, 0, 0, 0}, {"C:\\a", 20, 0, 0, 0, 0, 0}, {"C:\\c", -1, 0, 0, 0, 0, 0}},
     {"C:\\c", "C:\\a", "C:\\b"}},
    {"ExtentWithoutExtensionFirstUp",
     kSortByExtension,
     true,
     {{"C:\\b.jpg", 0, 0, 0, 0, 0, 0},
      {"C:\\a.JPG", 0, 0, 0, 0, 0, 0},
      {"C:\\noext", 0, 0, 0, 0, 0, 0},
      {"C:\\c.bmp", 0, 0, 0, 0, 0, 0},
      {"C:\\dot.", 0, 0, 0, 0, 0, 0}},
     {"C:\\dot.", "C:\\noext", "C:\\c.bmp", "C:\\a.JPG", "C:\\b.jpg"}},
    {"ExtentWithoutExtensionLastDown",
     kSortByExtension,
     false,
     {{"C:\\noext", 0, 0, 0, 0, 0, 0}, {"C:\\b.jpg", 0, 0, 0, 0, 0, 0}, {"C:\\a.JPG", 0, 0, 0, 0, 0, 0}},
     {"C:\\b.jpg", "C:\\a.JPG", "C:\\noext"}},
    {"ExtentScanCrossesSeparator",
     kSortByExtension,
     true,
     {{"C:\\x.y\\file", 0, 0, 0, 0, 0, 0}, {"C:\\a.z", 0, 0, 0, 0, 0, 0}, {"C:\\q.a", 0, 0, 0, 0, 0, 0}},
     {"C:\\q.a", "C:\\x.y\\file", "C:\\a.z"}},
    {"SizeUnsigned",
     kSortBySize,
     true,
     {{"C:\\big", 0, 0x90000000u, 0, 0, 0, 0}, {"C:\\small", 0, 5, 0, 0, 0, 0}, {"C:\\a", 0, 5, 0, 0, 0, 0}},
     {"C:\\a", "C:\\small", "C:\\big"}},
    {"WidthUnexaminedFirstUp",
     kSortByWidth,
     true,
     {{"C:\\w300", 0, 0, 2, 300, 10, 0},
      {"C:\\new2", 0, 0, 0, 0, 0, 0},
      {"C:\\w100", 0, 0, 2, 100, 50, 0},
      {"C:\\new1", 0, 0, 0, 0, 0, 0},
      {"C:\\w100b", 0, 0, 2, 100, 20, 0}},
     {"C:\\new1", "C:\\new2", "C:\\w100b", "C:\\w100", "C:\\w300"}},
    {"HeightThenWidth",
     kSortByHeight,
     true,
     {{"C:\\h50w9", 0, 0, 2, 9, 50, 0}, {"C:\\h50w3", 0, 0, 2, 3, 50, 0}, {"C:\\h10", 0, 0, 2, 400, 10, 0}},
     {"C:\\h10", "C:\\h50w3", "C:\\h50w9"}},
    {"AreaThenWidthOrder",
     kSortByArea,
     true,
     {{"C:\\a20x10", 0, 0, 2, 20, 10, 0},
      {"C:\\a10x20", 0, 0, 2, 10, 20, 0},
      {"C:\\new", 0, 0, 0, 0, 0, 0},
      {"C:\\a5x5", 0, 0, 2, 5, 5, 0}},
     {"C:\\new", "C:\\a5x5", "C:\\a10x20", "C:\\a20x10"}},
    {"AreaWrapsAsSigned32Bit",
     kSortByArea,
     true,
     {{"C:\\small", 0, 0, 2, 10, 10, 0}, {"C:\\huge", 0, 0, 2, 65536, 32768, 0}},
     {"C:\\huge", "C:\\small"}},
    {"ScoreDownThenPathReversed",
     kSortByScore,
     false,
     {{"C:\\a", 0, 0, 0, 0, 0, 80.0}, {"C:\\b", 0, 0, 0, 0, 0, 80.0}, {"C:\\c", 0, 0, 0, 0, 0, 95.5}},
     {"C:\\c", "C:\\b", "C:\\a"}},
    {"NameDownReversesTimeTieBreak",
     kSortByName,
     false,
     {{"C:\\a", 1, 0, 0, 0, 0, 0}, {"C:\\A", 2, 0, 0, 0, 0, 0}, {"C:\\b", 0, 0, 0, 0, 0, 0}},
     {"C:\\b", "C:\\A", "C:\\a"}},
};

INSTANTIATE_TEST_SUITE_P(Orders, SortOrderTest, ::testing::ValuesIn(kSortCases), [](const auto& info) {
    // gtest builds test names from this, so a case name must be unique and hold only letters,
    // digits and underscores.
    return std::string(info.param.name);
});

TEST(SortOrders, GroupListHasNoScoreOrderAndBadTypesHaveNone) {
    // The second argument says whether the list has scores; without them the score order does not
    // exist.
    EXPECT_EQ(GetItemComparator(kSortByScore, false), nullptr);
    EXPECT_NE(GetItemComparator(kSortByScore, true), nullptr);
    EXPECT_EQ(GetItemComparator(-1, true), nullptr);
    EXPECT_EQ(GetItemComparator(8, true), nullptr);
    ResultItem items[2] = {MakeItem({"C:\\b", 0, 0, 0, 0, 0, 0}), MakeItem({"C:\\a", 0, 0, 0, 0, 0, 0})};
    // Without a comparator the sort returns false and leaves the items as they were, so b stays
    // first.
    EXPECT_FALSE(SortItems(items, 2, ItemOrder{nullptr, true}));
    EXPECT_STREQ(items[0].path, "C:\\b");
}

TEST(SortOrders, SortReportsWhetherAnythingMoved) {
    ItemOrder byName{GetItemComparator(kSortByName, true), true};
    ResultItem sorted[3] = {MakeItem({"a", 0, 0, 0, 0, 0, 0}), MakeItem({"b", 0, 0, 0, 0, 0, 0}),
                            MakeItem({"c", 0, 0, 0, 0, 0, 0})};
    EXPECT_FALSE(SortItems(sorted, 3, byName));
    EXPECT_FALSE(SortItems(sorted, 1, byName));
    // Gives c, b, a, the full reverse, in which every pair is out of order.
    std::swap(sorted[0], sorted[2]);
    EXPECT_TRUE(SortItems(sorted, 3, byName));
    EXPECT_STREQ(sorted[0].path, "a");
    EXPECT_STREQ(sorted[2].path, "c");
}

TEST(SortOrders, DuplicatePathsStayInArrivalOrder) {
    ItemOrder byName{GetItemComparator(kSortByName, true), true};
    // The scores 1 and 3 only mark which "b" came first. The name order looks at path and write
    // time, which are equal here, so the sort must be stable.
    ResultItem items[3] = {MakeItem({"b", 0, 0, 0, 0, 0, 1}), MakeItem({"a", 0, 0, 0, 0, 0, 2}),
                           MakeItem({"b", 0, 0, 0, 0, 0, 3})};
    SortItems(items, 3, byName);
    EXPECT_STREQ(items[0].path, "a");
    EXPECT_EQ(items[1].score, 1);
    EXPECT_EQ(items[2].score, 3);
}

TEST(PositionSearch, FindsEqualItemsAndInsertionPoints) {
    ItemOrder byName{GetItemComparator(kSortByName, true), true};
    const char* paths[] = {"b", "d", "f", "h"};
    std::vector<ResultItem> items;
    for (const char* p : paths)
        items.push_back(MakeItem({p, 0, 0, 0, 0, 0, 0}));
    // A hit gives the index of the equal item, a miss the index at which to insert. "e" belongs
    // between d at 1 and f at 2, so its position is 2; "z" goes behind the last item, at 4; "D"
    // meets "d" because case is folded.
    struct {
        const char* key;
        int found;
        int position;
    } cases[] = {{"a", 0, 0}, {"b", 1, 0}, {"c", 0, 1}, {"D", 1, 1}, {"e", 0, 2}, {"h", 1, 3}, {"z", 0, 4}};
    for (const auto& c : cases) {
        // -7 can be no answer, so a position that was never written would show.
        int position = -7;
        EXPECT_EQ(FindItemPosition(items.data(), 4, MakeItem({c.key, 0, 0, 0, 0, 0, 0}), byName, &position), c.found)
            << c.key;
        EXPECT_EQ(position, c.position) << c.key;
    }
    int position = -7;
    EXPECT_EQ(FindItemPosition(items.data(), 0, MakeItem({"a", 0, 0, 0, 0, 0, 0}), byName, &position), 0);
    EXPECT_EQ(position, 0);
}

TEST(PositionSearch, DescendingSearchUsesNegatedOrder) {
    ItemOrder byNameDown{GetItemComparator(kSortByName, true), false};
    std::vector<ResultItem> items = {MakeItem({"h", 0, 0, 0, 0, 0, 0}), MakeItem({"d", 0, 0, 0, 0, 0, 0}),
                                     MakeItem({"b", 0, 0, 0, 0, 0, 0})};
    int position = -1;
    EXPECT_EQ(FindItemPosition(items.data(), 3, MakeItem({"e", 0, 0, 0, 0, 0, 0}), byNameDown, &position), 0);
    // In h, d, b the key e belongs right after h, so the position counts in the list's own
    // direction.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(FindItemPosition(items.data(), 3, MakeItem({"a", 0, 0, 0, 0, 0, 0}), byNameDown, &position), 0);
    EXPECT_EQ(position, 3);
}

TEST(InsertionSort, LargeShuffledListMatchesEveryOrder) {
    // A strict total order sorted by insertion must come out non-decreasing.
    std::vector<std::string> names;
    // 7919 and 200 share no factor, so each number from 0 to 199 turns up once: i = 1 gives 119
    // and i = 2 gives 38. Distinct paths leave no two items equal in any order.
    for (int i = 0; i < 200; ++i)
        names.push_back("C:\\dir\\f" + std::to_string((i * 7919) % 200) + (i % 3 ? ".jpg" : ".PNG"));
    for (int type = 0; type < kSortTypeCount; ++type) {
        for (bool ascending : {true, false}) {
            std::vector<ResultItem> items;
            for (int i = 0; i < 200; ++i) {
                // The small remainders make many ties, which forces the tie-breaks into use, and
                // every fourth item has type 0 and counts as unexamined.
                ResultItem item = MakeItem({names[i].c_str(), (i * 31) % 17, static_cast<unsigned>((i * 13) % 11),
                                            i % 4, (i * 3) % 7 + 1, (i * 5) % 9 + 1, static_cast<double>(i % 6)});
                items.push_back(item);
            }
            ItemOrder order{GetItemComparator(type, true), ascending};
            SortItems(items.data(), 200, order);
            for (int i = 1; i < 200; ++i) {
                // Checking neighbours is enough as long as the order is transitive; a descending
                // sort needs the sign turned first.
                int c = order.compare(&items[i - 1], &items[i]);
                EXPECT_LE(ascending ? c : -c, 0) << "type " << type << " at " << i;
            }
        }
    }
}

TEST(PathCompare, ExtensionRules) {
    EXPECT_STREQ(FindPathExtension("C:\\a.jpg"), "jpg");
    // The last dot of the whole path counts, even one in a folder name. A dot at the very end
    // gives null, the same as no dot.
    EXPECT_STREQ(FindPathExtension("C:\\x.y\\file"), "y\\file");
    EXPECT_STREQ(FindPathExtension("C:\\a.tar.gz"), "gz");
    EXPECT_EQ(FindPathExtension("C:\\dot."), nullptr);
    EXPECT_EQ(FindPathExtension("C:\\none"), nullptr);
    EXPECT_STREQ(FindPathExtension(".a"), "a");
    EXPECT_EQ(FindPathExtension(""), nullptr);
    EXPECT_STREQ(FindFileNamePart("C:\\dir\\pic.jpg"), "pic.jpg");
    EXPECT_STREQ(FindFileNamePart("pic.jpg"), "pic.jpg");
}

}  // namespace
