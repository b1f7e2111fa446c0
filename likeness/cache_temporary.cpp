/*
 * Builds the name a cache save writes under, recognises such names and deletes those left behind.
 * CacheTemporaryPath and TemporaryOwner are two sides of one naming rule, so a change to the
 * format in one must be matched in the other. RemoveStaleCacheTemporaries lists matching names
 * beside the cache file, reads the process number out of each and deletes by whether that process
 * still runs.
 */
#include "likeness/cache_temporary.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "common/char_index.h"
#include "common/file_replace.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "likeness/name_compare.h"
#include "likeness/path_join.h"
#include "likeness/process_id.h"

namespace {

constexpr char kTemporarySuffix[] = ".tmp";
constexpr size_t kSuffixLength = sizeof kTemporarySuffix - 1;

// The process number inside a temporary name: 1 with it, 0 for the earlier
// name without one, -1 when name is no temporary of cacheName.
int TemporaryOwner(const char* name, const char* cacheName, unsigned long* owner) {
    size_t nameLength = strlen(name), cacheLength = strlen(cacheName);
    // The length test comes first: it keeps the suffix pointer inside name and the suffix from
    // overlapping the prefix.
    if (nameLength < cacheLength + kSuffixLength ||
        CompareFileNamePrefix(name, cacheName, static_cast<unsigned>(cacheLength)) != 0 ||
        !SameFileName(name + nameLength - kSuffixLength, kTemporarySuffix)) {
        return -1;
    }
    const char* middle = name + cacheLength;
    // For "ZR.ZRLK.1234.tmp" and "ZR.ZRLK" this is 16 - 7 - 4 = 5, the text ".1234", which gives
    // owner 1234.
    size_t middleLength = nameLength - cacheLength - kSuffixLength;
    if (middleLength == 0) {
        return 0;
    }
    // "." and at most ten digits: a 32-bit process number.
    if (middle[0] != '.' || middleLength < 2 || middleLength > 11) {
        return -1;
    }
    unsigned long number = 0;
    for (size_t i = 1; i < middleLength; ++i) {
        if (middle[i] < '0' || middle[i] > '9') {
            return -1;
        }
        number = number * 10 + static_cast<unsigned long>(middle[i] - '0');
    }
    *owner = number;
    return 1;
}

}  // namespace

bool CacheTemporaryPath(const char* cachePath, char* out, size_t size) {
    int length = snprintf(out, size, "%s.%lu%s", cachePath, CurrentProcessNumber(), kTemporarySuffix);
    // snprintf answers the length it needed, so a value of size or more means the path was cut;
    // out is emptied so that no shortened path is used.
    if (length < 0 || static_cast<size_t>(length) >= size) {
        if (size > 0) {
            out[0] = 0;
        }
        return false;
    }
    return true;
}

bool IsCacheTemporaryName(const char* name, const char* cacheName) {
    unsigned long owner;
    return TemporaryOwner(name, cacheName, &owner) >= 0;
}

void RemoveStaleCacheTemporaries(const char* cachePath) {
    int separator = FindLastSeparator(cachePath);
    if (separator <= 0) {
        return;
    }
    char folder[kPathBufferSize];
    if (separator >= kPathBufferSize) {
        return;
    }
    memcpy(folder, cachePath, static_cast<size_t>(separator));
    folder[separator] = 0;
    const char* cacheName = cachePath + separator + 1;
    char pattern[kPathBufferSize];
    // The wildcard also lets through names such as "ZR.ZRLK.old.tmp", so each match is tested
    // again by TemporaryOwner below.
    int written = snprintf(pattern, sizeof pattern, "%s%c%s*%s", folder, kPathSeparator, cacheName, kTemporarySuffix);
    if (written < 0 || written >= static_cast<int>(sizeof pattern)) {
        return;
    }
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (!VexFindFirstFile(&listing, pattern, &found)) {
        return;
    }
    do {
        const char* name = VexFindGetFname(&found);
        unsigned long owner = 0;
        int kind = TemporaryOwner(name, cacheName, &owner);
        // owner is set only for kind 1, so kind is tested before it.
        bool stale = kind == 0 || (kind == 1 && (owner == CurrentProcessNumber() || !ProcessIsRunning(owner)));
        char path[kPathBufferSize];
        if (stale && VexFindGetMode(&found) == 1 && JoinFolderAndName(path, sizeof path, folder, name)) {
            DeleteFileAt(path);
        }
    } while (VexFindNextFile(listing, &found));
    VexFindClose(listing);
}
