/*
 * Keeps the records behind a list view: it appends them from the file status on disk, removes
 * them, checks them against their files and walks the selection. InitResultList must run first,
 * since the other functions rely on its zeroed pointers, counts and pool id. Each record owns its
 * path on the raster heap and its picture in the list's pool, so both are released before a record
 * is dropped. Appending puts the record at the end without sorting; SortResultList has to follow
 * before a binary search can rely on the order.
 */
#include "quenby/lists/result_list.h"

#include <string.h>

#include "folderkit/folderkit.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"
#include "quenby/commands/image_store.h"
#include "quenby/lists/path_compare.h"
#include "quenby/lists/same_file.h"

constexpr int kFirstItemCapacity = 16;

void InitResultList(ResultList* list, ListKind kind) {
    memset(list, 0, sizeof(*list));
    list->kind = kind;
    list->sortType = kind == kResultListKind ? kSortByScore : kSortByDate;
    list->sortUp = 0;
    list->enabled = 1;
    InitListGeometry(&list->geometry);
}

bool ListHasScores(const ResultList& list) {
    return list.kind == kResultListKind;
}

const char* ListPoolName(const ResultList& list) {
    return list.kind == kResultListKind ? "QuenbyDstList" : "QuenbyAllList";
}

// The comparator is null for a score order on a list without scores, so callers test it before
// searching.
ItemOrder CurrentItemOrder(const ResultList& list) {
    return ItemOrder{GetItemComparator(list.sortType, ListHasScores(list)), list.sortUp != 0};
}

ItemFileState ReadItemFileState(const char* path) {
    VexFileStatus status;
    // The zeros stand when the status call fails, so such a file reads as not existing, with size
    // 0 and time 0.
    ItemFileState state = {0, 0, 0};
    if (VexGetFileStatus(path, &status)) {
        state.exists = 1;
        state.writeTime = status.writeTime;
        state.size = static_cast<unsigned>(status.size);
    }
    return state;
}

int AppendResultItem(ResultList* list, const char* path, double score) {
    if (!path)
        return 0;
    ItemFileState state = ReadItemFileState(path);
    if (!state.exists)
        return 0;
    // The pool outlives a failed append and the removal of the last item; only ReleaseResultItems
    // destroys it.
    if (!list->poolId)
        list->poolId = CreateImagePool(ListPoolName(*list), list->geometry.thumbSize, list->geometry.thumbSize);
    if (!GrowRasterTable(&list->items, list->count, &list->capacity, kFirstItemCapacity))
        return 0;
    ResultItem* item = &list->items[list->count];
    // The slot lies past count until the increment at the end, so a failed path copy leaves the
    // list as it was.
    memset(item, 0, sizeof(*item));
    item->path = CopyTextToRasterHeap(path);
    if (!item->path)
        return 0;
    if (ListHasScores(*list))
        item->score = score;
    item->writeTime = state.writeTime;
    item->fileSize = state.size;
    item->imageWidth = kUnexaminedSize;
    item->imageHeight = kUnexaminedSize;
    ++list->count;
    return 1;
}

static void ReleaseItemContent(ResultList* list, ResultItem* item) {
    RasFree(item->path);
    item->path = nullptr;
    if (item->imageId)
        RemovePoolImage(list->poolId, item->imageId);
    item->imageId = 0;
}

void RemoveResultItem(ResultList* list, int index) {
    if (index < 0 || index >= list->count)
        return;
    ReleaseItemContent(list, &list->items[index]);
    // With 5 items and index 1, the 3 records behind it move down one place, and their paths and
    // image ids move with them.
    memmove(list->items + index, list->items + index + 1,
            sizeof(ResultItem) * static_cast<size_t>(list->count - index - 1));
    if (--list->count == 0) {
        RasFree(list->items);
        list->items = nullptr;
        list->capacity = 0;
    }
}

void ReleaseResultItems(ResultList* list) {
    for (int i = 0; i < list->count; ++i)
        ReleaseItemContent(list, &list->items[i]);
    RasFree(list->items);
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
    // Pictures were removed from the pool one by one above, so the pool goes last; the id of 0
    // makes the next append create a new one.
    if (list->poolId)
        DestroyImagePool(list->poolId);
    list->poolId = 0;
}

int FindResultItemByPath(const ResultList& list, const char* path) {
    for (int i = 0; i < list.count; ++i) {
        if (ComparePathsFolded(list.items[i].path, path) == 0)
            return i;
    }
    return -1;
}

bool SortResultList(ResultList* list) {
    return SortItems(list->items, list->count, CurrentItemOrder(*list));
}

bool RevalidateResultItems(ResultList* list, ItemGoneProc onGone) {
    bool changed = false;
    // Going backwards, a removal shifts only records that were already checked.
    for (int i = list->count - 1; i >= 0; --i) {
        ResultItem* item = &list->items[i];
        ItemFileState state = ReadItemFileState(item->path);
        if (!state.exists) {
            // The callback comes before the removal because item->path is freed there.
            if (onGone)
                onGone(list, item->path);
            RemoveResultItem(list, i);
            changed = true;
            continue;
        }
        bool differs = state.size != item->fileSize || !WriteTimesMatch(item->path, state.writeTime, item->writeTime);
        // The stored time and size stay as they are, so the list keeps its order; MatchReplyToItem
        // brings them up to date. Clearing the retry count along with the two flags gives the item
        // a fresh start.
        if (differs || !(item->flags & kItemHasThumbnail)) {
            if (item->imageId)
                RemovePoolImage(list->poolId, item->imageId);
            item->imageId = 0;
            item->flags &= ~(kItemRequested | kItemHasThumbnail | kItemRetryCountMask);
            changed = true;
        }
    }
    return changed;
}

int ResultItemPathAt(const ResultList& list, int index, char* buffer, size_t size) {
    if (index < 0 || index >= list.count || !buffer || size == 0)
        return 0;
    size_t length = strlen(list.items[index].path);
    // The closing zero needs room too: a 10-character path takes a buffer of 11, and a shorter
    // buffer gets nothing instead of a cut path.
    if (length >= size)
        return 0;
    memcpy(buffer, list.items[index].path, length + 1);
    return 1;
}

int NextSelectedItem(const ResultList& list, int index) {
    // An index of -1 or less starts at item 0, so passing back the last answer walks the whole
    // selection until -1.
    for (int i = index < -1 ? 0 : index + 1; i < list.count; ++i) {
        if (list.items[i].flags & kItemSelected)
            return i;
    }
    return -1;
}

int PreviousSelectedItem(const ResultList& list, int index) {
    // An index equal to count is valid and starts at the last item, as does an index out of range.
    int start = (index < 0 || index > list.count) ? list.count : index;
    for (int i = start - 1; i >= 0; --i) {
        if (list.items[i].flags & kItemSelected)
            return i;
    }
    return -1;
}

int CountSelectedItems(const ResultList& list) {
    int n = 0;
    for (int i = NextSelectedItem(list, -1); i >= 0; i = NextSelectedItem(list, i))
        ++n;
    return n;
}

int ChangeAllSelections(ResultList* list, SelectionChange change) {
    if (list->count == 0)
        return 0;
    for (int i = 0; i < list->count; ++i) {
        uint32_t& flags = list->items[i].flags;
        if (change == kSelectAll)
            flags |= kItemSelected;
        else if (change == kSelectNone)
            flags &= ~kItemSelected;
        else
            flags ^= kItemSelected;
    }
    return 1;
}
