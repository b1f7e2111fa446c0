/*
 * Checks the arithmetic behind a thumbnail list: columns and pages, scroll limits, cell
 * rectangles, hit tests, score labels, name cutting and the selection colour. The geometry cases
 * get a ListGeometry from Measured, set scrollY by hand where they need a scrolled list, and then
 * query it. No window, font or display is involved; text widths come from a callback with fixed
 * values. Cases share no state, since each one builds its own geometry. Cell rectangles have
 * inclusive right and bottom edges and are in client coordinates, with scrollY already taken off.
 */
#include "quenby/lists/list_geometry.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

// InitListGeometry has to run first, because a relayout reads the previous scroll position and
// column count to find the item to keep on top. The count can stay 0 where a case checks just
// sizes, columns or cells.
ListGeometry Measured(int outerWidth, int outerHeight, int count = 0) {
    ListGeometry g;
    InitListGeometry(&g);
    RelayoutListGeometry(&g, outerWidth, outerHeight, count);
    return g;
}

TEST(ListGeometry, CellSizesFollowThumbSize) {
    ListGeometry g = Measured(600, 400);
    EXPECT_EQ(g.thumbSize, 104);
    EXPECT_EQ(g.cellWidth, 108);
    EXPECT_EQ(g.rowHeight, 120);
    // The width loses 2 pixels (600 - 2 = 598) while the height is kept whole.
    EXPECT_EQ(g.viewWidth, 598);
    EXPECT_EQ(g.viewHeight, 400);
}

TEST(ListGeometry, ColumnsAndPageForViewSizes) {
    struct {
        int width, height, columns, perPage;
    } cases[] = {
        {10, 100, 1, 0},    // narrower than one cell: still one column
        {0, 0, 1, 0},       // not measured yet
        {127, 120, 1, 1},   // 125 + 2 - 20 = 107 < 108
        {128, 239, 1, 1},   // exactly one cell beside the bar
        {236, 240, 2, 4},   // (234 + 2 - 20) / 108 = 2
        {600, 400, 5, 15},  // (598 + 2 - 20) / 108 = 5, 3 full rows
        {1000, 119, 9, 0},  // no full row
    };
    for (const auto& c : cases) {
        ListGeometry g = Measured(c.width, c.height);
        EXPECT_EQ(g.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(g.perPage, c.perPage) << c.width << "x" << c.height;
    }
}

TEST(ListGeometry, LastScrollRow) {
    ListGeometry g = Measured(600, 400);  // 5 columns, 15 per page
    EXPECT_EQ(LastScrollRow(g, 0), 0);
    EXPECT_EQ(LastScrollRow(g, 15), 0);
    // 16 items need 4 rows of 5 and 3 rows fit, so 4 - 3 = 1 is the last row that may be on top.
    // 15 items fill the page exactly and leave nothing to scroll.
    EXPECT_EQ(LastScrollRow(g, 16), 1);
    EXPECT_EQ(LastScrollRow(g, 20), 1);
    EXPECT_EQ(LastScrollRow(g, 21), 2);
}

TEST(ListGeometry, RelayoutKeepsFirstVisibleItemOnTop) {
    ListGeometry g = Measured(600, 400, 100);  // 5 columns
    g.scrollY = 4 * g.rowHeight;               // item 20 first in view
    RelayoutListGeometry(&g, 400, 400, 100);   // 3 columns
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(g.scrollY, 6 * g.rowHeight);    // row of item 20 is 20 / 3 = 6
    // Item 20 is not remembered between layouts. Row 6 of three columns starts at item 18, and
    // that item decides the next position, so a series of resizes can move the top item back.
    RelayoutListGeometry(&g, 900, 400, 100);  // 8 columns: item 18 -> row 2
    EXPECT_EQ(g.columns, 8);
    EXPECT_EQ(g.scrollY, 2 * g.rowHeight);
}

TEST(ListGeometry, RelayoutLowersScrollAtListEnd) {
    ListGeometry g = Measured(236, 240, 40);  // 2 columns, 2 rows in view
    g.scrollY = 18 * g.rowHeight;             // item 36 first; last row 19 - 1 = 18
    // Item 36 would sit in row 36 / 5 = 7, but 40 items make 8 rows with 3 in view, so the scroll
    // is lowered to 8 - 3 = 5.
    RelayoutListGeometry(&g, 600, 400, 40);   // 5 columns, 15 per page: last row 5
    EXPECT_EQ(g.scrollY, 5 * g.rowHeight);
    g.scrollY = 0;
    RelayoutListGeometry(&g, 236, 240, 40);
    EXPECT_EQ(g.scrollY, 0);
}

TEST(ListGeometry, CellRectangles) {
    ListGeometry g = Measured(600, 400);
    g.scrollY = 120;
    // Row 1 starts at document y 120, which scrollY 120 brings to 0. The right edge is inclusive:
    // 108 + 108 - 1 = 215.
    ListRect cell = CellRect(g, 6);  // column 1, row 1
    EXPECT_EQ(cell.left, 108);
    EXPECT_EQ(cell.right, 215);
    EXPECT_EQ(cell.top, 0);
    EXPECT_EQ(cell.bottom, 119);
    // The box is 6 pixels in from the left, top and right of the cell but 18 up from its bottom
    // (119 - 18 = 101); the file name goes into that strip.
    ListRect box = CellImageBox(g, 6);
    EXPECT_EQ(box.left, 114);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 209);
    EXPECT_EQ(box.bottom, 101);
    EXPECT_EQ(box.right - box.left, 95);
    EXPECT_EQ(box.bottom - box.top, 95);
    ListRect inner = CellInnerRect(g, 6);
    EXPECT_EQ(inner.left, 112);
    EXPECT_EQ(inner.bottom, 115);
    EXPECT_EQ(inner.bottom - box.bottom, 14);
    // The rectangles nest: the background is 2 pixels inside the cell and the inner rectangle 4.
    ListRect background = CellBackgroundRect(g, 6);
    EXPECT_EQ(background.left, 110);
    EXPECT_EQ(background.bottom, 117);
}

TEST(ListGeometry, DragAreaIsTheCentreHalf) {
    ListGeometry g = Measured(600, 400);
    ListRect inner = CellInnerRect(g, 0);  // 4..103 x 4..115: 100 x 112
    ListRect area = CellDragArea(g, 0);
    // A quarter of the inner size comes off each side, 100 / 4 = 25 and 112 / 4 = 28, which leaves
    // 29..78 by 32..87.
    EXPECT_EQ(area.left, inner.left + 25);
    EXPECT_EQ(area.right, inner.right - 25);
    EXPECT_EQ(area.top, inner.top + 28);
    EXPECT_EQ(area.bottom, inner.bottom - 28);
    EXPECT_TRUE(IsInDragArea(g, 0, 54, 60));
    // The left and bottom edge lines themselves count as outside.
    EXPECT_FALSE(IsInDragArea(g, 0, area.left, 60));
    EXPECT_FALSE(IsInDragArea(g, 0, 54, area.bottom));
    EXPECT_FALSE(IsInDragArea(g, 0, 10, 10));
}

TEST(ListGeometry, VisibleRangeOfClientRectangles) {
    ListGeometry g = Measured(600, 400);  // 5 columns
    VisibleRange all = ComputeVisibleRange(g, ListRect{0, 0, 598, 400});
    EXPECT_EQ(all.firstColumn, 0);
    EXPECT_EQ(all.lastColumn, 4);
    EXPECT_EQ(all.firstIndex, 0);
    EXPECT_EQ(all.lastIndex, 20);  // 400 / 120 rounded up = 4 rows
    g.scrollY = 240;
    // Client y 10 to 20 is document y 250 to 260, inside row 2, so the indexes run from 10 up to
    // but not including 15. The last column is inclusive and rounded up: 200 / 108 gives 2,
    // although column 2 starts at x 216.
    VisibleRange part = ComputeVisibleRange(g, ListRect{120, 10, 200, 20});
    EXPECT_EQ(part.firstColumn, 1);
    EXPECT_EQ(part.lastColumn, 2);
    EXPECT_EQ(part.firstIndex, 10);
    EXPECT_EQ(part.lastIndex, 15);
    EXPECT_TRUE(IsInVisibleRange(g, part, 11));
    EXPECT_TRUE(IsInVisibleRange(g, part, 12));
    // The index range alone does not decide: 10 and 13 lie between 10 and 15, but in columns 0 and
    // 3.
    EXPECT_FALSE(IsInVisibleRange(g, part, 10));
    EXPECT_FALSE(IsInVisibleRange(g, part, 13));
    EXPECT_FALSE(IsInVisibleRange(g, part, 9));
    EXPECT_FALSE(IsInVisibleRange(g, part, 16));
}

TEST(ListGeometry, HitTest) {
    ListGeometry g = Measured(600, 400);
    g.scrollY = 120;
    CellHit hit = HitTestCell(g, 150, 50);  // column 1, row 1
    EXPECT_EQ(hit.index, 6);
    EXPECT_TRUE(hit.onItem);
    // The margin still yields the cell's index; onItem needs the inner rectangle, which starts at
    // x 112.
    hit = HitTestCell(g, 108 + 1, 50);  // in the margin of column 1
    EXPECT_EQ(hit.index, 6);
    EXPECT_FALSE(hit.onItem);
    hit = HitTestCell(g, 5000, -500);  // clamped to the last column, row 0
    EXPECT_EQ(hit.index, 4);
    EXPECT_FALSE(hit.onItem);
}

TEST(ScoreLabel, RoundsToThousandths) {
    struct {
        double score;
        const char* text;
    } cases[] = {{100.0, " 100.000 % "},  {0.0004, " 0.000 % "}, {12.3456, " 12.346 % "},
                 {87.6543, " 87.654 % "}, {0.0, " 0.000 % "},    {99.9996, " 100.000 % "}};
    for (const auto& c : cases) {
        char text[32];
        FormatScoreLabel(text, sizeof(text), c.score);
        EXPECT_STREQ(text, c.text) << c.score;
    }
}

TEST(ThumbnailPlacement, ReducesToNinetySixAndCentres) {
    ListGeometry g = Measured(600, 400);
    ListRect box = CellImageBox(g, 0);  // 6..101
    struct {
        int w, h, dw, dh, x, y;
    } cases[] = {
        {104, 52, 96, 48, 5, 29},                          // (6 + 101 - 96) / 2 = 5
        {50, 40, 50, 40, 28, 33},                          // small pictures keep their size
        {104, 104, 96, 96, 5, 5}, {104, 1, 96, 1, 5, 53},  // 1 / 1.083 rounds to 1
        {1, 104, 1, 96, 53, 5},
    };
    for (const auto& c : cases) {
        // The longer side sets the divisor: 104 / 96 = 1.083 and 52 / 1.083 = 48. Centring then
        // halves in integers, so y is (6 + 101 - 48) / 2 = 29.
        ThumbnailPlacement p = PlaceThumbnail(g, box, c.w, c.h);
        EXPECT_EQ(p.width, c.dw) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.dh) << c.w << "x" << c.h;
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

// Every byte is 10 pixels wide, except 'W', which is 200.
int MeasureFixed(void*, const char* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += text[i] == 'W' ? 200 : 10;
    return width;
}

TEST(FileNameFit, CutsAtTheEnd) {
    EXPECT_EQ(FitTextLength("short.jpg", 95, MeasureFixed, nullptr), 9);
    // Nine characters take 90 of the 95 pixels; a tenth would need 100.
    EXPECT_EQ(FitTextLength("a-rather-long-name.jpg", 95, MeasureFixed, nullptr), 9);
    // When not even the first character fits, the length is 0 rather than a minimum of one.
    EXPECT_EQ(FitTextLength("W", 95, MeasureFixed, nullptr), 0);
    EXPECT_EQ(FitTextLength("", 95, MeasureFixed, nullptr), 0);
}

TEST(SelectionColour, FarthestPrimaryFromSystemColours) {
    // The values are in COLORREF order, 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
    struct {
        uint32_t shadow, highlight, expected;
    } cases[] = {
        {0x808080, 0xFFFFFF, 0x0000FF},  // classic grey and white: red wins ties
        {0x0000FF, 0x0000FF, 0x00FF00},  // red shadows: green
        {0x00FF00, 0x00FF00, 0x0000FF},  // green shadows: red
        {0x00FFFF, 0x00FFFF, 0xFF0000},  // yellow: blue
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseSelectionColour(c.shadow, c.highlight), c.expected) << std::hex << c.shadow;
}

}  // namespace
