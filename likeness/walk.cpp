#include "likeness/walk.h"

#include <stdio.h>
#include <string.h>

#include "common/char_index.h"
#include "folderkit/folderkit.h"
#include "likeness/cache_file.h"
#include "likeness/cache_temporary.h"
#include "likeness/folder_cache.h"
#include "likeness/listing_outcome.h"
#include "likeness/name_compare.h"
#include "likeness/path_join.h"
#include "likeness/run_frame.h"
#include "likeness/unreadable_file.h"
#include "likeness/visited_folders.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

namespace {

constexpr int kFirstSubfolderCapacity = 8;
constexpr int kListingIsFolder = 2;
// Bytes of a listed name at most, its terminator included.
constexpr int kLongestListedName = 260;

bool IsDotEntry(const char* name) {
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// Devices, FIFOs and sockets are never read: opening one may block for ever.
bool IsDevice(const VexFindData& entry) {
    return (entry.dwFileAttributes & VEX_ATTRIBUTE_DEVICE) != 0;
}

bool IsSource(const SearchSource& source, const char* folder, const char* name) {
    return SameFileName(folder, source.folder) && SameFileName(name, source.name);
}

// Names of the sub-folders of one folder, walked after its files.
struct SubfolderList {
    char** names;  // RasMalloc, each name too
    int count;
    int capacity;
};

// 0 when the list cannot grow; a name whose copy fails is left out.
int RememberSubfolder(SubfolderList* list, const char* name) {
    if (!GrowRasterTable(&list->names, list->count, &list->capacity, kFirstSubfolderCapacity)) {
        return 0;
    }
    char* copy = CopyTextToRasterHeap(name);
    if (copy) {
        list->names[list->count++] = copy;
    }
    return 1;
}

void FreeSubfolders(SubfolderList* list) {
    for (int i = 0; i < list->count; ++i) {
        RasFree(list->names[i]);
    }
    RasFree(list->names);
}

int CountFolder(const SearchSource& source, const char* folder, int includeSubfolders, VisitedFolders* visited) {
    char cachePath[kPathBufferSize];
    LocateCacheFile(folder, cachePath);
    char pattern[kPathBufferSize];
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (!JoinFolderAndName(pattern, sizeof pattern, folder, "*.*") || !VexFindFirstFile(&listing, pattern, &found)) {
        return 1;
    }
    int result = 1;
    do {
        const char* name = VexFindGetFname(&found);
        if (IsDotEntry(name)) {
            // Nothing to count, but the gate is polled after every entry.
        } else if (VexFindGetMode(&found) == kListingIsFolder) {
            if (includeSubfolders) {
                char subfolder[kPathBufferSize];
                if (JoinFolderAndName(subfolder, sizeof subfolder, folder, name) &&
                    EnterFolderOnce(visited, subfolder) &&
                    !CountFolder(source, subfolder, includeSubfolders, visited)) {
                    result = 0;
                    break;
                }
            }
        } else if (!IsDevice(found) && !IsExcludedName(name) && !IsSource(source, folder, name)) {
            AddToRunTotal(1);
        }
        if (!ProgressGate(RunTotal(), 0)) {
            result = 0;
            break;
        }
    } while (VexFindNextFile(listing, &found));
    VexFindClose(listing);
    return result;
}

// Tells of a file or folder whose path does not fit a path buffer; the
// whole path is built in a larger one.
int ReportLongPath(const char* folder, const char* name) {
    char whole[kPathBufferSize + 2 * kLongestListedName];
    snprintf(whole, sizeof whole, "%s%c%s", folder, kPathSeparator, name);
    return ProblemGate(LikenessProblemLongPath, whole);
}

// One candidate file of the walk: looked up through the cache, counted,
// and compared when it is a picture. Answers 0 when the run fails or stops.
int WalkFile(const WalkRequest& request, FolderCache* cache, const char* folder, VexFindData& found) {
    const char* name = VexFindGetFname(&found);
    char path[kPathBufferSize];
    if (!JoinFolderAndName(path, sizeof path, folder, name)) {
        AddToRunDone(1);
        return ReportLongPath(folder, name);
    }
    int position;
    if (!LookupSignature(cache, name, VexFindGetTimeWrite(&found), RunParams(), &position, ListedFileSize(found))) {
        return 0;
    }
    AddToRunDone(1);
    if (position < 0) {
        return !IsUnreadablePicture(path) || ProblemGate(LikenessProblemUnreadableFile, path);
    }
    const SearchSource& source = *request.source;
    return EvaluateCandidate(source.name, source.folder, *request.reference, source.entry.width, source.entry.height,
                             *cache->entries[position], folder, request.includeRotations, request.rate, request.sink,
                             RunParams(), request.extra);
}

int WalkFolder(const WalkRequest& request, const char* folder, VisitedFolders* visited) {
    char cachePath[kPathBufferSize];
    LocateCacheFile(folder, cachePath);
    FolderCache* cache = OpenFolderCache(cachePath, folder);
    if (!cache) {
        // Without a place for its cache the folder cannot be searched.
        return !cachePath[0] && folder[0] ? ProblemGate(LikenessProblemLongPath, folder) : 1;
    }
    const SearchSource& source = *request.source;
    SubfolderList subfolders = {nullptr, 0, 0};
    int result = 1;

    char pattern[kPathBufferSize];
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (!JoinFolderAndName(pattern, sizeof pattern, folder, "*.*")) {
        result = ProblemGate(LikenessProblemLongPath, folder);
    } else if (!VexFindFirstFile(&listing, pattern, &found)) {
        result = ListingFoundNothing() || ProblemGate(LikenessProblemUnreadableFolder, folder);
    } else {
        do {
            const char* name = VexFindGetFname(&found);
            if (IsDotEntry(name)) {
                // Nothing to look up, but the gate is polled after every entry.
            } else if (VexFindGetMode(&found) == kListingIsFolder) {
                if (request.includeSubfolders && !RememberSubfolder(&subfolders, name)) {
                    break;
                }
            } else if (!IsDevice(found) && !IsExcludedName(name) && !IsSource(source, folder, name)) {
                if (!WalkFile(request, cache, folder, found)) {
                    result = 0;
                    break;
                }
            }
            if (!ProgressGate(RunTotal(), RunDone())) {
                result = 0;
                break;
            }
        } while (VexFindNextFile(listing, &found));
        VexFindClose(listing);
    }
    // A cache that cannot be saved leaves the results as they are.
    if (!CloseFolderCache(cache, folder) && !ProblemGate(LikenessProblemCacheNotSaved, cachePath)) {
        result = 0;
    }

    // The sub-folders are walked even when this folder's files failed; a
    // stopped run goes no further.
    for (int i = 0; i < subfolders.count && !RunStopped(); ++i) {
        char subfolder[kPathBufferSize];
        if (!JoinFolderAndName(subfolder, sizeof subfolder, folder, subfolders.names[i])) {
            if (!ReportLongPath(folder, subfolders.names[i])) {
                result = 0;
                break;
            }
        } else if (EnterFolderOnce(visited, subfolder) && !WalkFolder(request, subfolder, visited)) {
            result = 0;
            break;
        }
        if (!ProgressGate(RunTotal(), RunDone())) {
            result = 0;
            break;
        }
    }
    FreeSubfolders(&subfolders);
    return RunStopped() ? 0 : result;
}

}  // namespace

// The raster layer's thumbnail cache of the folder, or one of its saves
// under way ("ZR.ZRSN.<process>.<number>.tmp").
static bool IsThumbnailCacheName(const char* name) {
    const size_t cacheLength = strlen(RAS_SAMNAIR_FILE_NAME), length = strlen(name);
    if (SameFileName(name, RAS_SAMNAIR_FILE_NAME)) {
        return true;
    }
    char prefix[kPathBufferSize];
    if (length <= cacheLength + 5 || length >= sizeof prefix) {
        return false;
    }
    memcpy(prefix, name, cacheLength + 1);
    prefix[cacheLength + 1] = 0;
    return SameFileName(prefix, RAS_SAMNAIR_FILE_NAME ".") && SameFileName(name + length - 4, ".tmp");
}

uint64_t ListedFileSize(const VexFindData& entry) {
    return static_cast<uint64_t>(VexFindGetFileSizeHigh(&entry)) << 32 | VexFindGetFileSizeLow(&entry);
}

bool IsExcludedName(const char* name) {
    // Under the file system's rule: where letter case does not tell files
    // apart, "zr.zrlk" is the cache file itself and must not be read as a
    // picture whose entry the next save would write over it.
    // The temporary file of an interrupted save is the cache's as well; the
    // thumbnail cache beside the pictures is no candidate either.
    return SameFileName(name, "ZR.ZRLK") || IsCacheTemporaryName(name, "ZR.ZRLK") || SameFileName(name, "ZR.ZRSD") ||
           IsThumbnailCacheName(name) || IsDotEntry(name);
}

int PrepareSource(const char* sourcePath, const SignatureParams& params, SearchSource* source) {
    memset(source, 0, sizeof *source);
    if (!sourcePath) {
        return 0;
    }
    int separator = FindLastSeparator(sourcePath);
    if (separator < 0 || strlen(sourcePath) >= kPathBufferSize) {
        return 0;
    }
    memcpy(source->folder, sourcePath, separator);
    source->folder[separator] = 0;
    memcpy(source->name, sourcePath + separator + 1, strlen(sourcePath + separator + 1) + 1);

    char cachePath[kPathBufferSize];
    LocateCacheFile(source->folder, cachePath);
    FolderCache* cache = OpenFolderCache(cachePath, source->folder);
    if (!cache) {
        return 0;
    }
    int writeTime = 0;
    uint64_t fileSize = kUnknownFileSize;
    bool device = false;
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (VexFindFirstFile(&listing, sourcePath, &found)) {
        writeTime = VexFindGetTimeWrite(&found);
        fileSize = ListedFileSize(found);
        device = IsDevice(found);
        VexFindClose(listing);
    }
    int result = 0;
    int position;
    if (!device && LookupSignature(cache, source->name, writeTime, params, &position, fileSize) && position >= 0) {
        source->entry = *cache->entries[position];
        source->entry.name = source->name;
        result = 1;
    }
    if (!CloseFolderCache(cache, source->folder)) {
        ProblemGate(LikenessProblemCacheNotSaved, cachePath);
    }
    return result;
}

int CountCandidates(const SearchSource& source, const char* folder, int includeSubfolders) {
    VisitedFolders* visited = OpenVisitedFolders();
    EnterFolderOnce(visited, folder);
    int result = CountFolder(source, folder, includeSubfolders, visited);
    FreeVisitedFolders(visited);
    return result;
}

int WalkFolders(const WalkRequest& request, const char* folder) {
    VisitedFolders* visited = OpenVisitedFolders();
    EnterFolderOnce(visited, folder);
    int result = WalkFolder(request, folder, visited);
    FreeVisitedFolders(visited);
    return result;
}
