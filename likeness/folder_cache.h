#pragma once

#include "likeness/signature_compute.h"
#include "likeness/signature_types.h"

constexpr int32_t kCacheFormatTag = 10337;
constexpr int32_t kOlderCacheFormatTag = 10202;
constexpr int kLongestCachedName = 1024;  // bytes of a name with its terminator

// The signatures of one folder's pictures while the folder is worked on,
// kept sorted by name under the file system's rule so lookups bisect.
// Every block (the cache, its strings, each entry and its name) comes from
// RasMalloc and is freed by CloseFolderCache.
struct FolderCache {
    bool modified;
    char* cacheFilePath;
    char* folder;  // without a trailing separator, "." when that leaves nothing
    int32_t formatTag;
    int count;
    int capacity;
    SignatureEntry** entries;
};

// Opens the cache of folder from the file at cacheFilePath: reads what can
// be read of the records whose files are in the folder's listing. Records of
// files that are gone and repeated names are left out, and the cache is then
// marked changed, so that its next save writes the file without them. Null
// when either string is empty or memory runs out.
FolderCache* OpenFolderCache(const char* cacheFilePath, const char* folder);

// Bisects the entries for name. Answers 1 with its position when found,
// else 0 with the position where it would go.
int FindCacheEntry(const FolderCache* cache, const char* name, int* position);

// A new entry with a copy of name at position (as FindCacheEntry gave it);
// null when memory runs out. The signature fields are cleared.
SignatureEntry* InsertCacheEntry(FolderCache* cache, int position, const char* name);

void RemoveCacheEntry(FolderCache* cache, int position);

// An entry is stale when its file's write time differs, or when both the
// entry and the caller know the file's size and the sizes differ: a picture
// replaced by another that kept the old write time (copies that keep times,
// two writes in one second) is made again. fileSize is kUnknownFileSize when
// the caller does not know it; an entry that does not know it is compared by
// the write time alone, and takes the size the caller knows.

// The position of name's entry with a signature of the kind the mode needs,
// computing and storing it when it is missing, stale or lacks that kind.
// *position is -1 when the file is no picture (or there is no cache).
// Answers 0 when computing failed (the run then fails), else 1.
int LookupSignature(FolderCache* cache,
                    const char* name,
                    int writeTime,
                    const SignatureParams& params,
                    int* position,
                    uint64_t fileSize = kUnknownFileSize);

// Whether a lookup would take name's entry as it is: present, not stale and
// with the kind the mode needs. Changes nothing.
bool SignatureIsCurrent(const FolderCache* cache,
                        const char* name,
                        int writeTime,
                        const SignatureParams& params,
                        uint64_t fileSize = kUnknownFileSize);

// The second half of a lookup that had to compute: stores what computing
// name's file gave, exactly as LookupSignature does (a stale entry goes, a
// file that is no picture gets none). Answers 0 when memory runs out.
int StoreSignature(FolderCache* cache,
                   const char* name,
                   int writeTime,
                   const ComputedSignature& computed,
                   const SignatureParams& params,
                   int* position,
                   uint64_t fileSize = kUnknownFileSize);

// The names of a folder's listing, sorted as the cache's entries, so that
// reading a cache file keeps only the records of files that are there.
// Null when the folder's entries are to be kept whatever the listing says
// (a network folder where the system asks so) or when it cannot be listed:
// a folder out of reach for a moment keeps its cache. Free with
// FreeFolderNames.
struct FolderNames;
FolderNames* ListFolderNames(const char* folder);
bool FolderHasName(const FolderNames* names, const char* name);
void FreeFolderNames(FolderNames* names);

// Saves the cache when it changed (never inside the raster layer's data
// area) and frees it. Answers the save's result, 1 when nothing was saved.
int CloseFolderCache(FolderCache* cache, const char* folder);

// Frees the cache without saving.
void FreeFolderCache(FolderCache* cache);
