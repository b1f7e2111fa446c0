/*
 * Lays out the grid of a list view and derives from it the cell rectangles, visible range, hit
 * test and thumbnail placement; helpers for labels and the selection colour stand beside them.
 * InitListGeometry comes first, since the other grid functions divide by the cell size and column
 * count it makes non-zero; RelayoutListGeometry then fits them to the view. Cell rectangles have
 * scrollY already subtracted, and those inside a cell derive from CellRect, so they scroll
 * together.
 */
#include "quenby/lists/list_geometry.h"

#include <stdio.h>
#include <string.h>

static int DivideRoundingUp(int value, int divisor) {
    // Integer division drops the fraction towards zero, which already rounds a negative value up.
    return value > 0 ? (value + divisor - 1) / divisor : value / divisor;
}

void InitListGeometry(ListGeometry* g) {
    memset(g, 0, sizeof(*g));
    g->thumbSize = kThumbSize;
    g->margin = kCellMargin;
    g->cellWidth = g->thumbSize + 2 * g->margin;
    g->rowHeight = g->cellWidth + kNameLineHeight;
    g->columns = 1;
}

int LastScrollRow(const ListGeometry& g, int count) {
    // The rows beyond the first page, rounded up: 10 items in 4 columns with 8 per page give (4 +
    // 10 - 8 - 1) / 4 = 1. A list that fits on the page gives 0.
    int lastRow = (g.columns + count - g.perPage - 1) / g.columns;
    return lastRow > 0 ? lastRow : 0;
}

void ClampListScroll(ListGeometry* g, int count) {
    int limit = LastScrollRow(*g, count) * g->rowHeight;
    if (g->scrollY > limit)
        g->scrollY = limit;
}

void RelayoutListGeometry(ListGeometry* g, int outerWidth, int outerHeight, int count) {
    // Must be taken before the row height and columns change, as scrollY still counts in old rows.
    int firstIndex = g->scrollY ? (g->scrollY / g->rowHeight) * g->columns : 0;
    g->viewWidth = outerWidth - 2;
    g->viewHeight = outerHeight;
    g->cellWidth = g->thumbSize + 2 * g->margin;
    g->rowHeight = g->cellWidth + kNameLineHeight;
    // One margin is added back: a width of 450 with 108-pixel cells gives 432 / 108 = 4 columns,
    // where 430 would give 3.
    int columns = (g->viewWidth + g->margin - kScrollBarRoom) / g->cellWidth;
    g->columns = columns > 1 ? columns : 1;
    int rows = g->viewHeight / g->rowHeight;
    g->perPage = g->columns * (rows > 0 ? rows : 0);
    if (g->scrollY) {
        // Scrolled by 5 rows of 4 columns, the first item is 20; with 6 columns it lies in row 3,
        // which starts at item 18.
        g->scrollY = g->rowHeight * (firstIndex / g->columns);
        ClampListScroll(g, count);
    }
}

ListRect CellRect(const ListGeometry& g, int index) {
    int column = index % g.columns, row = index / g.columns;
    ListRect r;
    r.left = column * g.cellWidth;
    r.right = r.left + g.cellWidth - 1;
    r.top = row * g.rowHeight - g.scrollY;
    r.bottom = r.top + g.rowHeight - 1;
    return r;
}

static ListRect Inset(ListRect r, int by) {
    return ListRect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

ListRect CellBackgroundRect(const ListGeometry& g, int index) {
    return Inset(CellRect(g, index), g.margin);
}

ListRect CellImageBox(const ListGeometry& g, int index) {
    ListRect c = CellRect(g, index);
    int m = g.margin;
    // The bottom gives up 12 pixels more than the top, for the name line. At thumbSize 104 the box
    // is 96 pixels on each side, the limit PlaceThumbnail uses.
    return ListRect{c.left + m + 4, c.top + m + 4, c.right - m - 4, c.bottom - m - 16};
}

ListRect CellInnerRect(const ListGeometry& g, int index) {
    return Inset(CellRect(g, index), g.margin + 2);
}

ListRect CellDragArea(const ListGeometry& g, int index) {
    ListRect inner = CellInnerRect(g, index);
    int w = inner.right - inner.left + 1;
    int h = inner.bottom - inner.top + 1;
    int dx = (w + 2) / 4;  // w / 4 rounded half up
    int dy = (h + 2) / 4;
    return ListRect{inner.left + dx, inner.top + dy, inner.right - dx, inner.bottom - dy};
}

bool IsInDragArea(const ListGeometry& g, int index, int x, int y) {
    ListRect a = CellDragArea(g, index);
    return x > a.left && x < a.right && y > a.top && y < a.bottom;
}

VisibleRange ComputeVisibleRange(const ListGeometry& g, const ListRect& r) {
    VisibleRange v;
    v.firstColumn = r.left / g.cellWidth;
    int lastColumn = DivideRoundingUp(r.right, g.cellWidth);
    v.lastColumn = lastColumn < g.columns - 1 ? lastColumn : g.columns - 1;
    int top = r.top + g.scrollY;
    // Rounds down for a negative top too: -1 gives row -1, not 0.
    v.firstIndex = g.columns * (top >= 0 ? top / g.rowHeight : (top - g.rowHeight + 1) / g.rowHeight);
    // The first index of the row after the last one touched, not limited by the item count: bottom
    // 240 with 120-pixel rows and 4 columns gives 8.
    v.lastIndex = g.columns * DivideRoundingUp(r.bottom + g.scrollY, g.rowHeight);
    return v;
}

bool IsInVisibleRange(const ListGeometry& g, const VisibleRange& v, int index) {
    // The index bounds span whole rows, so the column is tested separately.
    int column = index % g.columns;
    return index >= v.firstIndex && index <= v.lastIndex && column >= v.firstColumn && column <= v.lastColumn;
}

// A point outside the columns or above the first row is moved to the nearest cell, so the index is
// never negative; onItem still tests the real point and is false there.
CellHit HitTestCell(const ListGeometry& g, int x, int y) {
    int column = x / g.cellWidth;
    if (column < 0 || x < 0)
        column = 0;
    if (column > g.columns - 1)
        column = g.columns - 1;
    int row = (y + g.scrollY) / g.rowHeight;
    if (row < 0 || y + g.scrollY < 0)
        row = 0;
    CellHit hit;
    hit.index = row * g.columns + column;
    ListRect inner = CellInnerRect(g, hit.index);
    hit.onItem = x >= inner.left && x <= inner.right && y >= inner.top && y <= inner.bottom;
    return hit;
}

void FormatScoreLabel(char* buffer, size_t size, double score) {
    // Rounding before the split lets the carry reach the whole part: 0.9996 becomes 1000, shown as
    // 1.000.
    int n = static_cast<int>(score * 1000.0 + 0.5);
    snprintf(buffer, size, " %d.%03d %% ", n / 1000, n % 1000);
}

static int RoundedSide(double value) {
    int side = static_cast<int>(value + 0.5);
    return side > 0 ? side : 1;
}

ThumbnailPlacement PlaceThumbnail(const ListGeometry& g, const ListRect& box, int thumbWidth, int thumbHeight) {
    int limit = g.thumbSize - 8;
    int cw = thumbWidth < limit ? thumbWidth : limit;
    int ch = thumbHeight < limit ? thumbHeight : limit;
    ThumbnailPlacement p = {box.left, box.top, 1, 1};
    if (cw <= 0 || ch <= 0)
        return p;
    double fx = static_cast<double>(thumbWidth) / cw;
    double fy = static_cast<double>(thumbHeight) / ch;
    // The larger factor fits both sides and keeps the proportions: at limit 96, 200 x 100 gives
    // factors 2.08 and 1.04, hence 96 x 48. A thumbnail within the limit has factor 1 and is not
    // enlarged.
    double f = fx > fy ? fx : fy;
    p.width = RoundedSide(thumbWidth / f);
    p.height = RoundedSide(thumbHeight / f);
    p.x = (box.left + box.right - p.width) / 2;
    p.y = (box.top + box.bottom - p.height) / 2;
    return p;
}

int FitTextLength(const char* text, int maxWidth, TextWidthProc measure, void* context) {
    int length = static_cast<int>(strlen(text));
    // Measures again after each byte removed; the result is 0 when not even one byte fits.
    while (length > 0 && measure(context, text, length) > maxWidth)
        --length;
    return length;
}

static uint32_t ColourDistance(uint32_t candidate, uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    const uint32_t others[2] = {a, b};
    for (uint32_t other : others) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = static_cast<int>((candidate >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF);
            sum += static_cast<uint32_t>(d * d);
        }
    }
    return sum;
}

uint32_t ChooseSelectionColour(uint32_t shadow, uint32_t highlight) {
    const uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    uint32_t dRed = ColourDistance(red, shadow, highlight);
    uint32_t dGreen = ColourDistance(green, shadow, highlight);
    uint32_t dBlue = ColourDistance(blue, shadow, highlight);
    // Ties go to red before green and green before blue.
    if (dRed < dGreen)
        return dGreen >= dBlue ? green : blue;
    return dRed >= dBlue ? red : blue;
}
