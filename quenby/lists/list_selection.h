#pragma once

#include "quenby/lists/result_list.h"

// The selection rules of the list views: the block of cells a rubber band
// covers, band marking and its commit, clicks and the keyboard's step.
// Points are document points (client points with the scroll offset added)
// unless named client points. These change item flags only; the view
// redraws the frames that changed afterwards.

// The modifier keys a press or a move came with.
struct SelectionKeys {
    bool shift;
    bool ctrl;
};

// The items between two corners: those from firstIndex to lastIndex whose
// column lies in firstColumn..lastColumn.
struct ItemBlock {
    bool exists;
    int firstColumn, lastColumn;
    int firstIndex, lastIndex;
};

// The block between two document points. A corner that is not on a cell's
// inner rectangle is moved into the nearest cell interior first; when it
// still is not on one, or the corners cross, there is no block.
ItemBlock BlockBetween(const ResultList& list, ListPoint a, ListPoint b);
bool IsInBlock(const ResultList& list, const ItemBlock& block, int index);

// The item whose inner rectangle holds the document point, or -1 (between
// cells or past the last item).
int ItemAtPoint(const ResultList& list, ListPoint point);

// Clears Selected, BandState and InBand of every item that is selected or
// in the band.
void ClearItemSelection(ResultList* list);

// Marks the pending band from the anchor to the point. The result list
// toggles the covered items (adds them with Shift); without a block nothing
// is in the band. The group list ignores anchor and Shift: it selects at
// most the item under the point.
void MarkBand(ResultList* list, ListPoint anchor, ListPoint point, bool shift);

// Clears BandState and InBand on every item.
void ClearBand(ResultList* list);

// Selected takes the band's state for every item in the band; then the band
// is cleared.
void CommitBand(ResultList* list);

// A click at the point: clears the selection unless Ctrl is held; a double
// click selects the item under the point, any other click marks the band
// from the anchor, which moves to the point unless Shift is held. Answers
// the anchor.
ListPoint ClickSelection(ResultList* list, ListPoint anchor, ListPoint point, bool doubleClick, SelectionKeys keys);

// One step of the arrow keys from the client point last seen, (dx, dy) one
// cell in a direction: the item there becomes the target, or nothing moves
// (no wrap to another row, nothing below the last item). The press lands
// at the target's inner rectangle's top-left plus (2, 2), a client point.
struct KeyboardStep {
    bool moves;
    int current, target;
    ListPoint press;
};
KeyboardStep PlanKeyboardStep(const ResultList& list, ListPoint lastClientPoint, int dx, int dy);

// The status line's text for the item under the pointer: the result list
// leads with the score label, then "WH w x h" with the picture's size (the
// unexamined value as it is), the size text, the date text and the path.
void FormatHoverText(const ResultList& list,
                     int index,
                     const char* sizeText,
                     const char* dateText,
                     char* text,
                     int size);
