/*
 * Changes a list's items or selection through the item functions and then brings the view in line
 * with the result. The order inside a change matters: the item count changes first, the scroll
 * offset is clamped to it, and the scroll bar is computed from both. The bar values last sent are
 * kept in the list and shared with the view code, so an unchanged bar is left alone. Selection
 * changes skip the scroll work and redraw only frames whose state differs.
 */
#include "quenby/lists/list_operations.h"

#include "outside/toolbelt/toolbelt.h"

#include "quenby/lists/list_paint.h"
#include "quenby/lists/list_services.h"
#include "quenby/lists/list_view.h"
#include "quenby/lists/thumbnail_requests.h"

// Sets the scroll bar after an add without drawing it at once: its frame is
// marked for repainting with the view's next paint, so that a burst of adds
// draws the bar once instead of once per row (drawing it costs far more than
// an add).
static void SetScrollBarAfterAdd(ResultList* list, HWND view) {
    const ListGeometry& g = list->geometry;
    // The bar counts in rows, not pixels: with rowHeight 120, scrollY 360 gives position 3, and
    // perPage 12 over 4 columns gives a page of 3. Both divisors must be nonzero, so the geometry
    // has to be laid out before an add with a view.
    int position = g.scrollY / g.rowHeight, last = LastScrollRow(g, list->count), page = g.perPage / g.columns;
    if (list->barSet && list->barPosition == position && list->barLast == last && list->barPage == page)
        return;
    SetScrollParam(view, SB_VERT, position, 0, last, page, 0);
    RedrawWindow(view, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    list->barSet = 1;
    list->barPosition = position;
    list->barLast = last;
    list->barPage = page;
}

static void ReportListCount(ResultList* list) {
    const ListViewServices& services = GetListViewServices();
    if (services.reportCount)
        services.reportCount(list->kind, list->count);
}

int AddListItem(ResultList* list, HWND view, const char* path, double score) {
    if (!AppendResultItem(list, path, score))
        return 0;
    int result = 1;
    if (view) {
        // The append put the new item at the end, so its index is the new count minus one.
        result = RequestThumbnailOnAdd(list, view, list->count - 1);
        // The item is listed even when its cache could not be opened, so the
        // scroll range and the count include it either way.
        ClampListScroll(&list->geometry, list->count);
        SetScrollBarAfterAdd(list, view);
    }
    ReportListCount(list);
    return result;
}

void RemoveListItem(ResultList* list, int index) {
    if (index < 0 || index >= list->count)
        return;
    RemoveResultItem(list, index);
    // Removing the last row can leave the offset beyond the end, so it is clamped before the bar
    // is computed from it.
    ClampListScroll(&list->geometry, list->count);
    SetListScrollBar(list);
    InvalidateListView(list);
    ReportListCount(list);
}

void ClearList(ResultList* list, HWND view) {
    ReleaseResultItems(list);
    CloseThumbnailCache(list);
    if (view)
        InvalidateRect(view, nullptr, TRUE);
}

int FindListItem(ResultList* list, const char* path) {
    return FindResultItemByPath(*list, path);
}

void ResortList(ResultList* list, HWND view) {
    // Without a compare function there is nothing to sort by, and the scroll position is kept as
    // well.
    if (!CurrentItemOrder(*list).compare)
        return;
    SortResultList(list);
    RequestVisibleThumbnailsFirst(list, view);
    list->geometry.scrollY = 0;
    SetListScrollBar(list);
    if (view)
        InvalidateRect(view, nullptr, TRUE);
}

void SetListEnabled(ResultList* list, int enabled) {
    list->enabled = enabled;
}

void CancelListThumbnails(ResultList* list) {
    CancelThumbnailRequests(list, ListWindow(list));
}

void RefreshList(ResultList* list) {
    HWND view = ListWindow(list);
    // The view and the tool buttons are updated only on a nonzero answer; the count and
    // listRefreshed are reported in either case.
    if (RevalidateResultItems(list, DeleteFromThumbnailCache)) {
        ClampListScroll(&list->geometry, list->count);
        SetListScrollBar(list);
        SendThumbnailBatch(list, view);
        InvalidateListView(list);
        const ListViewServices& services = GetListViewServices();
        if (services.refreshToolButtons)
            services.refreshToolButtons();
    }
    ReportListCount(list);
    const ListViewServices& services = GetListViewServices();
    if (services.listRefreshed)
        services.listRefreshed(list->kind);
}

int SelectListItemByPath(ResultList* list, const char* path) {
    // A null path counts as not found and never reaches the search.
    int index = path ? FindResultItemByPath(*list, path) : -1;
    if (index < 0)
        return -1;
    list->items[index].flags |= kItemSelected;
    RedrawChangedFrames(list);
    return index;
}

int ListPathAt(ResultList* list, int index, char* buffer, size_t size) {
    return ResultItemPathAt(*list, index, buffer, size);
}

int ListIterationStart() {
    return -1;
}

int ListNextSelected(ResultList* list, int index) {
    return NextSelectedItem(*list, index);
}

int ListPreviousSelected(ResultList* list, int index) {
    return PreviousSelectedItem(*list, index);
}

int ListSelectedCount(ResultList* list) {
    return CountSelectedItems(*list);
}

// Reduces the answer of the change to 1 or 0 and leaves the screen alone when it was zero.
static int ChangeSelectionsAndFrames(ResultList* list, SelectionChange change) {
    if (!ChangeAllSelections(list, change))
        return 0;
    RedrawChangedFrames(list);
    return 1;
}

int ListSelectAll(ResultList* list) {
    return ChangeSelectionsAndFrames(list, kSelectAll);
}

int ListClearAll(ResultList* list) {
    return ChangeSelectionsAndFrames(list, kSelectNone);
}

int ListReverseAll(ResultList* list) {
    return ChangeSelectionsAndFrames(list, kSelectReverse);
}
