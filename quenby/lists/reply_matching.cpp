/*
 * Looks a path up by binary search under the list's order, with a key made from the file's present
 * status, and falls back to a linear path search that refreshes the stale record.
 */
#include "quenby/lists/reply_matching.h"

#include <string.h>

#include "quenby/lists/sort_orders.h"

int MatchReplyToItem(ResultList* list, const char* path, bool* moved) {
    *moved = false;
    ItemOrder order = CurrentItemOrder(*list);
    if (list->count == 0 || !order.compare || !path)
        return -1;
    ItemFileState state = ReadItemFileState(path);
    ResultItem key;
    memset(&key, 0, sizeof(key));
    key.path = const_cast<char*>(path);
    key.writeTime = state.writeTime;
    key.fileSize = state.size;
    int position = 0;
    if (FindItemPosition(list->items, list->count, key, order, &position))
        return position;
    // An unreadable file also reports size 0.
    if (state.size == 0)
        return -1;
    int index = FindResultItemByPath(*list, path);
    if (index < 0)
        return -1;
    list->items[index].writeTime = state.writeTime;
    list->items[index].fileSize = state.size;
    *moved = SortResultList(list);
    if (FindItemPosition(list->items, list->count, key, order, &position))
        return position;
    // The key has no score or dimensions, so those orders can miss it.
    return FindResultItemByPath(*list, path);
}
