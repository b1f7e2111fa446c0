/*
 * Checks the panel's layout arithmetic on plain rectangles, so no window is needed. The cases
 * cover growing a window around the result box, bringing a stray window back onto the work area,
 * the smallest size the user may drag to, and centring a page inside the tab control. Expected
 * values are exact to the pixel.
 */
#include "quenby/shell/panel_layout.h"

#include <gtest/gtest.h>

namespace {

bool Same(const LayoutRect& a, const LayoutRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The third case grows first to right 710 and bottom 1410, which is 760 wide and 510 high; it then
// moves to left 0 and bottom 1000, which puts its top at 490.
TEST(GrowWindowToShowBox, GrowsButStaysInsideTheWorkArea) {
    const LayoutRect workArea{0, 0, 1280, 1000};
    const struct {
        LayoutRect window;
        LayoutRect box;
        LayoutRect expected;
    } cases[] = {
        // Large enough: unchanged.
        {{100, 100, 900, 700}, {150, 200, 800, 650}, {100, 100, 900, 700}},
        // Too small: the box right and bottom plus 10.
        {{100, 100, 300, 200}, {150, 200, 800, 650}, {100, 100, 810, 660}},
        // Partly outside and too small: moved back inside.
        {{-50, 900, 100, 950}, {0, 950, 700, 1400}, {0, 490, 760, 1000}},
        // Larger than the work area: cut to it.
        {{0, 0, 10, 10}, {0, 0, 2000, 1500}, {0, 0, 1280, 1000}},
    };
    for (const auto& c : cases) {
        LayoutRect grown = GrowWindowToShowBox(c.window, c.box, workArea);
        EXPECT_TRUE(Same(c.expected, grown))
            << grown.left << "," << grown.top << "," << grown.right << "," << grown.bottom;
    }
}

TEST(PlaceMainWindow, BringsBackAWindowWhoseTitleBarIsOffTheWorkArea) {
    const LayoutRect workArea{0, 0, 1280, 1000};
    // In the title bar case 990 + 25 = 1015 passes the area's bottom of 1000, so the window moves
    // up to 400 and keeps its height of 600. A window that is merely too tall stays as it is,
    // while one that is too wide is cut to 1280.
    const int titleBar = 25;
    const struct {
        const char* what;
        LayoutRect window;
        LayoutRect expected;
    } cases[] = {
        {"inside", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"taller than the area, title bar inside", {100, 100, 900, 1400}, {100, 100, 900, 1400}},
        {"left of the area (a monitor removed)", {-2000, 100, -1200, 700}, {0, 100, 800, 700}},
        {"right of the area", {1500, 100, 2300, 700}, {480, 100, 1280, 700}},
        {"partly right", {1000, 100, 1800, 700}, {480, 100, 1280, 700}},
        {"above the area", {100, -300, 900, 300}, {100, 0, 900, 600}},
        {"title bar below the area", {100, 990, 900, 1590}, {100, 400, 900, 1000}},
        {"wider than the area", {0, 0, 2000, 600}, {0, 0, 1280, 600}},
    };
    for (const auto& c : cases) {
        // The result box lies inside the window: nothing to grow.
        const LayoutRect box{c.window.left, c.window.top, c.window.left + 100, c.window.top + 100};
        LayoutRect placed = PlaceMainWindow(c.window, box, workArea, titleBar);
        EXPECT_TRUE(Same(c.expected, placed))
            << c.what << ": " << placed.left << "," << placed.top << "," << placed.right << "," << placed.bottom;
    }
}

TEST(MinimumTrackSize, KeepsTheBoxAndAMargin) {
    int width = 0, height = 0;
    // Measured from the window's top left corner to the box's far edges plus 10: 800 - 100 + 10 =
    // 710 and 650 - 100 + 10 = 560. The window's own right and bottom play no part.
    MinimumTrackSize({100, 100, 300, 200}, {150, 200, 800, 650}, &width, &height);
    EXPECT_EQ(710, width);
    EXPECT_EQ(560, height);
}

TEST(PlacePageInTab, CentresTheTemplateWidth) {
    // A page 120 wide leaves (200 - 120) / 2 = 40 on each side, so it runs from 50 to 170.
    const LayoutRect tab{10, 100, 210, 500};  // 200 wide, 400 high
    const struct {
        int pageWidth;
        LayoutRect expected;
    } cases[] = {
        {120, {50, 125, 170, 495}},  // margin 40
        {195, {15, 125, 205, 495}},  // margin raised to 5
        {260, {15, 125, 205, 495}},  // wider than the tab: margin 5 too
    };
    for (const auto& c : cases) {
        // The 20 is the bottom of the tab labels within the control: the page's top is 100 + 20 +
        // 5 = 125 and its bottom 500 - 5 = 495, whatever its width.
        LayoutRect page = PlacePageInTab(tab, 20, c.pageWidth);
        EXPECT_TRUE(Same(c.expected, page))
            << c.pageWidth << ": " << page.left << "," << page.top << "," << page.right << "," << page.bottom;
    }
}

}  // namespace
