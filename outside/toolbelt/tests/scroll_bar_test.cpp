/*
 * Drives SetScrollParam and ScrollMessageProc against a real window's vertical bar and reads the
 * result back through GetScrollInfo. The fixture makes a fresh window for each test. Each scroll
 * case first sets the range and start, then sends one code and compares the stored position, the
 * return value and what the callback recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "outside/toolbelt/toolbelt.h"

namespace {

// A message-only window: it needs no display, and user32 keeps its scroll
// bar state all the same.
class ScrollWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ =
            CreateWindowExW(0, L"STATIC", L"", WS_VSCROLL, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
    }
    void TearDown() override { DestroyWindow(window_); }

    // Asks user32 itself, so a position that was computed but not stored fails the test.
    int Position() const {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        GetScrollInfo(window_, SB_VERT, &info);
        return info.nPos;
    }

    HWND window_ = nullptr;
};

struct Report {
    std::vector<int> positions;
};

// data is the Report whose address the test passed in; it has to outlive the ScrollMessageProc
// call, which runs the callback before it returns.
int QUENBY_CALL RecordPosition(int changed, HWND, int bar, int position, void* data) {
    EXPECT_EQ(1, changed);
    EXPECT_EQ(SB_VERT, bar);
    static_cast<Report*>(data)->positions.push_back(position);
    return 1;
}

TEST_F(ScrollWindow, SetScrollParamKeepsThePositionInsideTheRange) {
    ASSERT_EQ(1, SetScrollParam(window_, SB_VERT, 3, 0, 10, 4, 1));
    EXPECT_EQ(3, Position());
    ASSERT_EQ(1, SetScrollParam(window_, SB_VERT, 25, 0, 10, 4, 1));
    EXPECT_EQ(10, Position());
    ASSERT_EQ(1, SetScrollParam(window_, SB_VERT, -2, 0, 10, 4, 1));
    EXPECT_EQ(0, Position());
    EXPECT_EQ(0, SetScrollParam(nullptr, SB_VERT, 0, 0, 10, 4, 1));
}

TEST_F(ScrollWindow, ScrollCodesMoveWithinTheRangeAndReportChanges) {
    struct Case {
        int start;
        int code;
        int expected;
    };
    // Range 0 to 10 (the last position), page 4, line step 1.
    const Case cases[] = {
        {3, SB_LINEDOWN, 4},
        {3, SB_LINEUP, 2},
        {0, SB_LINEUP, 0},
        {10, SB_LINEDOWN, 10},
        {3, SB_PAGEDOWN, 7},
        {8, SB_PAGEDOWN, 10},
        {3, SB_PAGEUP, 0},
        {5, SB_TOP, 0},
        {5, SB_BOTTOM, 10},
        {5, SB_ENDSCROLL, 5},
        {3, SB_LINEDOWN | 0x10000, 4},
    };
    // Clamping shows in 8 with a page down: 8 + 4 = 12 becomes 10. The case with 0x10000 added
    // sets a high word, which must not change how the low word is read.
    for (const Case& c : cases) {
        SetScrollParam(window_, SB_VERT, c.start, 0, 10, 4, 1);
        Report report;
        int changed = ScrollMessageProc(window_, SB_VERT, c.code, RecordPosition, &report, 1, 0);
        EXPECT_EQ(c.expected, Position()) << "start " << c.start << " code " << c.code;
        EXPECT_EQ(c.expected != c.start ? 1 : 0, changed) << "start " << c.start << " code " << c.code;
        if (c.expected != c.start) {
            EXPECT_EQ(std::vector<int>{c.expected}, report.positions);
        } else {
            EXPECT_TRUE(report.positions.empty());
        }
    }
}

TEST_F(ScrollWindow, LineStepMovesByItsUnits) {
    SetScrollParam(window_, SB_VERT, 2, 0, 10, 4, 1);
    // A step of 3 takes 2 to 5, and the null callback must not keep the bar from moving.
    EXPECT_EQ(1, ScrollMessageProc(window_, SB_VERT, SB_LINEDOWN, nullptr, nullptr, 3, 0));
    EXPECT_EQ(5, Position());
}

}  // namespace
