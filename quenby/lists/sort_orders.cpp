/*
 * Supplies the comparators behind the list orders and the search and sort that use them. Each
 * comparator is ascending and settles ties with further keys, so two records compare equal only
 * when the path matches as well. CompareInOrder applies the direction in one place, and both
 * FindItemPosition and SortItems go through it, so a search agrees with the order the list was
 * sorted by. The comparator must not be null when searching; SortItems checks for that itself.
 */
#include "quenby/lists/sort_orders.h"

#include <string.h>

#include "quenby/lists/path_compare.h"

template <typename T>
static int CompareValues(T a, T b) {
    // Comparing instead of subtracting avoids overflow and also serves the unsigned sizes and the
    // double scores.
    return a < b ? -1 : (a > b ? 1 : 0);
}

static bool IsExamined(const ResultItem* item) {
    return item->fileType != 0;
}

// Unexamined items come first; two unexamined items tie on this key.
static int CompareExaminedValue(const ResultItem* a, int32_t va, const ResultItem* b, int32_t vb) {
    // The values count only when both items are examined, so the kUnexaminedSize placeholder never
    // decides the order.
    bool ea = IsExamined(a), eb = IsExamined(b);
    if (ea != eb)
        return ea ? 1 : -1;
    return ea ? CompareValues(va, vb) : 0;
}

static int CompareByName(const ResultItem* a, const ResultItem* b) {
    int c = ComparePathsFolded(a->path, b->path);
    return c ? c : CompareValues(a->writeTime, b->writeTime);
}

static int CompareByDate(const ResultItem* a, const ResultItem* b) {
    int c = CompareValues(a->writeTime, b->writeTime);
    return c ? c : ComparePathsFolded(a->path, b->path);
}

static int CompareByExtension(const ResultItem* a, const ResultItem* b) {
    const char* ea = FindPathExtension(a->path);
    const char* eb = FindPathExtension(b->path);
    int c = 0;
    // A path without an extension sorts first: if only b has one, this gives 0 - 1 = -1. Two
    // without one tie and go on to the name.
    if (!ea || !eb)
        c = (ea ? 1 : 0) - (eb ? 1 : 0);
    else
        c = ComparePathsFolded(ea, eb);
    return c ? c : CompareByName(a, b);
}

static int CompareBySize(const ResultItem* a, const ResultItem* b) {
    int c = CompareValues(a->fileSize, b->fileSize);
    return c ? c : ComparePathsFolded(a->path, b->path);
}

static int CompareByWidth(const ResultItem* a, const ResultItem* b) {
    int c = CompareExaminedValue(a, a->imageWidth, b, b->imageWidth);
    // Equal widths are settled by height, then by path; CompareByHeight swaps the first two keys.
    if (!c)
        c = CompareExaminedValue(a, a->imageHeight, b, b->imageHeight);
    return c ? c : ComparePathsFolded(a->path, b->path);
}

static int CompareByHeight(const ResultItem* a, const ResultItem* b) {
    int c = CompareExaminedValue(a, a->imageHeight, b, b->imageHeight);
    if (!c)
        c = CompareExaminedValue(a, a->imageWidth, b, b->imageWidth);
    return c ? c : ComparePathsFolded(a->path, b->path);
}

// The area wraps as a signed 32-bit product, as the order has always done.
static int32_t WrappedArea(const ResultItem* item) {
    // The product is formed unsigned because signed overflow is undefined. 50000 x 50000 gives
    // 2500000000, which becomes -1794967296 and sorts before small pictures.
    uint32_t product = static_cast<uint32_t>(item->imageWidth) * static_cast<uint32_t>(item->imageHeight);
    return static_cast<int32_t>(product);
}

static int CompareByArea(const ResultItem* a, const ResultItem* b) {
    // The 0 passed for an unexamined item is never compared; it only spares multiplying the
    // placeholders.
    int c = CompareExaminedValue(a, IsExamined(a) ? WrappedArea(a) : 0, b, IsExamined(b) ? WrappedArea(b) : 0);
    return c ? c : CompareByWidth(a, b);
}

static int CompareByScore(const ResultItem* a, const ResultItem* b) {
    int c = CompareValues(a->score, b->score);
    return c ? c : ComparePathsFolded(a->path, b->path);
}

ItemComparator GetItemComparator(int sortType, bool hasScore) {
    switch (sortType) {
        case kSortByName:
            return CompareByName;
        case kSortByDate:
            return CompareByDate;
        case kSortByExtension:
            return CompareByExtension;
        case kSortBySize:
            return CompareBySize;
        case kSortByArea:
            return CompareByArea;
        case kSortByWidth:
            return CompareByWidth;
        case kSortByHeight:
            return CompareByHeight;
        case kSortByScore:
            return hasScore ? CompareByScore : nullptr;
    }
    return nullptr;
}

static int CompareInOrder(const ResultItem& a, const ResultItem& b, ItemOrder order) {
    int c = order.compare(&a, &b);
    // Descending order reverses the tie-breaking keys too, so equal sizes then list their paths
    // from z to a.
    return order.ascending ? c : -c;
}

// For times 10, 20, 30 and key 25, ascending, the middle item 20 is smaller, so lo and pos become
// 2; then 30 is greater, so pos stays 2 and the key belongs before 30. An empty range answers 0
// with position 0.
int FindItemPosition(const ResultItem* items, int count, const ResultItem& key, ItemOrder order, int* position) {
    int lo = 0, hi = count - 1, pos = 0;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareInOrder(items[mid], key, order);
        if (c > 0) {
            hi = mid - 1;
            pos = mid;
        } else if (c < 0) {
            lo = mid + 1;
            pos = lo;
        } else {
            *position = mid;
            return 1;
        }
    }
    *position = pos;
    return 0;
}

bool SortItems(ResultItem* items, int count, ItemOrder order) {
    if (!order.compare || count < 2)
        return false;
    bool moved = false;
    for (int i = 1; i < count; ++i) {
        // An item not before its predecessor would be found in place (or
        // equal to an item before it) by the search: it stays either way.
        if (CompareInOrder(items[i - 1], items[i], order) <= 0)
            continue;
        int pos = 0;
        if (FindItemPosition(items, i, items[i], order, &pos) || pos == i)
            continue;
        // The copy is needed because the shift overwrites slot i: with i = 4 and pos = 1, records
        // 1 to 3 move to 2 to 4. The path pointer travels with the record, so ownership does not
        // change.
        ResultItem saved = items[i];
        memmove(items + pos + 1, items + pos, sizeof(ResultItem) * static_cast<size_t>(i - pos));
        items[pos] = saved;
        moved = true;
    }
    return moved;
}
