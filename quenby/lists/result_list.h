#pragma once

#include <stddef.h>

#include "common/path_separator.h"
#include "quenby/lists/list_geometry.h"
#include "quenby/lists/result_item.h"
#include "quenby/lists/sort_orders.h"

// The two kinds of list view built from this module.
enum ListKind {
    kResultListKind,  // the similar pictures of a search, with scores
    kGroupListKind,   // one reference picture per search-all group
};

struct ListPoint {
    int x, y;
};

// Mouse and keyboard state of a view.
struct ListInteraction {
    ListPoint anchor;      // document point clicks and bands select from
    ListPoint pressPoint;  // document point of the last left press
    ListPoint lastPoint;   // client point last seen with the button held
    unsigned lastClickTime;
    int captured;
    int doubleClick;
    int synthesized;
    int deferred;
    int bandShown;                 // the XOR rubber band is on screen
    ListPoint bandStart, bandEnd;  // document points of the shown band
};

// The state of one list view: its items and everything drawn from them.
struct ResultList {
    ListKind kind;
    ResultItem* items;
    int count;
    int capacity;
    void* window;  // the view's window, null before creation
    int sortType;
    int sortUp;   // 1 ascending ("Up"), 0 descending
    int enabled;  // input accepted
    int poolId;   // image pool of the thumbnails, 0 until the first add
    void* cacheHandle;
    char cacheFolder[kPathBufferSize];
    void* tolvoWindow;
    ListGeometry geometry;
    ListInteraction interaction;
    // What the scroll bar was last set to (valid when barSet), so that adds
    // that change nothing leave the bar alone: redrawing it costs far more
    // than adding an item.
    int barSet;
    int barPosition, barLast, barPage;
};

// An empty list of the kind with its default order.
void InitResultList(ResultList* list, ListKind kind);

bool ListHasScores(const ResultList& list);
// The name of the list's image pool.
const char* ListPoolName(const ResultList& list);
// The list's current order; its comparator is null when the order has none.
ItemOrder CurrentItemOrder(const ResultList& list);

// What a file looks like on disk: the part of VexGetFileStatus the list keeps.
struct ItemFileState {
    int exists;
    int writeTime;
    unsigned size;
};
ItemFileState ReadItemFileState(const char* path);

// Appends a record for path (status read from disk, image pool created on
// the first add). 1 or 0; nothing is added on failure.
int AppendResultItem(ResultList* list, const char* path, double score);

// Frees the item's path and picture and closes the gap; out-of-range
// indices are ignored.
void RemoveResultItem(ResultList* list, int index);

// Frees every item and the image pool.
void ReleaseResultItems(ResultList* list);

// The first index whose path equals path (ASCII case ignored), or -1.
int FindResultItemByPath(const ResultList& list, const char* path);

// Sorts by the current order; whether anything moved.
bool SortResultList(ResultList* list);

// Re-validates every item against its file, from the last to the first:
// gone files are removed (onGone is told their path first, may be null),
// changed files and items without thumbnail lose their picture and are
// requested anew. Answers whether anything changed.
typedef void (*ItemGoneProc)(ResultList* list, const char* path);
bool RevalidateResultItems(ResultList* list, ItemGoneProc onGone);

// Selection queries. Indices outside the list are ignored.
int ResultItemPathAt(const ResultList& list, int index, char* buffer, size_t size);
int NextSelectedItem(const ResultList& list, int index);
// index -1 searches from the end.
int PreviousSelectedItem(const ResultList& list, int index);
int CountSelectedItems(const ResultList& list);

enum SelectionChange { kSelectAll, kSelectNone, kSelectReverse };
// Sets, clears or inverts Selected on every item; 0 for an empty list.
int ChangeAllSelections(ResultList* list, SelectionChange change);
