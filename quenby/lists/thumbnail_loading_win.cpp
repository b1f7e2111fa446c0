/*
 * Puts the thumbnail of one list item into the list's image pool. LoadItemThumbnail takes the
 * picture from a Tolvo reply, from a cache record left on the item, or from a decode in this
 * process. The first and last collect their results in a LoadedPicture, copied to the item only
 * once there is an image id; without one, RequestOneThumbnail takes over. A finished load ends in
 * ResortAfterLoad, which can move items, so an index or item pointer held from before is stale
 * after it.
 */
#include "quenby/lists/thumbnail_loading.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/palette_map.h"
#include "quenby/lists/list_display.h"
#include "quenby/lists/list_paint.h"
#include "quenby/lists/lzw_state.h"
#include "quenby/lists/path_compare.h"
#include "quenby/lists/same_file.h"
#include "quenby/lists/thumbnail_cache_link.h"
#include "quenby/lists/thumbnail_requests.h"
#include "tolvo/tolvo_protocol.h"

namespace {

constexpr int kVectorSmoothSize = 192;
constexpr int kVectorSize = 96;
// The bits that each load replaces as a group. They are cleared before the new ones are or-ed in,
// otherwise bits of an earlier state of the file would survive.
constexpr uint32_t kPictureFlags = kItemLoaderFlagA | kItemLoaderFlagB | kItemLzwKnown | kItemUsesLzw;

void* LibraryCachedThumbnail(void* cacheHandle, const void* record) {
    return RasSamnairGetBMIF(0, cacheHandle, static_cast<const RasSamnairRecord*>(record));
}

// Called without a null check, which holds because SetCachedThumbnailProc puts the library's
// function back when it is given null.
CachedThumbnailProc gCachedThumbnail = LibraryCachedThumbnail;

// Reads four bytes, lowest first, one at a time, so the address need not be aligned: 0x40 0x01 0 0
// gives 320. The top byte is made unsigned before the shift, because 0x80 or more would not fit a
// signed int.
uint32_t Number(const unsigned char* at) {
    return static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// Any nonzero argument counts as set, so callers may pass a masked bit as it is.
uint32_t PictureFlags(int loaderFlagA, int loaderFlagB, int lzwKnown, int usesLzw) {
    return (loaderFlagA ? kItemLoaderFlagA : 0) | (loaderFlagB ? kItemLoaderFlagB : 0) |
           (lzwKnown ? kItemLzwKnown : 0) | (usesLzw ? kItemUsesLzw : 0);
}

void Invalidate(ResultList* list, int index, bool invalidate) {
    if (invalidate)
        InvalidateListCell(list, index);
}

// What a load found out about the picture, stored in the item at the end.
struct LoadedPicture {
    int imageId;
    int thumbWidth, thumbHeight;
    int imageWidth, imageHeight;
    int fileType;
    uint32_t flags;
};

// False only when the reply has no byte past the bitmap offset. When memory runs out the answer is
// still true, with imageId left at 0, and the caller then requests the picture again.
bool FromReply(ResultList* list, const unsigned char* reply, size_t length, int smooth, LoadedPicture* loaded) {
    // Also keeps the subtraction below from wrapping round to a huge size.
    if (length <= static_cast<size_t>(kTolvoReplyBitmapOffset))
        return false;
    // The bitmap lies inside the reply; the store takes blocks of their own.
    size_t bitmapSize = length - kTolvoReplyBitmapOffset;
    void* bitmap = RasMalloc(bitmapSize);
    if (bitmap) {
        RasMemcpy(bitmap, reply + kTolvoReplyBitmapOffset, bitmapSize);
        loaded->imageId = AddBitmapToStore(list, bitmap, smooth, &loaded->thumbWidth, &loaded->thumbHeight);
        RasFree(bitmap);
    }
    loaded->imageWidth = static_cast<int>(Number(reply + kTolvoReplyWidthOffset));
    loaded->imageHeight = static_cast<int>(Number(reply + kTolvoReplyHeightOffset));
    loaded->fileType = static_cast<int>(Number(reply + kTolvoReplyTypeOffset));
    uint32_t flags = Number(reply + kTolvoReplyFlagsOffset);
    loaded->flags = PictureFlags(flags & kTolvoReplyLoaderFlagA, flags & kTolvoReplyLoaderFlagB,
                                 flags & kTolvoReplyLzwKnown, flags & kTolvoReplyUsesLzw);
    return true;
}

// Vector files are rendered at 192 by 192, or 96 by 96 without smoothing, and then stored; other
// files go straight from file to pool through AddImageFromFile. Failure shows only as an imageId
// below 1.
void DecodeHere(ResultList* list, const char* path, int smooth, LoadedPicture* loaded) {
    int loaderFlagA = 0, loaderFlagB = 0;
    if (RasIsLibraryVector(GetRasFileType(path, 1))) {
        int size = smooth ? kVectorSmoothSize : kVectorSize;
        void* bitmap = RasFileLoadFirstDataFromVec(path, nullptr, size, size, 0, &loaded->imageWidth,
                                                   &loaded->imageHeight, &loaded->fileType, &loaderFlagA, &loaderFlagB);
        if (bitmap) {
            loaded->imageId = AddBitmapToStore(list, bitmap, smooth, &loaded->thumbWidth, &loaded->thumbHeight);
            RasFree(bitmap);
        }
        // For vector files the LZW state is left as not known.
        loaded->flags = PictureFlags(loaderFlagA, loaderFlagB, 0, 0);
        return;
    }
    int usesLzw = 0;
    loaded->imageId =
        AddImageFromFile(list->poolId, smooth, path, &loaded->thumbWidth, &loaded->thumbHeight, &loaded->imageWidth,
                         &loaded->imageHeight, &loaded->fileType, &loaderFlagA, &loaderFlagB, &usesLzw);
    loaded->flags = PictureFlags(loaderFlagA, loaderFlagB, 1, usesLzw);
}

// The cache branch: the thumbnail of the record found when the item was
// added. Learns the LZW state the record lacked and writes it back.
void LoadFromCacheRecord(ResultList* list, HWND view, int index, bool invalidate) {
    ResultItem& item = list->items[index];
    const RasSamnairRecord* record = static_cast<const RasSamnairRecord*>(item.cacheRecord);
    // Cleared before the record is used, so a later load of this item does not come back to the
    // same record but decodes or takes a reply.
    item.cacheRecord = nullptr;
    void* bitmap = gCachedThumbnail(list->cacheHandle, record);
    if (!bitmap) {
        RequestOneThumbnail(list, view, index, 1);
        return;
    }
    // Kept in locals, so that a failed store leaves the sizes already in the item untouched.
    int width = 0, height = 0;
    int imageId = AddBitmapToStore(list, bitmap, 1, &width, &height);
    RasFree(bitmap);
    if (!imageId) {
        // The pool is full: like any failed load, the item goes to Tolvo.
        RequestOneThumbnail(list, view, index, 1);
        return;
    }
    item.imageId = imageId;
    item.thumbWidth = width;
    item.thumbHeight = height;
    item.flags |= kItemHasThumbnail;
    int usesLzw = 0;
    if (!(item.flags & kItemLzwKnown) &&
        DecideLzwState(item.fileType, item.path, GifFileType(), TiffFileType(), GetRasFileUseLZW, &usesLzw)) {
        // The old answer is cleared first, so the uses bit matches the state just decided. The
        // item keeps it even when the cache cannot be opened below.
        item.flags = (item.flags & ~kItemUsesLzw) | kItemLzwKnown | (usesLzw ? kItemUsesLzw : 0);
        const char* name = nullptr;
        if (OpenItemCache(list, item.path, &name))
            RasSamnairResetUseLZW(list->cacheHandle, name, usesLzw);
    }
    Invalidate(list, index, invalidate);
    ResortAfterLoad(list, view);
}

// Gives the cache of the item's folder a copy of its stored thumbnail.
void WriteBackToCache(ResultList* list, const ResultItem& item) {
    int boxWidth = 0, boxHeight = 0;
    const void* stored = GetPoolImage(list->poolId, item.imageId, &boxWidth, &boxHeight);
    size_t size = stored ? RasGetBMIFSize(stored) : 0;
    if (!size)
        return;
    // The cache gets a block of its own, as the pool keeps the stored one. After a successful put
    // the copy is no longer ours; it is freed here only when the cache did not open or the put
    // failed.
    void* copy = CopyBlockToRasterHeap(stored, size);
    if (!copy)
        return;
    const char* name = nullptr;
    uint32_t f = item.flags;
    if (!OpenItemCache(list, item.path, &name) ||
        !RasSamnairPut2(0, list->cacheHandle, name, item.writeTime, item.fileSize, item.imageWidth, item.imageHeight,
                        item.fileType, (f & kItemLoaderFlagA) != 0, (f & kItemLoaderFlagB) != 0,
                        (f & kItemLzwKnown) != 0, (f & kItemUsesLzw) != 0, 1, copy))
        RasFree(copy);
}

}  // namespace

void SetCachedThumbnailProc(CachedThumbnailProc proc) {
    gCachedThumbnail = proc ? proc : LibraryCachedThumbnail;
}

// Returns the pool's image id and fills in the thumbnail size. The bitmap stays the caller's, who
// frees it afterwards.
int AddBitmapToStore(ResultList* list, const void* bitmap, int smooth, int* width, int* height) {
    *width = *height = 0;
    void* mapped = nullptr;
    // With 8 bits per pixel or fewer and no DrawDib, the colours are mapped to the system palette
    // first. If the mapping yields nothing, the bitmap is stored as it came.
    if (ListScreenBits() <= 8 && !ListDrawDib())
        mapped = MapToSystemPalette(bitmap);
    int id = AddImageFromBlock(list->poolId, smooth, mapped ? mapped : bitmap, width, height);
    RasFree(mapped);
    return id;
}

// Loads or refreshes the thumbnail of one item. The reply is read only when useReply is set, and
// invalidate decides whether the cell is repainted. An index outside the list is ignored.
void LoadItemThumbnail(ResultList* list,
                       HWND view,
                       int index,
                       int smooth,
                       const unsigned char* reply,
                       size_t replyLength,
                       bool useReply,
                       bool invalidate) {
    if (list->count == 0 || index < 0 || index >= list->count)
        return;
    ResultItem* item = &list->items[index];
    if (item->flags & kItemHasThumbnail) {
        ItemFileState state = ReadItemFileState(item->path);
        // A thumbnail is kept when the file is gone or when its size and write time are unchanged.
        // Only an existing file that differs is loaded again.
        if (!state.exists ||
            (state.size == item->fileSize && WriteTimesMatch(item->path, state.writeTime, item->writeTime))) {
            Invalidate(list, index, invalidate);
            return;
        }
        // The old image leaves the pool before the new load, and the flag goes with it, so a
        // failed load does not leave the item pointing at a removed image. The new size and time
        // are what WriteBackToCache stores later.
        RemovePoolImage(list->poolId, item->imageId);
        item->imageId = 0;
        item->flags &= ~kItemHasThumbnail;
        item->fileSize = state.size;
        item->writeTime = state.writeTime;
    }
    LoadedPicture loaded = {};
    if (useReply) {
        if (!FromReply(list, reply, replyLength, smooth, &loaded))
            return;
    } else if (item->cacheRecord) {
        // This branch does its own repaint, sort and fallback request, so nothing below may run
        // for it.
        LoadFromCacheRecord(list, view, index, invalidate);
        return;
    } else {
        DecodeHere(list, item->path, smooth, &loaded);
    }
    // Zero is the starting value, so this covers a failed decode as well as a store that took no
    // image.
    if (loaded.imageId < 1) {
        RequestOneThumbnail(list, view, index, smooth);
        return;
    }
    item->imageId = loaded.imageId;
    item->thumbWidth = loaded.thumbWidth;
    item->thumbHeight = loaded.thumbHeight;
    item->fileType = loaded.fileType;
    item->imageWidth = loaded.imageWidth;
    item->imageHeight = loaded.imageHeight;
    item->flags = (item->flags & ~kPictureFlags) | loaded.flags | kItemHasThumbnail;
    // Must come before the sort: afterwards the item pointer and the index may denote another
    // file.
    WriteBackToCache(list, *item);
    Invalidate(list, index, invalidate);
    ResortAfterLoad(list, view);
}

// Sorts again after a load and repaints only the visible cells that now show another file. Does
// nothing with fewer than two items or when the current order has no compare function.
void ResortAfterLoad(ResultList* list, HWND view) {
    if (list->count < 2 || !CurrentItemOrder(*list).compare)
        return;
    // The paths before the sort, by index; the strings themselves stay put.
    const char** before = static_cast<const char**>(RasMalloc(sizeof(char*) * static_cast<size_t>(list->count)));
    // Without memory to tell which rows changed, the whole view is repainted.
    if (!before) {
        SortResultList(list);
        InvalidateListView(list);
        return;
    }
    for (int i = 0; i < list->count; ++i)
        before[i] = list->items[i].path;
    // With no view the list is still sorted, but no cell is repainted.
    if (SortResultList(list) && view) {
        RECT client;
        GetClientRect(view, &client);
        const ListGeometry& g = list->geometry;
        VisibleRange range = ComputeVisibleRange(g, ListRect{client.left, client.top, client.right, client.bottom});
        int first = range.firstIndex < 0 ? 0 : range.firstIndex;
        // If a, b, c becomes a, c, b, cells 1 and 2 are repainted and cell 0 is left alone.
        for (int i = first; i <= range.lastIndex && i < list->count; ++i)
            if (IsInVisibleRange(g, range, i) && ComparePathsFolded(list->items[i].path, before[i]) != 0)
                InvalidateListCell(list, i);
    }
    RasFree(before);
}
