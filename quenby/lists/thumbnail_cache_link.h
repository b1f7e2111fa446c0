#pragma once

#include <stddef.h>

#include "quenby/lists/result_list.h"

// The one thumbnail cache a list keeps open: that of the folder of the item
// it last added or loaded.

// Splits an item's path at its last separator (double-byte aware) into its
// folder, without the separator, and its file name; a path without one has
// an empty folder. False when the folder does not fit.
bool SplitItemPath(const char* path, char* folder, size_t folderSize, const char** name);

// Makes the cache of folder the open one: 1 when it is open, 0 when it
// cannot be opened (no cache is open then).
int OpenListCache(ResultList* list, const char* folder);

// Saves and closes the open cache, if any.
void CloseListCache(ResultList* list);

// Opens the cache of the item's own folder and gives the item's file name,
// by which the cache knows it. 1, or 0 when it cannot be opened.
int OpenItemCache(ResultList* list, const char* path, const char** name);
