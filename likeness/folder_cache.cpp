/*
 * Holds one folder's picture signatures in memory between reading and saving its cache file. The
 * entries are a table of pointers sorted by file name, so lookups bisect and insertions must keep
 * the order. LookupSignature answers from an entry that is current and otherwise computes the
 * signature and hands it to StoreSignature. Changes set the modified flag, which CloseFolderCache
 * reads to decide on saving before it frees everything. A sorted listing of the folder's names is
 * made on opening and passed to the cache reader.
 */
#include "likeness/folder_cache.h"

#include <stdio.h>
#include <stdlib.h>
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

// Flags are added, never cleared, so an entry that gains a colour signature keeps a grey one it
// already had.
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
    // Zeroed before anything else can fail, so that FreeFolderCache can take a half-built cache:
    // it finds a count of 0 and null pointers.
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
    // The listing may be null, and it is needed only while the cache file is read.
    FolderNames* listed = ListFolderNames(cache->folder);
    ReadCacheFile(cache, listed);
    FreeFolderNames(listed);
    // Set after the read, so it replaces whatever tag the read left there.
    cache->formatTag = kCacheFormatTag;
    return cache;
}

// On a miss, position is where name would have to be inserted. With entries a, c, e and name d,
// the search passes c, then e, and ends with lo at 2, between c and e.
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

// The position must come from a failed FindCacheEntry for the same name, or the table loses its
// order. The caller fills in the fields and sets modified.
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
    // The table is shifted only after each allocation has succeeded, so a failure leaves the
    // entries as they were.
    memmove(cache->entries + position + 1, cache->entries + position,
            sizeof(SignatureEntry*) * (cache->count - position));
    cache->entries[position] = entry;
    ++cache->count;
    return entry;
}

// Frees the entry and closes the gap, so pointers to it and positions found earlier for later
// names no longer hold.
void RemoveCacheEntry(FolderCache* cache, int position) {
    FreeEntry(cache->entries[position]);
    memmove(cache->entries + position, cache->entries + position + 1,
            sizeof(SignatureEntry*) * (cache->count - position - 1));
    --cache->count;
    cache->modified = true;
}

namespace {

bool IsStale(const SignatureEntry& entry, int writeTime, uint64_t fileSize) {
    // A differing time is enough, older or newer, since a file may be replaced by an older copy.
    // Sizes count only when both are known.
    return entry.writeTime != writeTime ||
           (entry.fileSize != kUnknownFileSize && fileSize != kUnknownFileSize && entry.fileSize != fileSize);
}

// Finds name's entry, removing it when it is stale. An entry that does not
// know its file's size takes the size the caller knows.
bool FindCurrentEntry(FolderCache* cache, const char* name, int writeTime, uint64_t fileSize, int* position) {
    if (!FindCacheEntry(cache, name, position)) {
        return false;
    }
    SignatureEntry* entry = cache->entries[*position];
    if (IsStale(*entry, writeTime, fileSize)) {
        // After the removal, position is still the place where name belongs, so StoreSignature can
        // insert there without searching again.
        RemoveCacheEntry(cache, *position);
        return false;
    }
    if (entry->fileSize == kUnknownFileSize && fileSize != kUnknownFileSize) {
        entry->fileSize = fileSize;
        // Marks the cache so that the size just learned is written out as well.
        cache->modified = true;
    }
    return true;
}

}  // namespace

// Only asks: unlike LookupSignature it removes no stale entry and computes nothing. The cache must
// not be null here.
bool SignatureIsCurrent(const FolderCache* cache,
                        const char* name,
                        int writeTime,
                        const SignatureParams& params,
                        uint64_t fileSize) {
    int at;
    // The mode's value doubles as a mask over the entry's flags, so a current entry still fails
    // when it lacks the signature this mode needs.
    return FindCacheEntry(cache, name, &at) && !IsStale(*cache->entries[at], writeTime, fileSize) &&
           (cache->entries[at]->flags & static_cast<uint32_t>(params.mode));
}

int LookupSignature(FolderCache* cache,
                    const char* name,
                    int writeTime,
                    const SignatureParams& params,
                    int* position,
                    uint64_t fileSize) {
    *position = -1;
    // Having no cache is no error: the answer is 1 with position -1, so callers must check
    // position as well as the result.
    if (!cache) {
        return 1;
    }
    int at;
    bool found = FindCurrentEntry(cache, name, writeTime, fileSize, &at);
    if (found && (cache->entries[at]->flags & static_cast<uint32_t>(params.mode))) {
        *position = at;
        return 1;
    }

    // Computed into static room: a computed signature is 1.4 KB and runs
    // do not nest.
    static ComputedSignature computed;
    // On failure a stale entry has already been removed by the lookup above.
    if (!ComputeSignature(cache->folder, name, params, &computed)) {
        return 0;
    }
    return StoreSignature(cache, name, writeTime, computed, params, position, fileSize);
}

int StoreSignature(FolderCache* cache,
                   const char* name,
                   int writeTime,
                   const ComputedSignature& computed,
                   const SignatureParams& params,
                   int* position,
                   uint64_t fileSize) {
    *position = -1;
    int at;
    // Searched afresh because the signature may have been computed apart from LookupSignature.
    // This also drops a stale entry when the new picture turns out not to be decoded.
    bool found = FindCurrentEntry(cache, name, writeTime, fileSize, &at);
    // A picture that was not decoded gets no entry; the answer is success with position -1.
    if (!computed.decoded) {
        return 1;
    }
    SignatureEntry* entry;
    if (found) {
        // A current entry that lacked this mode's signature is completed in place and keeps its
        // time, size and dimensions.
        entry = cache->entries[at];
    } else {
        entry = InsertCacheEntry(cache, at, name);
        if (!entry) {
            return 0;
        }
        entry->writeTime = writeTime;
        entry->fileSize = fileSize;
        entry->width = computed.width;
        entry->height = computed.height;
    }
    StoreComputed(entry, computed, params);
    cache->modified = true;
    *position = at;
    return 1;
}

// The names of one listing in one block: the offsets of the names, sorted
// under the file system's rule, then the names with their terminators.
struct FolderNames {
    int count;
    // Offsets rather than pointers, because the text block may move as it grows. "a.bmp" and
    // "b.bmp" listed in that order get offsets 0 and 6.
    uint32_t* offsets;
    char* text;
};

namespace {

// The listing's names in the order they come, for sorting afterwards.
bool GatherNames(const char* folder, FolderNames* names) {
    char pattern[kPathBufferSize];
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (!JoinFolderAndName(pattern, sizeof pattern, folder, "*.*") || !VexFindFirstFile(&listing, pattern, &found)) {
        return false;
    }
    size_t textUsed = 0, textRoom = 0;
    int offsetRoom = 0;
    bool ok = true;
    do {
        const char* name = VexFindGetFname(&found);
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
            continue;
        }
        size_t length = strlen(name) + 1;
        // Repeated until the name fits, since one growth step may be too small for it. Passing
        // textRoom as the used count presents the block as full each time.
        while (ok && textUsed + length > textRoom) {
            ok = GrowRasterTable(&names->text, textRoom, &textRoom, size_t{4096});
        }
        ok = ok && GrowRasterTable(&names->offsets, names->count, &offsetRoom, 64);
        if (ok) {
            memcpy(names->text + textUsed, name, length);
            names->offsets[names->count++] = static_cast<uint32_t>(textUsed);
            textUsed += length;
        }
    } while (ok && VexFindNextFile(listing, &found));
    // Reached on a failed growth too, so the handle is closed either way; the caller frees what
    // was gathered.
    VexFindClose(listing);
    return ok;
}

// qsort passes its comparison no context, so the block travels through this variable. Two threads
// must not sort listings at the same time.
const char* gSortedText;  // the block being sorted; runs do not nest

int CompareListedNames(const void* a, const void* b) {
    return CompareFileNames(gSortedText + *static_cast<const uint32_t*>(a),
                            gSortedText + *static_cast<const uint32_t*>(b));
}

}  // namespace

// A null answer means that no listing is available, not that the folder is empty: no folder was
// given, it is a network folder whose entries are kept, or the listing failed.
FolderNames* ListFolderNames(const char* folder) {
    if (!folder || (IsNetworkFolder(folder) && (VexGetWindowsKind() & kKeepNetworkEntries))) {
        return nullptr;
    }
    FolderNames* names = static_cast<FolderNames*>(RasMalloc(sizeof(FolderNames)));
    if (!names) {
        return nullptr;
    }
    memset(names, 0, sizeof *names);
    if (!GatherNames(folder, names)) {
        FreeFolderNames(names);
        return nullptr;
    }
    gSortedText = names->text;
    if (names->count > 1) {
        qsort(names->offsets, static_cast<size_t>(names->count), sizeof(uint32_t), CompareListedNames);
    }
    return names;
}

// Relies on the order made by ListFolderNames, so both must use CompareFileNames. names must not
// be null.
bool FolderHasName(const FolderNames* names, const char* name) {
    int lo = 0, hi = names->count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int order = CompareFileNames(name, names->text + names->offsets[mid]);
        if (order == 0) {
            return true;
        }
        if (order < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return false;
}

void FreeFolderNames(FolderNames* names) {
    if (names) {
        RasFree(names->offsets);
        RasFree(names->text);
        RasFree(names);
    }
}

// Takes over the cache: it is freed whether or not the save succeeds, and the pointer must not be
// used afterwards. The answer is 1 when nothing had to be saved.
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
        // The test for topLength keeps an empty data path from counting as a prefix of the folder,
        // which would stop the save.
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
    // The table holds only pointers, so the entries go before it.
    for (int i = 0; i < cache->count; ++i) {
        FreeEntry(cache->entries[i]);
    }
    RasFree(cache->entries);
    RasFree(cache->cacheFilePath);
    RasFree(cache->folder);
    RasFree(cache);
}
