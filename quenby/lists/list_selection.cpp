/*
 * Turns clicks, drags and arrow keys into changes of the item flags, without drawing anything. A
 * selection in progress is held in two flags: InBand says that an item is covered, and BandState
 * says what its Selected flag will become. MarkBand sets them while Selected keeps its old value
 * in the result list, and CommitBand later copies the state over and clears both. Points arrive in
 * document coordinates and lose the scroll offset before the hit test; the keyboard step works
 * with client points throughout.
 */
#include "quenby/lists/list_selection.h"

#include <stdio.h>

namespace {

bool IsItem(const ResultList& list, int index) {
    return index >= 0 && index < list.count;
}

CellHit HitDocumentPoint(const ResultList& list, ListPoint point) {
    return HitTestCell(list.geometry, point.x, point.y - list.geometry.scrollY);
}

void SetFlag(ResultItem& item, uint32_t flag, bool on) {
    item.flags = on ? (item.flags | flag) : (item.flags & ~flag);
}

}  // namespace

ItemBlock BlockBetween(const ResultList& list, ListPoint a, ListPoint b) {
    const ListGeometry& g = list.geometry;
    ItemBlock none = {false, 0, 0, 0, -1};
    // The corners are sorted on each axis separately, so a drag towards the upper left gives the
    // same block as one towards the lower right.
    int left = a.x < b.x ? a.x : b.x, right = a.x < b.x ? b.x : a.x;
    int top = (a.y < b.y ? a.y : b.y) - g.scrollY, bottom = (a.y < b.y ? b.y : a.y) - g.scrollY;
    CellHit hitA = HitTestCell(g, left, top);
    CellHit hitB = HitTestCell(g, right, bottom);
    if (!hitA.onItem || !hitB.onItem) {
        // 2M + 5 pixels beyond an inner edge lies inside the neighbouring
        // cell's inner rectangle.
        int step = 2 * g.margin + 5;
        ListRect innerA = CellInnerRect(g, hitA.index), innerB = CellInnerRect(g, hitB.index);
        // The first corner only moves right and down: before the inner rectangle it goes just
        // inside, behind it into the next cell. With margin 4 the step is 13, so an inner right
        // edge of 100 moves a left of 103 to 113.
        if (left < innerA.left)
            left = innerA.left + 1;
        if (left > innerA.right)
            left = innerA.right + step;
        if (top < innerA.top)
            top = innerA.top + 1;
        if (top > innerA.bottom)
            top = innerA.bottom + step;
        // The second corner mirrors this and only moves left and up, so the block never grows
        // beyond the cells the drag touched.
        if (right > innerB.right)
            right = innerB.right - 1;
        if (right < innerB.left)
            right = innerB.left - step;
        if (bottom > innerB.bottom)
            bottom = innerB.bottom - 1;
        if (bottom < innerB.top)
            bottom = innerB.top - step;
        hitA = HitTestCell(g, left, top);
        hitB = HitTestCell(g, right, bottom);
        if (!hitA.onItem || !hitB.onItem)
            return none;
    }
    int columnA = hitA.index % g.columns, columnB = hitB.index % g.columns;
    // A drag wholly inside the gap between two columns ends here: its left side moved to the right
    // column and its right side to the left one, so the corners have crossed.
    if (hitB.index < hitA.index || columnB < columnA)
        return none;
    ItemBlock block;
    block.exists = true;
    block.firstColumn = columnA;
    block.lastColumn = columnB;
    block.firstIndex = hitA.index > 0 ? hitA.index : 0;
    // The end is limited to the last item. In an empty list it becomes -1, below firstIndex, so
    // loops over the block do not run.
    block.lastIndex = hitB.index < list.count - 1 ? hitB.index : list.count - 1;
    return block;
}

bool IsInBlock(const ResultList& list, const ItemBlock& block, int index) {
    if (!block.exists || index < block.firstIndex || index > block.lastIndex)
        return false;
    // The index range alone would take in whole rows. With 4 columns, a block from 1 to 6 over
    // columns 1 to 2 holds 1, 2, 5 and 6, but not 3 or 4.
    int column = index % list.geometry.columns;
    return column >= block.firstColumn && column <= block.lastColumn;
}

int ItemAtPoint(const ResultList& list, ListPoint point) {
    CellHit hit = HitDocumentPoint(list, point);
    return hit.onItem && IsItem(list, hit.index) ? hit.index : -1;
}

void ClearItemSelection(ResultList* list) {
    for (int i = 0; i < list->count; ++i) {
        ResultItem& item = list->items[i];
        if (item.flags & (kItemSelected | kItemInBand))
            item.flags &= ~(kItemSelected | kItemBandState | kItemInBand);
    }
}

void MarkBand(ResultList* list, ListPoint anchor, ListPoint point, bool shift) {
    if (list->kind == kGroupListKind) {
        for (int i = 0; i < list->count; ++i)
            list->items[i].flags &= ~(kItemSelected | kItemInBand);
        int index = ItemAtPoint(*list, point);
        if (index >= 0)
            list->items[index].flags |= kItemBandState | kItemInBand;
        return;
    }
    ItemBlock block = BlockBetween(*list, anchor, point);
    if (!block.exists) {
        for (int i = 0; i < list->count; ++i)
            list->items[i].flags &= ~kItemInBand;
        return;
    }
    for (int i = block.firstIndex; i <= block.lastIndex; ++i) {
        if (!IsInBlock(*list, block, i))
            continue;
        ResultItem& item = list->items[i];
        // The toggle reads Selected, which stays unchanged until the commit, so moving over the
        // same item repeatedly gives the same state. A selected item is due to be deselected
        // without Shift and stays selected with it.
        SetFlag(item, kItemBandState, shift || !(item.flags & kItemSelected));
        item.flags |= kItemInBand;
    }
}

void ClearBand(ResultList* list) {
    for (int i = 0; i < list->count; ++i)
        list->items[i].flags &= ~(kItemBandState | kItemInBand);
}

void CommitBand(ResultList* list) {
    for (int i = 0; i < list->count; ++i) {
        ResultItem& item = list->items[i];
        // Items outside the band keep their selection. The band flags are cleared only after this
        // loop has read them.
        if (item.flags & kItemInBand)
            SetFlag(item, kItemSelected, (item.flags & kItemBandState) != 0);
    }
    ClearBand(list);
}

ListPoint ClickSelection(ResultList* list, ListPoint anchor, ListPoint point, bool doubleClick, SelectionKeys keys) {
    // Clearing comes before marking, so without Ctrl the toggle in MarkBand finds unselected items
    // and marks them for selection.
    if (!keys.ctrl)
        ClearItemSelection(list);
    if (doubleClick) {
        CellHit hit = HitDocumentPoint(*list, point);
        // Only the cell index is checked, not onItem, and Selected is set directly with no band to
        // commit.
        if (IsItem(*list, hit.index))
            list->items[hit.index].flags |= kItemSelected;
        return anchor;
    }
    if (!keys.shift)
        anchor = point;
    MarkBand(list, anchor, point, keys.shift);
    return anchor;
}

KeyboardStep PlanKeyboardStep(const ResultList& list, ListPoint last, int dx, int dy) {
    const ListGeometry& g = list.geometry;
    KeyboardStep step = {false, -1, -1, {0, 0}};
    int current = HitTestCell(g, last.x, last.y).index;
    // When the last point is on no item, the step starts from the cell at the top left of the
    // view.
    if (!IsItem(list, current))
        current = HitTestCell(g, 0, 0).index;
    if (!IsItem(list, current))
        return step;
    // The point moves by one cell's size: with cellWidth 100, a step right from x 150 tests x 250.
    // A point that meets no item leaves the target at the current one.
    int target = HitTestCell(g, last.x + dx * g.cellWidth, last.y + dy * g.rowHeight).index;
    if (!IsItem(list, target))
        target = current;
    step.current = current;
    step.target = target;
    if (target == current)
        return step;
    ListRect inner = CellInnerRect(g, target);
    step.moves = true;
    step.press = ListPoint{inner.left + 2, inner.top + 2};
    return step;
}

void FormatHoverText(const ResultList& list,
                     int index,
                     const char* sizeText,
                     const char* dateText,
                     char* text,
                     int size) {
    if (!IsItem(list, index)) {
        if (size > 0)
            text[0] = '\0';
        return;
    }
    const ResultItem& item = list.items[index];
    if (ListHasScores(list)) {
        char score[32];
        FormatScoreLabel(score, sizeof(score), item.score);
        // snprintf cuts a long text to the buffer and terminates it; with the path last, the cut
        // takes the path's end first.
        snprintf(text, static_cast<size_t>(size), "%s, WH %d x %d, %s, %s, %s", score, item.imageWidth,
                 item.imageHeight, sizeText, dateText, item.path);
    } else {
        snprintf(text, static_cast<size_t>(size), "WH %d x %d, %s, %s, %s", item.imageWidth, item.imageHeight, sizeText,
                 dateText, item.path);
    }
}
