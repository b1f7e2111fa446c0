#pragma once

#include <stddef.h>
#include <windows.h>

#include "quenby/lists/result_list.h"

// Puts one item's thumbnail into the list's image pool: from Tolvo's reply
// (useReply), from the cache record found when the item was added, or
// decoded by the list itself; a thumbnail that did not come from the cache
// is written back to the cache of its folder. A thumbnail already shown for
// an unchanged file only repaints its cell (when invalidate is set). When
// nothing can be stored, the item is asked of Tolvo once more.
void LoadItemThumbnail(ResultList* list,
                       HWND view,
                       int index,
                       int smooth,
                       const unsigned char* reply,
                       size_t replyLength,
                       bool useReply,
                       bool invalidate);

// Adds a bitmap to the list's pool, mapped to the system palette first on
// screens of 8 bits or fewer without a DrawDib handle. The image id (0 on
// failure) with the stored size.
int AddBitmapToStore(ResultList* list, const void* bitmap, int smooth, int* width, int* height);

// The stored thumbnail of a cache record, a new block (RasFree) or null;
// RasSamnairGetBMIF unless a test stands in a cache that cannot give it
// (null puts the library's back).
typedef void* (*CachedThumbnailProc)(void* cacheHandle, const void* record);
void SetCachedThumbnailProc(CachedThumbnailProc proc);

// Sorts the list after new picture data arrived and repaints the visible
// cells whose item changed; the scroll offset stays.
void ResortAfterLoad(ResultList* list, HWND view);
