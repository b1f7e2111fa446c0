#pragma once

#include <windows.h>

#include "quenby/lists/result_list.h"

// How a list asks for its thumbnails: from the folder's thumbnail cache
// first, else from its Tolvo instance, visible rows first.

// The thumbnail step of a new item (the last one): loads it from its
// folder's cache, or requests it and paints its cell when it is in view.
// 0 when the folder's cache cannot be opened.
int RequestThumbnailOnAdd(ResultList* list, HWND view, int index);

// Orders every missing thumbnail, the visible ones first; Tolvo forgets the
// requests it has not answered yet.
void RequestVisibleThumbnailsFirst(ResultList* list, HWND view);

// Requests every item that is not marked requested, in one message. Items
// whose path does not fit a reply are decoded by the list itself.
void SendThumbnailBatch(ResultList* list, HWND view);

// Asks Tolvo once more for one item, at most 16 times until a refresh.
void RequestOneThumbnail(ResultList* list, HWND view, int index, int smooth);

// Tells Tolvo to forget the list's requests not yet answered.
void CancelThumbnailRequests(ResultList* list, HWND view);

// Forgets a file that is gone from its folder's thumbnail cache.
void DeleteFromThumbnailCache(ResultList* list, const char* path);

// Saves and closes the open thumbnail cache, if any.
void CloseThumbnailCache(ResultList* list);
