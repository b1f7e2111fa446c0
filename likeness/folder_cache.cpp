#include "likeness/folder_cache.h"

#include <stdio.h>
#include <string.h>

#include "common/path_normalize.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "likeness/cache_file.h"
#include "likeness/name_compare.h"
#include "likeness/path_join.h"
#include "likeness/signature_compute.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"
#include "outside/toolbelt/toolbelt.h"

namespace {

constexpr int kFirstCacheCapacity = 8;
// VexGetWindowsKind bit under which network folders keep their entries.
constexpr int kKeepNetworkEntries = 0x20;

void FreeEntry(SignatureEntry* entry) {
    if (entry) {
        RasFree(entry->name);
        RasFree(entry);
    }
}

bool IsNetworkFolder(const char* folder) {
    return folder[0] == '\\' && folder[1] == '\\';
}

void StoreComputed(SignatureEntry* entry, const ComputedSignature& computed, const SignatureParams& params) {
    if (params.mode == LikenessModePower) {
        entry->grey = computed.grey;
        entry->flags |= kSignatureHasGrey;
    }
    entry->colour = computed.colour;
    entry->flags |= kSignatureHasColour;
}

}  // namespace

FolderCache* OpenFolderCache(const char* cacheFilePath, const char* folder) {
    if (!cacheFilePath || !folder || !*cacheFilePath || !*folder) {
        return nullptr;
    }
    FolderCache* cache = static_cast<FolderCache*>(RasMalloc(sizeof(FolderCache)));
    if (!cache) {
        return nullptr;
    }
    memset(cache, 0, sizeof *cache);
    cache->cacheFilePath = CopyTextToRasterHeap(cacheFilePath);
    cache->folder = CopyTextToRasterHeap(folder);
    if (!cache->cacheFilePath || !cache->folder) {
        FreeFolderCache(cache);
        return nullptr;
    }
    size_t length = strlen(cache->folder);
    if (length > 0 && cache->folder[length - 1] == kPathSeparator) {
        cache->folder[--length] = 0;
    }
    if (length == 0) {
        RasFree(cache->folder);
        cache->folder = CopyTextToRasterHeap(".");
        if (!cache->folder) {
            FreeFolderCache(cache);
            return nullptr;
        }
    }
    if (ReadCacheFile(cache)) {
        PruneFolderCache(cache);
    }
    cache->formatTag = kCacheFormatTag;
    return cache;
}

int FindCacheEntry(const FolderCache* cache, const char* name, int* position) {
    int lo = 0, hi = cache->count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int order = CompareFileNames(name, cache->entries[mid]->name);
        if (order == 0) {
            *position = mid;
            return 1;
        }
        if (order < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    *position = lo;
    return 0;
}

SignatureEntry* InsertCacheEntry(FolderCache* cache, int position, const char* name) {
    if (!GrowRasterTable(&cache->entries, cache->count, &cache->capacity, kFirstCacheCapacity)) {
        return nullptr;
    }
    SignatureEntry* entry = static_cast<SignatureEntry*>(RasMalloc(sizeof(SignatureEntry)));
    if (!entry) {
        return nullptr;
    }
    memset(entry, 0, sizeof *entry);
    entry->name = CopyTextToRasterHeap(name);
    if (!entry->name) {
        RasFree(entry);
        return nullptr;
    }
    memmove(cache->entries + position + 1, cache->entries + position,
            sizeof(SignatureEntry*) * (cache->count - position));
    cache->entries[position] = entry;
    ++cache->count;
    return entry;
}

void RemoveCacheEntry(FolderCache* cache, int position) {
    FreeEntry(cache->entries[position]);
    memmove(cache->entries + position, cache->entries + position + 1,
            sizeof(SignatureEntry*) * (cache->count - position - 1));
    --cache->count;
    cache->modified = true;
}

bool SignatureIsCurrent(const FolderCache* cache, const char* name, int writeTime, const SignatureParams& params) {
    int at;
    return FindCacheEntry(cache, name, &at) && cache->entries[at]->writeTime == writeTime &&
           (cache->entries[at]->flags & static_cast<uint32_t>(params.mode));
}

int LookupSignature(FolderCache* cache, const char* name, int writeTime, const SignatureParams& params, int* position) {
    *position = -1;
    if (!cache) {
        return 1;
    }
    int at;
    bool found = FindCacheEntry(cache, name, &at);
    if (found && cache->entries[at]->writeTime != writeTime) {
        RemoveCacheEntry(cache, at);
        found = false;
    }
    if (found && (cache->entries[at]->flags & static_cast<uint32_t>(params.mode))) {
        *position = at;
        return 1;
    }

    // Computed into static room: a computed signature is 1.4 KB and runs
    // do not nest.
    static ComputedSignature computed;
    if (!ComputeSignature(cache->folder, name, params, &computed)) {
        return 0;
    }
    return StoreSignature(cache, name, writeTime, computed, params, position);
}

int StoreSignature(FolderCache* cache,
                   const char* name,
                   int writeTime,
                   const ComputedSignature& computed,
                   const SignatureParams& params,
                   int* position) {
    *position = -1;
    int at;
    bool found = FindCacheEntry(cache, name, &at);
    if (found && cache->entries[at]->writeTime != writeTime) {
        RemoveCacheEntry(cache, at);
        found = false;
    }
    if (!computed.decoded) {
        return 1;
    }
    SignatureEntry* entry;
    if (found) {
        entry = cache->entries[at];
    } else {
        entry = InsertCacheEntry(cache, at, name);
        if (!entry) {
            return 0;
        }
        entry->writeTime = writeTime;
        entry->width = computed.width;
        entry->height = computed.height;
    }
    StoreComputed(entry, computed, params);
    cache->modified = true;
    *position = at;
    return 1;
}

void PruneFolderCache(FolderCache* cache) {
    if (cache->count == 0 || (IsNetworkFolder(cache->folder) && (VexGetWindowsKind() & kKeepNetworkEntries))) {
        return;
    }
    char pattern[kPathBufferSize];
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (!JoinFolderAndName(pattern, sizeof pattern, cache->folder, "*.*") ||
        !VexFindFirstFile(&listing, pattern, &found)) {
        return;
    }
    bool* listed = static_cast<bool*>(RasMalloc(sizeof(bool) * cache->count));
    if (!listed) {
        VexFindClose(listing);
        return;
    }
    memset(listed, 0, sizeof(bool) * cache->count);
    do {
        const char* name = VexFindGetFname(&found);
        int position;
        if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && FindCacheEntry(cache, name, &position)) {
            listed[position] = true;
        }
    } while (VexFindNextFile(listing, &found));
    VexFindClose(listing);
    for (int i = cache->count - 1; i >= 0; --i) {
        if (!listed[i]) {
            RemoveCacheEntry(cache, i);
        }
    }
    RasFree(listed);
}

int CloseFolderCache(FolderCache* cache, const char* folder) {
    if (!cache) {
        return 1;
    }
    int result = 1;
    if (!cache->folder && folder) {
        cache->folder = CopyTextToRasterHeap(folder);
    }
    if (cache->modified && cache->cacheFilePath && *cache->cacheFilePath && cache->folder && *cache->folder) {
        char dataTop[kPathBufferSize] = "";
        RasPDgetZrsdTopDirName(dataTop);
        size_t topLength = strlen(dataTop);
        // Compared in absolute form: a folder typed relatively may lie inside too.
        char absolute[kPathBufferSize];
        const char* where = AbsoluteNormalPath(cache->folder, absolute, sizeof absolute) ? absolute : cache->folder;
        bool insideDataArea = topLength > 0 && strlen(where) >= topLength &&
                              CompareFileNamePrefix(where, dataTop, static_cast<unsigned>(topLength)) == 0;
        if (!insideDataArea) {
            result = SaveCacheFile(cache);
        }
    }
    FreeFolderCache(cache);
    return result;
}

void FreeFolderCache(FolderCache* cache) {
    if (!cache) {
        return;
    }
    for (int i = 0; i < cache->count; ++i) {
        FreeEntry(cache->entries[i]);
    }
    RasFree(cache->entries);
    RasFree(cache->cacheFilePath);
    RasFree(cache->folder);
    RasFree(cache);
}
