/*
 * Computes rectangles for the main window and its tab pages without calling the window system.
 * PlaceMainWindow first grows the window through GrowWindowToShowBox, and both rely on
 * FitIntoWorkArea to keep the result on screen.
 */
#include "quenby/shell/panel_layout.h"

namespace {

constexpr int kBoxMargin = 10;
constexpr int kPageMargin = 5;

int Larger(int a, int b) {
    return a > b ? a : b;
}

}  // namespace

void MinimumTrackSize(const LayoutRect& window, const LayoutRect& box, int* width, int* height) {
    *width = box.right - window.left + kBoxMargin;
    *height = box.bottom - window.top + kBoxMargin;
}

namespace {

// Left and top raised to the work area's, width and height lowered to its,
// then moved back in from the right and the bottom.
LayoutRect FitIntoWorkArea(int left, int top, int width, int height, const LayoutRect& workArea) {
    int areaWidth = workArea.right - workArea.left;
    int areaHeight = workArea.bottom - workArea.top;
    if (left < workArea.left) {
        left = workArea.left;
    }
    if (top < workArea.top) {
        top = workArea.top;
    }
    // The size is limited before the window is moved back, so the moves below cannot push left or
    // top out of the work area again. In an area from 0 to 1000, left 900 with width 300 becomes
    // left 700.
    if (width > areaWidth) {
        width = areaWidth;
    }
    if (height > areaHeight) {
        height = areaHeight;
    }
    if (left + width > workArea.right) {
        left = workArea.right - width;
    }
    if (top + height > workArea.bottom) {
        top = workArea.bottom - height;
    }
    return LayoutRect{left, top, left + width, top + height};
}

}  // namespace

LayoutRect GrowWindowToShowBox(const LayoutRect& window, const LayoutRect& box, const LayoutRect& workArea) {
    if (window.right >= box.right && window.bottom >= box.bottom) {
        return window;
    }
    // With left 0, right 800 and a box ending at 900, the width becomes 910.
    int width = Larger(window.right, box.right) - window.left + kBoxMargin;
    int height = Larger(window.bottom, box.bottom) - window.top + kBoxMargin;
    return FitIntoWorkArea(window.left, window.top, width, height, workArea);
}

LayoutRect PlaceMainWindow(const LayoutRect& window,
                           const LayoutRect& box,
                           const LayoutRect& workArea,
                           int titleBarHeight) {
    LayoutRect placed = GrowWindowToShowBox(window, box, workArea);
    // Only the title bar strip is tested vertically, so a window whose lower part hangs below the
    // work area stays where it was stored.
    bool titleBarInside = placed.left >= workArea.left && placed.right <= workArea.right &&
                          placed.top >= workArea.top && placed.top + titleBarHeight <= workArea.bottom;
    if (titleBarInside) {
        return placed;
    }
    return FitIntoWorkArea(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, workArea);
}

LayoutRect PlacePageInTab(const LayoutRect& tab, int tabRowBottom, int pageWidth) {
    int tabWidth = tab.right - tab.left;
    int tabHeight = tab.bottom - tab.top;
    // A tab 400 wide and a page of 300 give margins of 50; a page of 396 would give 2, which is
    // raised to 5 and narrows the page to 390.
    int margin = (tabWidth - pageWidth) / 2;
    if (margin < kPageMargin) {
        margin = kPageMargin;
    }
    int left = tab.left + margin;
    int top = tab.top + tabRowBottom + kPageMargin;
    // The height works out so that the page ends 5 pixels above the tab control's bottom.
    return LayoutRect{left, top, left + tabWidth - 2 * margin, top + tabHeight - tabRowBottom - 2 * kPageMargin};
}
