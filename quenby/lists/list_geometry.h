#pragma once

#include <stddef.h>
#include <stdint.h>

// A rectangle of the grid. Cell rectangles and those derived from them are
// inclusive on every edge; client rectangles from the system exclude their
// right and bottom edge.
struct ListRect {
    int left, top, right, bottom;
};

// The grid of a list view, in pixels.
struct ListGeometry {
    int thumbSize;   // T
    int margin;      // M
    int cellWidth;   // T + 2M
    int rowHeight;   // cellWidth + 12
    int viewWidth;   // outer width minus 2
    int viewHeight;  // outer height
    int columns;     // at least 1
    int perPage;     // items on the fully visible rows
    int scrollY;     // document y of the view's top edge, a multiple of rowHeight
};

constexpr int kThumbSize = 104;
constexpr int kCellMargin = 2;
// Room kept beside the columns for the vertical scroll bar.
constexpr int kScrollBarRoom = 20;
constexpr int kNameLineHeight = 12;

// The geometry of a new view: T = 104, nothing measured, scrolled to the top.
void InitListGeometry(ListGeometry* g);

// Measures a view of the given outer size and keeps the row that held the
// first visible item on top (as far as the end of the list allows).
void RelayoutListGeometry(ListGeometry* g, int outerWidth, int outerHeight, int count);

// The last row the scroll bar can reach.
int LastScrollRow(const ListGeometry& g, int count);

// Lowers scrollY to the last reachable row when it lies beyond it.
void ClampListScroll(ListGeometry* g, int count);

ListRect CellRect(const ListGeometry& g, int index);
ListRect CellBackgroundRect(const ListGeometry& g, int index);
ListRect CellImageBox(const ListGeometry& g, int index);
ListRect CellInnerRect(const ListGeometry& g, int index);
// The centre part of the inner rectangle from which a press drags files.
ListRect CellDragArea(const ListGeometry& g, int index);
// Whether the point lies strictly inside the drag area of the cell.
bool IsInDragArea(const ListGeometry& g, int index, int x, int y);

// The cells a client rectangle (right and bottom excluded) touches.
struct VisibleRange {
    int firstColumn, lastColumn;
    int firstIndex, lastIndex;
};
VisibleRange ComputeVisibleRange(const ListGeometry& g, const ListRect& clientRect);
bool IsInVisibleRange(const ListGeometry& g, const VisibleRange& range, int index);

// Hit test of a client point: the index of the cell under it (which may be
// past the last item) and whether it lies on the cell's inner rectangle.
struct CellHit {
    int index;
    bool onItem;
};
CellHit HitTestCell(const ListGeometry& g, int x, int y);

// " %d.%03d %% " of the score rounded to thousandths.
void FormatScoreLabel(char* buffer, size_t size, double score);

// Where a thumbnail of the given size is drawn in the image box: reduced
// to at most T - 8 pixels on each side and centred.
struct ThumbnailPlacement {
    int x, y, width, height;
};
ThumbnailPlacement PlaceThumbnail(const ListGeometry& g, const ListRect& imageBox, int thumbWidth, int thumbHeight);

// The number of leading bytes of text whose measured width is at most
// maxWidth, taking bytes off the end one at a time.
typedef int (*TextWidthProc)(void* context, const char* text, int length);
int FitTextLength(const char* text, int maxWidth, TextWidthProc measure, void* context);

// The one of pure red, green and blue that lies farthest from the two
// system colours together; colours as 0x00BBGGRR.
uint32_t ChooseSelectionColour(uint32_t shadowColour, uint32_t highlightColour);
