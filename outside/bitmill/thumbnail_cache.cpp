// Thumbnail-cache exports: handles on the per-folder caches. Every handle on
// one folder's cache shares the one cache in memory, kept while any handle
// is open; all calls are serialised by one lock.

#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/thumbnail_cache_file.h"
#include "outside/bitmill/thumbnail_cache_store.h"

using namespace bitmill;

namespace {

// A handle carries this tag from opening until RasSamnairClose zeroes it just before the free.
constexpr uint32_t kHandleTag = 0x4E53525Au;  // "ZRSN"

// One successful RasSamnairOpen makes one of these. It points at a cache that other handles may
// share, and writable belongs to the handle, so a reader and a writer can hold the same cache.
struct CacheHandle {
    uint32_t tag;
    SamnairCache* cache;
    bool writable;
    CacheHandle* next;
};

// The process-wide lists of caches and handles. The exports take lock before touching either list
// or anything the caches hold, and the helpers below expect it to be held already.
struct OpenCaches {
    std::mutex lock;
    SamnairCache* caches = nullptr;
    CacheHandle* handles = nullptr;
};

// Built on the first call; C++ makes that initialisation happen once even when threads race for
// it.
OpenCaches& OpenCacheTable() {
    static OpenCaches open;
    return open;
}

// The handle, when it is one of the open handles; null otherwise.
CacheHandle* FindHandle(OpenCaches& open, void* handle) {
    // The pointer is compared with the list before its tag is read, so a null, foreign or already
    // closed handle is turned down without being dereferenced.
    for (CacheHandle* h = open.handles; h; h = h->next)
        if (h == handle && h->tag == kHandleTag)
            return h;
    return nullptr;
}

// The handle, when it is one of the open handles and may write; null
// otherwise.
CacheHandle* FindWritableHandle(OpenCaches& open, void* handle) {
    CacheHandle* h = FindHandle(open, handle);
    return h && h->writable ? h : nullptr;
}

// Matches on either key, and a null key is skipped. RasSamnairOpen asks by folder first and by
// file path later, because two spellings of a folder can lead to one file.
SamnairCache* FindCache(OpenCaches& open, const char* folder, const char* filePath) {
    for (SamnairCache* c = open.caches; c; c = c->next)
        if ((folder && CompareCacheNames(c->folder, folder) == 0) ||
            (filePath && CompareCacheNames(c->filePath, filePath) == 0))
            return c;
    return nullptr;
}

// The folder without trailing separators (one kept for a root).
bool TrimFolder(const char* folder, char* out) {
    size_t length = strlen(folder);
    if (length == 0 || length >= size_t(kPathBufferSize))
        return false;
    memcpy(out, folder, length + 1);
    // With '/' as separator "/a/b//" becomes "/a/b", while "/" stays as it is because the loop
    // stops at one character.
    while (length > 1 && (out[length - 1] == kPathSeparator || out[length - 1] == '/'))
        out[--length] = 0;
    return true;
}

bool IsName(const char* name) {
    return name && IsSamnairName(name, strlen(name));
}

// Takes the handle off the list without freeing it. Walking the links rather than the nodes lets
// the first handle be removed like the others.
void Unlink(OpenCaches& open, CacheHandle* handle) {
    for (CacheHandle** at = &open.handles; *at; at = &(*at)->next)
        if (*at == handle) {
            *at = handle->next;
            return;
        }
}

// Only for a cache whose last handle is gone, since its entries and the records lent out by
// RasSamnairGet are freed with it.
void DropCache(OpenCaches& open, SamnairCache* cache) {
    for (SamnairCache** at = &open.caches; *at; at = &(*at)->next)
        if (*at == cache) {
            *at = cache->next;
            break;
        }
    FreeSamnairCache(cache);
}

}  // namespace

extern "C" {

// Finds or loads the folder's cache and hangs a new handle on it. Null comes back for a null,
// empty or overlong folder, when no file path can be worked out, or when memory runs out; a folder
// without a cache file opens as an empty cache.
BITMILL_API void* QUENBY_CALL RasSamnairOpen(const char* folder, int mode) {
    char trimmed[kPathBufferSize];
    if (!folder || !TrimFolder(folder, trimmed))
        return nullptr;
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    // Allocated before the cache is looked up or loaded, so that a cache put on the list is sure
    // to get a handle that will later drop it.
    CacheHandle* handle = static_cast<CacheHandle*>(calloc(1, sizeof(CacheHandle)));
    if (!handle)
        return nullptr;
    // A folder already open under this spelling skips LocateSamnairFile, which may move files
    // about.
    SamnairCache* cache = FindCache(open, trimmed, nullptr);
    char filePath[kPathBufferSize];
    if (!cache) {
        if (!LocateSamnairFile(trimmed, filePath)) {
            free(handle);
            return nullptr;
        }
        // Another spelling of a folder already open shares its cache.
        cache = FindCache(open, nullptr, filePath);
    }
    if (!cache) {
        cache = NewSamnairCache(trimmed, filePath);
        if (!cache || !LoadSamnairFile(cache)) {
            // Takes null as well, so one path covers both a failed allocation and a load that ran
            // out of memory halfway.
            FreeSamnairCache(cache);
            free(handle);
            return nullptr;
        }
        cache->next = open.caches;
        open.caches = cache;
    }
    handle->tag = kHandleTag;
    handle->cache = cache;
    // Any mode other than 1 gives a handle that Put2, ResetUseLZW and Delete refuse.
    handle->writable = mode == 1;
    handle->next = open.handles;
    open.handles = handle;
    // RasSamnairClose counts this down and drops the cache at 0.
    ++cache->handles;
    return handle;
}

// Lends out the record inside the cache's entry, not a copy. A later Put2 for the name rewrites it
// in place, and it is gone once the entry is deleted or the last handle on the cache is closed.
BITMILL_API const RasSamnairRecord* QUENBY_CALL RasSamnairGet(void* handle, const char* fileName) {
    if (!IsName(fileName))
        return nullptr;
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    CacheHandle* h = FindHandle(open, handle);
    if (!h)
        return nullptr;
    int position = 0;
    SamnairEntry* entry = FindSamnairEntry(h->cache, fileName, &position);
    return entry ? &entry->record : nullptr;
}

// The record must be one lent by RasSamnairGet from the same cache, as it is recognised by address
// and a caller's copy of it finds nothing. The block returned is a fresh RasMalloc copy, the
// caller's to free.
BITMILL_API void* QUENBY_CALL RasSamnairGetBMIF(int /*options*/, void* handle, const RasSamnairRecord* record) {
    if (!record)
        return nullptr;
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    CacheHandle* h = FindHandle(open, handle);
    SamnairEntry* entry = h ? EntryOfRecord(h->cache, record) : nullptr;
    if (!entry || !entry->image)
        return nullptr;
    size_t size = entry->record.imageBytes;
    void* copy = RasMalloc(size);
    if (copy)
        memcpy(copy, entry->image, size);
    return copy;
}

// Adds or replaces the record of one file name. With takeThumbnail set, the block belongs to the
// cache once 1 is returned; on 0 it is still the caller's. Without it the cache keeps a copy. A
// null thumbnail stores a record without a picture and drops the earlier one.
BITMILL_API int QUENBY_CALL RasSamnairPut2(int /*options*/,
                                           void* handle,
                                           const char* fileName,
                                           int writeTime,
                                           uint32_t fileSize,
                                           int imageWidth,
                                           int imageHeight,
                                           int fileType,
                                           int loaderFlagA,
                                           int loaderFlagB,
                                           int lzwKnown,
                                           int usesLzw,
                                           int takeThumbnail,
                                           void* thumbnail) {
    if (!IsName(fileName))
        return 0;
    int thumbWidth = 0, thumbHeight = 0;
    size_t imageBytes = thumbnail ? RasGetBMIFSize(thumbnail) : 0;
    // Checked before anything changes, so a block that ReadRecord would refuse on the next load
    // does not get into the cache.
    if (thumbnail && !IsSamnairThumbnail(thumbnail, imageBytes, &thumbWidth, &thumbHeight))
        return 0;
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    CacheHandle* h = FindWritableHandle(open, handle);
    if (!h)
        return 0;
    void* image = thumbnail;
    if (thumbnail && !takeThumbnail) {
        image = RasMalloc(imageBytes);
        if (!image)
            return 0;
        memcpy(image, thumbnail, imageBytes);
    }
    SamnairCache* cache = h->cache;
    int position = 0;
    SamnairEntry* entry = FindSamnairEntry(cache, fileName, &position);
    if (!entry)
        entry = InsertSamnairEntry(cache, position, fileName);
    if (!entry) {
        // Only the copy made here is freed; a block offered for taking goes back to the caller
        // untouched.
        if (image != thumbnail)
            RasFree(image);
        return 0;
    }
    // Handing over the very block the entry already holds must not free it.
    if (entry->image != image)
        RasFree(entry->image);
    entry->image = image;
    RasSamnairRecord& r = entry->record;
    memset(&r, 0, sizeof(r));
    r.recordSize = sizeof(r);
    r.fileSize = fileSize;
    r.writeTime = writeTime;
    r.fileType = fileType;
    r.imageWidth = imageWidth;
    r.imageHeight = imageHeight;
    r.flags = (loaderFlagA ? RAS_SAMNAIR_LOADER_FLAG_A : 0) | (loaderFlagB ? RAS_SAMNAIR_LOADER_FLAG_B : 0) |
              (lzwKnown ? RAS_SAMNAIR_LZW_KNOWN : 0) | (usesLzw ? RAS_SAMNAIR_USES_LZW : 0);
    r.thumbWidth = thumbWidth;
    r.thumbHeight = thumbHeight;
    r.imageBytes = uint32_t(imageBytes);
    // Marks the entry as newer than the file, so the merge before a save keeps it, and undoes an
    // earlier delete of the name.
    TouchSamnairEntry(cache, entry);
    return 1;
}

// Sets the LZW answer of an existing record and marks it as known; the other flags and the
// thumbnail stay. A name without a record gives 0.
BITMILL_API int QUENBY_CALL RasSamnairResetUseLZW(void* handle, const char* fileName, int usesLzw) {
    if (!IsName(fileName))
        return 0;
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    CacheHandle* h = FindWritableHandle(open, handle);
    if (!h)
        return 0;
    int position = 0;
    SamnairEntry* entry = FindSamnairEntry(h->cache, fileName, &position);
    if (!entry)
        return 0;
    uint32_t flags =
        (entry->record.flags & ~RAS_SAMNAIR_USES_LZW) | RAS_SAMNAIR_LZW_KNOWN | (usesLzw ? RAS_SAMNAIR_USES_LZW : 0);
    // An answer that changes nothing leaves the cache clean, which spares a rewrite of the file on
    // close.
    if (flags != entry->record.flags) {
        entry->record.flags = flags;
        TouchSamnairEntry(h->cache, entry);
    }
    return 1;
}

BITMILL_API int QUENBY_CALL RasSamnairDelete(void* handle, const char* fileName) {
    if (!IsName(fileName))
        return 0;
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    CacheHandle* h = FindWritableHandle(open, handle);
    if (!h)
        return 0;
    int position = 0;
    if (!FindSamnairEntry(h->cache, fileName, &position))
        return 0;
    // The position found above is valid only until the list changes, so both calls stay under one
    // lock.
    RemoveSamnairEntry(h->cache, position);
    return 1;
}

// Closes the handle whatever becomes of the save; 0 means an unknown handle or a failed save. When
// other handles remain after a failed save, the cache stays dirty and a later close may try again.
BITMILL_API int QUENBY_CALL RasSamnairClose(void* handle, const char* /*folder*/, int fileKind, int save) {
    OpenCaches& open = OpenCacheTable();
    std::lock_guard<std::mutex> guard(open.lock);
    CacheHandle* h = FindHandle(open, handle);
    if (!h)
        return 0;
    SamnairCache* cache = h->cache;
    int result = 1;
    // Changes made through another handle count too, as dirty belongs to the shared cache, but
    // only a writable handle may store them.
    if (save && fileKind == BITMILL_TYPE_THUMBNAIL_CACHE && h->writable && cache->dirty)
        result = SaveSamnairCache(cache) ? 1 : 0;
    Unlink(open, h);
    h->tag = 0;
    free(h);
    if (--cache->handles == 0)
        DropCache(open, cache);
    return result;
}

}  // extern "C"
