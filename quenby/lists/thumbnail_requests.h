#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// How a list asks for its thumbnails. The Tolvo link and the thumbnail
// caches plug in here; until a Tolvo window is known, requests only mark
// their items, which keep the grey placeholder.

// The thumbnail step of a new item (the last one): requests it and paints
// its cell when it is in view. 0 when the folder's cache cannot be opened.
int RequestThumbnailOnAdd(ResultList* list, HWND view, int index);

// Orders every missing thumbnail, the visible ones first.
void RequestVisibleThumbnailsFirst(ResultList* list, HWND view);

// Requests every item that is not marked requested.
void SendThumbnailBatch(ResultList* list, HWND view);

// Forgets a file that is gone from the open thumbnail cache.
void DeleteFromThumbnailCache(ResultList* list, const char* path);

// Closes the open thumbnail cache, if any.
void CloseThumbnailCache(ResultList* list);
