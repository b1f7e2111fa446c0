// libFuzzer target for the signature cache file reader: any bytes are read
// without harm, what is read is sorted, unique and complete, and a save of
// it reads back the same.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "likeness/cache_file.h"
#include "likeness/folder_cache.h"
#include "likeness/name_compare.h"
#include "outside/bitmill/bitmill.h"

namespace {

// The process id in the name keeps fuzzing processes that run side by side from overwriting each
// other's files. An unset or empty TMPDIR falls back to /tmp.
std::string TemporaryPath(const char* what) {
    const char* folder = getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/likeness_fuzz_" + std::to_string(getpid()) + what;
}

// Comes from RasMalloc because the cache owns its path and gives it back through RasFree. The
// extra byte carries the terminator.
char* CopyPath(const std::string& path) {
    char* copy = static_cast<char*>(RasMalloc(path.size() + 1));
    memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

// Zeroing leaves count and capacity at 0 and entries null, so whatever entries are there after
// ReadCacheFile came from the file.
FolderCache* EmptyCache(const std::string& path) {
    FolderCache* cache = static_cast<FolderCache*>(RasMalloc(sizeof(FolderCache)));
    memset(cache, 0, sizeof *cache);
    cache->cacheFilePath = CopyPath(path);
    return cache;
}

// Traps rather than asserts, so the check also holds in builds with NDEBUG and libFuzzer keeps the
// input as a crash.
void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The flags are compared before the grey part, so testing a's grey bit answers for b as well.
// Without that bit the grey bytes are left out of the comparison.
bool SameEntry(const SignatureEntry& a, const SignatureEntry& b) {
    return strcmp(a.name, b.name) == 0 && a.writeTime == b.writeTime && a.width == b.width && a.height == b.height &&
           a.flags == b.flags && memcmp(&a.colour, &b.colour, sizeof a.colour) == 0 &&
           (!(a.flags & kSignatureHasGrey) || memcmp(&a.grey, &b.grey, sizeof a.grey) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = TemporaryPath(".in");
    static const std::string saved = TemporaryPath(".ZRLK");
    FILE* file = fopen(input.c_str(), "wb");
    if (!file) {
        return 0;
    }
    fwrite(data, 1, size, file);
    fclose(file);

    FolderCache* cache = EmptyCache(input);
    ReadCacheFile(cache);
    for (int i = 0; i < cache->count; ++i) {
        const SignatureEntry& entry = *cache->entries[i];
        Check(strlen(entry.name) < kLongestCachedName);
        Check(entry.flags & kSignatureHasColour);
        Check((entry.flags & ~(kSignatureHasColour | kSignatureHasGrey)) == 0);
        // Strictly below zero rules out repeated names as well as wrong order. The test for i == 0
        // must come first, or entries[-1] would be read.
        Check(i == 0 || CompareFileNames(cache->entries[i - 1]->name, entry.name) < 0);
    }

    // Save what was read under the second path and read it back.
    RasFree(cache->cacheFilePath);
    cache->cacheFilePath = CopyPath(saved);
    FolderCache* copy = EmptyCache(saved);
    // A save that fails ends the comparison without a trap, since a full disk says nothing about
    // the reader.
    if (SaveCacheFile(cache)) {
        int whole = ReadCacheFile(copy);
        // For an empty cache the reader's answer is left open, and only the count of the copy is
        // checked.
        Check(cache->count == 0 || whole == 1);
        Check(copy->count == cache->count);
        for (int i = 0; i < cache->count; ++i) {
            Check(SameEntry(*cache->entries[i], *copy->entries[i]));
        }
    }
    FreeFolderCache(cache);
    FreeFolderCache(copy);
    return 0;
}
