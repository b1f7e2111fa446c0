#pragma once

#include <windows.h>

#include <stddef.h>

#include "quenby/lists/result_list.h"

// The operations of a list with its view, as the search run, the panels,
// the file commands and the toolbar call them.

// Appends a file (score ignored by the group list). With a view, the
// thumbnail is asked for and the scroll range follows. 1, or 0 when the file
// cannot be read (nothing added) or its thumbnail cache cannot be opened
// (the item stays and is requested with the next batch).
int AddListItem(ResultList* list, HWND view, const char* path, double score);
// Removes one item; the view and the count follow.
void RemoveListItem(ResultList* list, int index);
// Removes every item, the image pool and the open thumbnail cache, and
// repaints the view.
void ClearList(ResultList* list, HWND view);
int FindListItem(ResultList* list, const char* path);
// Applies the current order and shows the top of the list.
void ResortList(ResultList* list, HWND view);
void SetListEnabled(ResultList* list, int enabled);
// Tells the list's Tolvo to forget the requests it has not answered yet.
void CancelListThumbnails(ResultList* list);
// Re-validates every item against its file on disk, then tells the shell
// (listRefreshed).
void RefreshList(ResultList* list);

// Selects the first item whose path equals path (ASCII case ignored) and
// redraws the frames that changed; the other items keep their state.
// Answers its index, or -1 when no item has the path.
int SelectListItemByPath(ResultList* list, const char* path);

// Selection queries and commands of the result list.
int ListPathAt(ResultList* list, int index, char* buffer, size_t size);
int ListIterationStart();
int ListNextSelected(ResultList* list, int index);
int ListPreviousSelected(ResultList* list, int index);
int ListSelectedCount(ResultList* list);
int ListSelectAll(ResultList* list);
int ListClearAll(ResultList* list);
int ListReverseAll(ResultList* list);
