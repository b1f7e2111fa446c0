/*
 * Keeps a bounded list of matches in descending score order. OpenExtraResults must come first,
 * since the other two read the list's fields; a capacity of 0 turns every offer into a no-op.
 */
#include "likeness/extra_results.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

unsigned OpenExtraResults(ExtraResults* list, unsigned capacity) {
    list->items = nullptr;
    list->capacity = 0;
    list->count = 0;
    if (capacity == 0) {
        return 0;
    }
    list->items = static_cast<LikenessMatch*>(RasMalloc(static_cast<size_t>(capacity) * sizeof(LikenessMatch)));
    if (list->items) {
        list->capacity = capacity;
    }
    return list->capacity;
}

void OfferExtraResult(ExtraResults* list, const char* path, double score) {
    if (!list || list->capacity == 0) {
        return;
    }
    // With 90, 80, 70 in a full list of three, 85 gets position 1; 70 falls out and 80 moves down,
    // giving 90, 85, 80. The position stays valid after the drop because a score above the last
    // one lands at or before it.
    unsigned pos = FindDescendingPosition(list->items, list->count, score);
    if (list->count == list->capacity) {
        if (!(list->items[list->count - 1].score < score)) {
            return;
        }
        // The lowest kept result falls out to make room.
        RasFree(list->items[list->count - 1].path);
        --list->count;
    }
    memmove(list->items + pos + 1, list->items + pos, (list->count - pos) * sizeof(LikenessMatch));
    list->items[pos].path = CopyTextToRasterHeap(path);
    list->items[pos].score = score;
    ++list->count;
}

void FreeExtraResults(ExtraResults* list) {
    if (list->items) {
        for (unsigned i = 0; i < list->count; ++i) {
            RasFree(list->items[i].path);
        }
        RasFree(list->items);
    }
    list->items = nullptr;
    list->capacity = 0;
    list->count = 0;
}
