/*
 * Keeps at most one cache open for each list, held as a handle together with its folder, and
 * reuses it while items come from that folder. An item's path is split first, then a cache of
 * another folder is closed before the new one is opened.
 */
#include "quenby/lists/thumbnail_cache_link.h"

#include <string.h>

#include "common/char_index.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/lists/path_compare.h"

bool SplitItemPath(const char* path, char* folder, size_t folderSize, const char** name) {
    int last = FindLastSeparator(path);
    size_t length = last < 0 ? 0 : static_cast<size_t>(last);
    // Equal lengths are refused too, because the zero needs a byte: C:\a.jpg has a folder of 2
    // characters and needs 3.
    if (length >= folderSize)
        return false;
    memcpy(folder, path, length);
    folder[length] = 0;
    *name = path + (last < 0 ? 0 : last + 1);
    return true;
}

int OpenListCache(ResultList* list, const char* folder) {
    if (list->cacheHandle && ComparePathsFolded(list->cacheFolder, folder) == 0)
        return 1;
    CloseListCache(list);
    if (strlen(folder) >= sizeof(list->cacheFolder))
        return 0;
    void* cache = RasSamnairOpen(folder, 1);
    if (!cache)
        return 0;
    list->cacheHandle = cache;
    strcpy(list->cacheFolder, folder);
    return 1;
}

void CloseListCache(ResultList* list) {
    if (list->cacheHandle)
        RasSamnairClose(list->cacheHandle, list->cacheFolder, GetRasFileType("*.ZRSN", 0), 1);
    list->cacheHandle = nullptr;
    list->cacheFolder[0] = 0;
}

int OpenItemCache(ResultList* list, const char* path, const char** name) {
    char folder[kPathBufferSize];
    if (!path || !SplitItemPath(path, folder, sizeof(folder), name))
        return 0;
    return OpenListCache(list, folder);
}
