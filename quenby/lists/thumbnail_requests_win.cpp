#include "quenby/lists/thumbnail_requests.h"

#include "quenby/lists/list_paint.h"

static bool AllHaveThumbnails(const ResultList& list) {
    for (int i = 0; i < list.count; ++i) {
        if (!(list.items[i].flags & kItemHasThumbnail))
            return false;
    }
    return true;
}

void SendThumbnailBatch(ResultList* list, HWND) {
    // Items are marked even when no Tolvo window is known.
    for (int i = 0; i < list->count; ++i)
        list->items[i].flags |= kItemRequested;
}

int RequestThumbnailOnAdd(ResultList* list, HWND view, int index) {
    SendThumbnailBatch(list, view);
    PaintCellIfVisible(list, view, index);
    return 1;
}

void RequestVisibleThumbnailsFirst(ResultList* list, HWND view) {
    if (!view || AllHaveThumbnails(*list))
        return;
    RECT client;
    GetClientRect(view, &client);
    const ListGeometry& g = list->geometry;
    VisibleRange range = ComputeVisibleRange(g, ListRect{client.left, client.top, client.right, client.bottom});
    for (int i = 0; i < list->count; ++i)
        list->items[i].flags |= kItemRequested;
    for (int i = 0; i < list->count; ++i) {
        ResultItem& item = list->items[i];
        if (IsInVisibleRange(g, range, i) && !(item.flags & kItemHasThumbnail))
            item.flags &= ~kItemRequested;
    }
    SendThumbnailBatch(list, view);
    for (int i = 0; i < list->count; ++i) {
        ResultItem& item = list->items[i];
        if (!IsInVisibleRange(g, range, i) && !(item.flags & kItemHasThumbnail))
            item.flags &= ~kItemRequested;
    }
    SendThumbnailBatch(list, view);
}

void DeleteFromThumbnailCache(ResultList*, const char*) {}

void CloseThumbnailCache(ResultList* list) {
    list->cacheHandle = nullptr;
    list->cacheFolder[0] = 0;
}
