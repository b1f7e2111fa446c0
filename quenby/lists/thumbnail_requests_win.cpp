/*
 * Chooses where the thumbnail of a list item comes from: the folder's cache, Tolvo, or a decode in
 * this process. The kItemRequested bit steers it all: SendThumbnailBatch picks up the items
 * without it and marks them, so callers choose a batch by setting or clearing the bit beforehand.
 * RequestVisibleThumbnailsFirst does so twice to put the visible rows ahead. RequestOneThumbnail
 * bypasses the batch and counts its repeats in the same flags word.
 */
#include "quenby/lists/thumbnail_requests.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"
#include "quenby/lists/list_paint.h"
#include "quenby/lists/request_block.h"
#include "quenby/lists/same_file.h"
#include "quenby/lists/thumbnail_cache_link.h"
#include "quenby/lists/thumbnail_loading.h"
#include "quenby/lists/tolvo_link.h"

namespace {

constexpr uint32_t kMostRetries = 16;

bool AllHaveThumbnails(const ResultList& list) {
    for (int i = 0; i < list.count; ++i)
        if (!(list.items[i].flags & kItemHasThumbnail))
            return false;
    return true;
}

// Tolvo names the picture in a 512-byte field; longer paths it never answers.
bool FitsAReply(const char* path) {
    // Strictly less, to leave room for the terminating zero: 511 bytes fit, 512 do not.
    return strlen(path) < static_cast<size_t>(kTolvoReplyPathSize);
}

// Takes the thumbnail step of a cache record that holds a thumbnail of the
// file as it is now; false when the record cannot be used.
bool TakeCacheRecord(ResultItem* item, const RasSamnairRecord* record) {
    // A record with neither image nor alpha bytes holds no picture to show, and one with another
    // write time belongs to an older state of the file.
    if (!record || (!record->imageBytes && !record->alphaBytes) ||
        !WriteTimesMatch(item->path, record->writeTime, item->writeTime))
        return false;
    // The cast only suits the field's type; LoadFromCacheRecord reads the record as const again
    // and clears the pointer.
    item->cacheRecord = const_cast<RasSamnairRecord*>(record);
    uint32_t flags = item->flags & ~(kItemLoaderFlagA | kItemLoaderFlagB | kItemLzwKnown | kItemUsesLzw);
    flags |= (record->flags & RAS_SAMNAIR_LOADER_FLAG_A) ? kItemLoaderFlagA : 0;
    flags |= (record->flags & RAS_SAMNAIR_LOADER_FLAG_B) ? kItemLoaderFlagB : 0;
    flags |= (record->flags & RAS_SAMNAIR_LZW_KNOWN) ? kItemLzwKnown : 0;
    flags |= (record->flags & RAS_SAMNAIR_USES_LZW) ? kItemUsesLzw : 0;
    // Never sent to Tolvo: the cache has it.
    item->flags = (flags & ~kItemHasThumbnail) | kItemRequested;
    item->thumbWidth = record->thumbWidth;
    item->thumbHeight = record->thumbHeight;
    item->imageWidth = record->imageWidth;
    item->imageHeight = record->imageHeight;
    item->fileType = record->fileType;
    return true;
}

// Paths noted while a batch is built, decoded by the list once it is sent.
struct LocalPaths {
    // Null until the first path is noted. The array and the copies in it belong to this struct
    // until DecodeLocalPaths frees them.
    char** paths;
    int count;
};

// The capacity is the list's count and a batch notes an item at most once, so the array cannot
// overflow. When memory runs out the path is dropped, and its item stays marked as requested.
void NoteLocalPath(LocalPaths* local, const char* path, int capacity) {
    if (!local->paths) {
        local->paths = static_cast<char**>(RasMalloc(sizeof(char*) * static_cast<size_t>(capacity)));
        if (!local->paths)
            return;
    }
    char* copy = CopyTextToRasterHeap(path);
    if (!copy)
        return;
    local->paths[local->count++] = copy;
}

// Loads each noted file; loading sorts the list, so each is found by path.
void DecodeLocalPaths(ResultList* list, HWND view, LocalPaths* local) {
    for (int i = 0; i < local->count; ++i) {
        int index = FindResultItemByPath(*list, local->paths[i]);
        // A path no longer in the list is skipped, but its copy is still freed.
        if (index >= 0)
            LoadItemThumbnail(list, view, index, 1, nullptr, 0, false, true);
        RasFree(local->paths[i]);
    }
    RasFree(local->paths);
}

}  // namespace

void SendThumbnailBatch(ResultList* list, HWND view) {
    bool anyWanted = false;
    for (int i = 0; i < list->count && !anyWanted; ++i)
        anyWanted = !(list->items[i].flags & kItemRequested);
    if (!anyWanted)
        return;
    RequestBlock block = {nullptr, 0, 0};
    LocalPaths local = {nullptr, 0};
    HWND tolvo = static_cast<HWND>(list->tolvoWindow);
    bool abandoned = false;
    for (int i = 0; i < list->count && !abandoned; ++i) {
        ResultItem& item = list->items[i];
        if (item.flags & kItemRequested)
            continue;
        // Marked even when no Tolvo window is known.
        item.flags |= kItemRequested;
        if (!FitsAReply(item.path)) {
            NoteLocalPath(&local, item.path, list->count);
            continue;
        }
        // Without memory the batch is abandoned; its items stay marked.
        abandoned = !AppendRequestRecord(&block, kTolvoRequestSmooth, item.path);
    }
    // Nothing is posted when the batch was abandoned, when only long paths were found or when no
    // Tolvo window is known.
    if (!abandoned && block.length && tolvo)
        RequestTolvoThumbnails(view, tolvo, block.bytes, static_cast<DWORD>(block.length));
    FreeRequestBlock(&block);
    // Comes last because each load may sort the list, while the loop above walks it by index.
    DecodeLocalPaths(list, view, &local);
}

void RequestOneThumbnail(ResultList* list, HWND view, int index, int smooth) {
    HWND tolvo = static_cast<HWND>(list->tolvoWindow);
    if (!tolvo || index < 0 || index >= list->count)
        return;
    ResultItem& item = list->items[index];
    // The count sits in the lowest bits of the flags, so it can be or-ed back without a shift:
    // with 3 repeats behind it, the item gets its count cleared and then set to 4.
    uint32_t retries = item.flags & kItemRetryCountMask;
    if (retries >= kMostRetries || !FitsAReply(item.path))
        return;
    // Marked as requested, so that the next batch does not send the same item again. The repeat
    // counts even if the request block cannot be built.
    item.flags =
        (item.flags & ~(kItemRequested | kItemHasThumbnail | kItemRetryCountMask)) | (retries + 1) | kItemRequested;
    RequestBlock block = {nullptr, 0, 0};
    if (AppendRequestRecord(&block, smooth ? kTolvoRequestSmooth : 0, item.path))
        RequestTolvoThumbnails(view, tolvo, block.bytes, static_cast<DWORD>(block.length));
    FreeRequestBlock(&block);
}

int RequestThumbnailOnAdd(ResultList* list, HWND view, int index) {
    ResultItem* item = &list->items[index];
    const char* name = nullptr;
    if (!OpenItemCache(list, item->path, &name))
        return 0;
    // The load follows at once, while the record just found is still the one noted in the item.
    if (TakeCacheRecord(item, RasSamnairGet(list->cacheHandle, name))) {
        LoadItemThumbnail(list, view, index, 1, nullptr, 0, false, true);
        return 1;
    }
    // The path is kept: a file decoded by the list itself is loaded (and the
    // list sorted) inside the batch.
    char* path = item->path;
    SendThumbnailBatch(list, view);
    // Sorting moves items but not their path strings, so the same pointer at the same index means
    // that the item has not moved. Otherwise it is searched for by path, and may be gone.
    int now = list->items[index].path == path ? index : FindResultItemByPath(*list, path);
    if (now >= 0)
        PaintCellIfVisible(list, view, now);
    return 1;
}

void RequestVisibleThumbnailsFirst(ResultList* list, HWND view) {
    if (!view || AllHaveThumbnails(*list))
        return;
    RECT client;
    GetClientRect(view, &client);
    const ListGeometry& g = list->geometry;
    VisibleRange range = ComputeVisibleRange(g, ListRect{client.left, client.top, client.right, client.bottom});
    // Everything is marked first and then only the visible items without a thumbnail are unmarked,
    // so the first batch holds just those.
    for (int i = 0; i < list->count; ++i)
        list->items[i].flags |= kItemRequested;
    for (int i = 0; i < list->count; ++i) {
        ResultItem& item = list->items[i];
        if (IsInVisibleRange(g, range, i) && !(item.flags & kItemHasThumbnail))
            item.flags &= ~kItemRequested;
    }
    // Must precede both batches, or it would cancel the requests they send.
    CancelThumbnailRequests(list, view);
    SendThumbnailBatch(list, view);
    // The visible items keep their mark from the first batch and are not sent twice. With 100
    // short paths, all missing, and rows 10 to 19 in view, the first message carries ten paths and
    // the second ninety.
    for (int i = 0; i < list->count; ++i) {
        ResultItem& item = list->items[i];
        if (!IsInVisibleRange(g, range, i) && !(item.flags & kItemHasThumbnail))
            item.flags &= ~kItemRequested;
    }
    SendThumbnailBatch(list, view);
}

void CancelThumbnailRequests(ResultList* list, HWND view) {
    // Only Tolvo is told. The items keep their kItemRequested marks, so a caller that wants them
    // sent again has to clear those itself.
    CancelTolvo(view, static_cast<HWND>(list->tolvoWindow));
}

void DeleteFromThumbnailCache(ResultList* list, const char* path) {
    const char* name = nullptr;
    if (OpenItemCache(list, path, &name))
        RasSamnairDelete(list->cacheHandle, name);
}

void CloseThumbnailCache(ResultList* list) {
    CloseListCache(list);
}
