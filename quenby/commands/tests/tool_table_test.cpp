/*
 * Checks the button table against literal expectations: the row of positions and gaps, hits on and
 * beside the edges, availability by selection count, labels in two languages and the record of the
 * last two looks. The fixture lays the buttons out before each test, because the hit test and the
 * layout checks read shared state that the layout call fills.
 */
#include "quenby/commands/tool_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ToolTableTest : public ::testing::Test {
  protected:
    void SetUp() override { LayoutToolButtons(); }
};

TEST_F(ToolTableTest, ButtonsLieInOneRowWithGaps) {
    // Starts at the margin of 3 and steps by the button size of 24, plus 6 where a gap comes
    // first: 51 + 24 + 6 = 81. The gap of the first button does not move it.
    const int expectedX[kToolCount] = {3, 27, 51, 81, 111, 141, 171};
    const ToolLayout& layout = GetToolLayout();
    ASSERT_EQ(kToolCount, layout.count);
    for (int i = 0; i < kToolCount; ++i) {
        EXPECT_EQ(i, layout.items[i].position);
        EXPECT_EQ(expectedX[i], layout.items[i].x) << i;
        EXPECT_EQ(3, layout.items[i].y) << i;
        EXPECT_EQ(layout.items[i].gap, layout.items[i].separator);
        EXPECT_EQ(i, GetToolButton(i)->layoutIndex);
    }
    // Gaps before SelAll, Redraw, Delete, View and SRCCHG.
    const int gaps[kToolCount] = {1, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(gaps[i], layout.items[i].gap) << i;
    // The far edges are those of the last button: 171 + 24 across and 3 + 24 down.
    EXPECT_EQ(195, layout.right);
    EXPECT_EQ(27, layout.bottom);
}

TEST_F(ToolTableTest, HitTestIncludesBothEdgesAndTheEarlierButtonWins) {
    // With both edges included a button covers 25 pixels, such as x 81 to 105. A position of -1
    // means no button was hit.
    const struct {
        int x, y, position;
    } cases[] = {
        {3, 3, 0},    {27, 3, 0},                 // the shared edge belongs to SelAll
        {28, 15, 1},  {51, 27, 1},                // the bottom edge is included
        {52, 10, 2},  {75, 10, 2}, {76, 10, -1},  // the gap before Redraw
        {80, 10, -1}, {81, 10, 3}, {195, 27, 6}, {196, 10, -1}, {2, 10, -1}, {10, 2, -1}, {10, 28, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position, HitTestToolLayout(c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(ToolTableTest, SelectionCommandsNeedASelection) {
    // True marks the positions that a count of 0 turns off; a count of 1 is enough to turn them
    // on.
    const bool needs[kToolCount] = {false, false, true, false, true, true, true};
    for (int i = 0; i < kToolCount; ++i) {
        EXPECT_EQ(!needs[i], IsToolAvailable(i, 0)) << i;
        EXPECT_TRUE(IsToolAvailable(i, 1)) << i;
    }
    // A position outside the table is unavailable whatever the count.
    EXPECT_FALSE(IsToolAvailable(-1, 5));
    EXPECT_FALSE(IsToolAvailable(kToolCount, 5));
}

TEST_F(ToolTableTest, LabelsFollowTheLanguage) {
    const char* english[kToolCount] = {"Select All", "Reverse Select", "Clear Select",       "Redraw Thumbnail",
                                       "Delete",     "View Image",     "Change Source Image"};
    const char* japanese[kToolCount] = {"すべて選択", "選択の切り換え", "すべての選択解除",    "一覧画像の更新",
                                        "削除",       "表示イメージ",   "検索元ファイルを変更"};
    // Both languages use the same label buffer in each button, so the second store must fully
    // replace the first.
    StoreToolLabels(0);
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(std::string(english[i]), GetToolButton(i)->label);
    StoreToolLabels(1);
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(std::string(japanese[i]), GetToolButton(i)->label);
}

TEST_F(ToolTableTest, TheLookDrawnBeforeIsKept) {
    // Two records are needed: the second pushes the first into previousState, so whatever the
    // button held before the test does not matter.
    RecordToolLook(kToolView, kToolLookNormal);
    RecordToolLook(kToolView, kToolLookHot);
    EXPECT_EQ(static_cast<unsigned>(kToolLookHot), GetToolButton(kToolView)->state);
    EXPECT_EQ(static_cast<unsigned>(kToolLookNormal), GetToolButton(kToolView)->previousState);
}

}  // namespace
