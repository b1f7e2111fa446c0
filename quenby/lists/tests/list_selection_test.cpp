#include "quenby/lists/list_selection.h"

#include <gtest/gtest.h>

#include <string.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A list of count items on a grid of four columns and three visible rows:
// cell i spans x from (i % 4) * 108 and y from (i / 4) * 120, its inner
// rectangle 4 pixels in from every edge.
class SelectionTest : public ::testing::Test {
  protected:
    void Make(ListKind kind, int count) {
        InitResultList(&list_, kind);
        items_.assign(static_cast<size_t>(count), ResultItem{});
        paths_.clear();
        for (int i = 0; i < count; ++i)
            paths_.push_back("C:\\pics\\p" + std::to_string(i) + ".jpg");
        for (int i = 0; i < count; ++i) {
            items_[i].path = &paths_[i][0];
            items_[i].imageWidth = items_[i].imageHeight = kUnexaminedSize;
            items_[i].score = 87.6543;
        }
        list_.items = items_.data();
        list_.count = count;
        list_.capacity = count;
        RelayoutListGeometry(&list_.geometry, 452, 360, count);
        ASSERT_EQ(4, list_.geometry.columns);
    }
    void SetUp() override { Make(kResultListKind, 20); }

    // The document point at the middle of a cell.
    static ListPoint Centre(int index) { return ListPoint{(index % 4) * 108 + 54, (index / 4) * 120 + 60}; }

    std::set<int> Selected() const {
        std::set<int> selected;
        for (int i = 0; i < list_.count; ++i)
            if (list_.items[i].flags & kItemSelected)
                selected.insert(i);
        return selected;
    }

    // A press and a release at the point, as the view handles them for an
    // unselected item: the click, then the band marked again and committed.
    void Click(ListPoint point, SelectionKeys keys = {false, false}) {
        anchor_ = ClickSelection(&list_, anchor_, point, false, keys);
        MarkBand(&list_, anchor_, point, keys.shift);
        CommitBand(&list_);
    }

    // A band dragged from the press point to the release point.
    void Band(ListPoint from, ListPoint to, SelectionKeys keys = {false, false}) {
        anchor_ = ClickSelection(&list_, anchor_, from, false, keys);
        ClearBand(&list_);
        MarkBand(&list_, anchor_, to, keys.shift);
        CommitBand(&list_);
    }

    ResultList list_;
    std::vector<ResultItem> items_;
    std::vector<std::string> paths_;
    ListPoint anchor_ = {0, 0};
};

TEST_F(SelectionTest, ShiftClickThreeRowsDownSelectsTheBlockBetween) {
    Click(Centre(1));
    EXPECT_EQ(std::set<int>({1}), Selected());
    Click(Centre(14), {true, false});
    EXPECT_EQ(std::set<int>({1, 2, 5, 6, 9, 10, 13, 14}), Selected());
    // Shift keeps the anchor: a second Shift-click measures from item 1
    // again, up and to the left just as well.
    Click(Centre(4), {true, false});
    EXPECT_EQ(std::set<int>({0, 1, 4, 5}), Selected());
    Click(Centre(9), {true, false});
    EXPECT_EQ(std::set<int>({1, 5, 9}), Selected());
}

TEST_F(SelectionTest, CtrlClickTogglesOneItemAndKeepsTheRest) {
    Click(Centre(3));
    Click(Centre(7), {false, true});
    EXPECT_EQ(std::set<int>({3, 7}), Selected());
    // On a selected item the view defers the click to the release; the
    // click there toggles the item off.
    Click(Centre(3), {false, true});
    EXPECT_EQ(std::set<int>({7}), Selected());
}

TEST_F(SelectionTest, APlainBandSelectsTheCoveredItemsAndACtrlBandTogglesThem) {
    Click(Centre(19));
    Band(ListPoint{10, 10}, Centre(6));
    EXPECT_EQ(std::set<int>({0, 1, 2, 4, 5, 6}), Selected());
    Band(Centre(5), Centre(10), {false, true});
    EXPECT_EQ(std::set<int>({0, 1, 2, 4, 9, 10}), Selected());
}

TEST_F(SelectionTest, BandCornersInGapsMoveIntoTheNearestCells) {
    // (106, 2) lies right of cell 0's inner rectangle and above it: the
    // corner moves into cell 1. (330, 250) is inside cell 11.
    ItemBlock block = BlockBetween(list_, ListPoint{106, 2}, ListPoint{330, 250});
    ASSERT_TRUE(block.exists);
    EXPECT_EQ(1, block.firstColumn);
    EXPECT_EQ(3, block.lastColumn);
    EXPECT_EQ(1, block.firstIndex);
    EXPECT_EQ(11, block.lastIndex);
    std::set<int> covered;
    for (int i = 0; i < list_.count; ++i)
        if (IsInBlock(list_, block, i))
            covered.insert(i);
    EXPECT_EQ(std::set<int>({1, 2, 3, 5, 6, 7, 9, 10, 11}), covered);
    // A band inside one gap between two cells covers nothing.
    EXPECT_FALSE(BlockBetween(list_, ListPoint{105, 60}, ListPoint{110, 70}).exists);
    // Nor does one right of the last column, in the room of the scroll bar.
    EXPECT_FALSE(BlockBetween(list_, ListPoint{440, 60}, ListPoint{445, 300}).exists);
}

TEST_F(SelectionTest, ABandPastTheLastItemStopsThere) {
    Make(kResultListKind, 10);  // the last row holds items 8 and 9
    Band(Centre(5), Centre(11));
    EXPECT_EQ(std::set<int>({5, 6, 7, 9}), Selected());
}

TEST_F(SelectionTest, DoubleClickSelectsTheItemUnderThePointer) {
    Click(Centre(2));
    // With Ctrl the double-clicked item joins the selection; the anchor
    // stays where the last single click put it.
    anchor_ = ClickSelection(&list_, anchor_, Centre(8), true, {false, true});
    EXPECT_EQ(std::set<int>({2, 8}), Selected());
    EXPECT_EQ(Centre(2).x, anchor_.x);
    anchor_ = ClickSelection(&list_, anchor_, Centre(8), true, {false, false});
    EXPECT_EQ(std::set<int>({8}), Selected());
}

TEST_F(SelectionTest, GroupListKeepsOneItemSelected) {
    Make(kGroupListKind, 8);
    Click(Centre(1));
    Click(Centre(6), {true, false});
    EXPECT_EQ(std::set<int>({6}), Selected());
    Click(Centre(2), {false, true});
    EXPECT_EQ(std::set<int>({2}), Selected());
    Band(Centre(0), Centre(5));
    EXPECT_EQ(std::set<int>({5}), Selected());
    // The gap between two cells clears the selection.
    Click(ListPoint{107, 60});
    EXPECT_EQ(std::set<int>(), Selected());
    EXPECT_EQ(-1, ItemAtPoint(list_, ListPoint{107, 60}));
    EXPECT_EQ(-1, ItemAtPoint(list_, Centre(9)));  // past the last item
    EXPECT_EQ(3, ItemAtPoint(list_, Centre(3)));
}

TEST_F(SelectionTest, KeyboardStepsStayInTheirRowAndStopAtTheEnd) {
    Make(kResultListKind, 10);
    const struct {
        int from, dx, dy;
        bool moves;
        int target;
    } cases[] = {
        {1, 0, 1, true, 5},   {5, 1, 0, true, 6},   {3, 1, 0, false, 3},  // no wrap at the right
        {4, -1, 0, false, 4}, {1, 0, -1, false, 1}, {7, 0, 1, false, 7},  // nothing below the last item
        {9, -1, 0, true, 8},  {8, 0, -1, true, 4},
    };
    for (const auto& c : cases) {
        ListPoint last = Centre(c.from);
        KeyboardStep step = PlanKeyboardStep(list_, last, c.dx, c.dy);
        EXPECT_EQ(c.moves, step.moves) << c.from << " " << c.dx << "," << c.dy;
        EXPECT_EQ(c.target, step.target) << c.from << " " << c.dx << "," << c.dy;
        if (step.moves) {
            EXPECT_EQ((c.target % 4) * 108 + 6, step.press.x);
            EXPECT_EQ((c.target / 4) * 120 + 6, step.press.y);
        }
    }
    // From the empty end of the last row, Up finds the item above.
    KeyboardStep fromTail = PlanKeyboardStep(list_, Centre(11), 0, -1);
    EXPECT_TRUE(fromTail.moves);
    EXPECT_EQ(7, fromTail.target);
    // An empty list does nothing.
    Make(kResultListKind, 0);
    EXPECT_FALSE(PlanKeyboardStep(list_, ListPoint{5, 5}, 0, 1).moves);
}

TEST_F(SelectionTest, UpOnTheTopVisibleRowAimsAboveTheView) {
    list_.geometry.scrollY = 240;  // rows 2 to 4 in view
    KeyboardStep step = PlanKeyboardStep(list_, ListPoint{54, 60}, 0, -1);
    ASSERT_TRUE(step.moves);
    EXPECT_EQ(8, step.current);
    EXPECT_EQ(4, step.target);
    EXPECT_EQ(6 - 120, step.press.y);  // a client point above the view
}

TEST_F(SelectionTest, HoverTexts) {
    char text[256];
    FormatHoverText(list_, 3, "10 Bytes", "2002/06/06 21:00", text, sizeof(text));
    EXPECT_STREQ(" 87.654 % , WH 2147483647 x 2147483647, 10 Bytes, 2002/06/06 21:00, C:\\pics\\p3.jpg", text);
    FormatHoverText(list_, 20, "10 Bytes", "2002/06/06 21:00", text, sizeof(text));
    EXPECT_STREQ("", text);
    Make(kGroupListKind, 4);
    list_.items[1].imageWidth = 640;
    list_.items[1].imageHeight = 480;
    FormatHoverText(list_, 1, "1.49 KB", "2020/01/02 03:04", text, sizeof(text));
    EXPECT_STREQ("WH 640 x 480, 1.49 KB, 2020/01/02 03:04, C:\\pics\\p1.jpg", text);
}

}  // namespace
