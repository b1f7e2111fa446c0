/*
 * Sorts the files by folder so that each folder's cache is opened once, then takes width and
 * height from the cache entry or, failing that, from decoding the picture. The results go straight
 * into the KeepFile objects behind the pointers, which must stay valid throughout the call.
 */
#include "cli/picture_sizes.h"

#include <map>
#include <string>

#include "common/char_index.h"
#include "common/path_separator.h"
#include "likeness/cache_file.h"
#include "likeness/folder_cache.h"
#include "likeness/run_frame.h"
#include "likeness/signature_compute.h"

namespace {

// The folder part of a path as the walk joined it (folder, separator,
// name); a path without a separator lies in ".".
std::string FolderOf(const std::string& path) {
    int cut = FindLastSeparator(path.c_str());
    if (cut < 0) {
        return ".";
    }
    // A separator at position 0 means the root folder: cutting "/a.jpg" there would leave an empty
    // name.
    return cut == 0 ? std::string(1, kPathSeparator) : path.substr(0, static_cast<size_t>(cut));
}

const char* NameOf(const std::string& path) {
    // With no separator the index is -1, and adding 1 gives the whole path.
    return path.c_str() + FindLastSeparator(path.c_str()) + 1;
}

}  // namespace

void LookUpPictureSizes(const std::vector<KeepFile*>& files) {
    std::map<std::string, std::vector<KeepFile*>> byFolder;
    for (KeepFile* file : files) {
        byFolder[FolderOf(file->path)].push_back(file);
    }
    for (const auto& [folder, inFolder] : byFolder) {
        char cacheFilePath[kPathBufferSize] = "";
        LocateCacheFile(folder.c_str(), cacheFilePath);
        FolderCache* cache = OpenFolderCache(cacheFilePath, folder.c_str());
        for (KeepFile* file : inFolder) {
            int position = -1;
            if (cache && FindCacheEntry(cache, NameOf(file->path), &position)) {
                file->width = cache->entries[position]->width;
                file->height = cache->entries[position]->height;
                continue;
            }
            ComputedSignature computed;
            if (ComputeSignature(folder.c_str(), NameOf(file->path), RunParams(), &computed) && computed.decoded) {
                file->width = computed.width;
                file->height = computed.height;
            }
        }
        // The entries are read in place, so the cache is freed only after the folder's last file.
        if (cache) {
            FreeFolderCache(cache);
        }
    }
}
