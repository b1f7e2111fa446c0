/*
 * Keeps a folder's thumbnail records in memory, sorted by name, and moves them to and from the
 * cache file. Loading parses the file into entries; changes then mark entries as touched or
 * remember removed names. Saving first merges a file that another writer has changed, with touched
 * entries and removed names winning over it, then writes a temporary file and moves it into place.
 * There is no locking here: callers must serialise their calls, and positions from
 * FindSamnairEntry hold only until the list changes.
 */
#include "outside/bitmill/thumbnail_cache_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/data_area_platform.h"
#include "outside/bitmill/thumbnail_cache_file.h"

namespace bitmill {

namespace {

// Cache files larger than this are not read (taken as empty).
constexpr uint64_t kLargestFile = uint64_t(512) << 20;

bool IsSeparator(char c) {
    return c == kPathSeparator || c == '/';
}

// Adds a separator only when the folder is not empty and does not end in one already. snprintf
// reports the length it would have needed, so a path that was cut short gives false.
bool Join(char* out, const char* folder, const char* name) {
    static const char kSeparator[] = {kPathSeparator, 0};
    size_t length = strlen(folder);
    const char* separator = length && IsSeparator(folder[length - 1]) ? "" : kSeparator;
    int written = snprintf(out, kPathBufferSize, "%s%s%s", folder, separator, name);
    return written > 0 && written < kPathBufferSize;
}

// The name need not be terminated; the copy is.
char* CopyName(const char* name, size_t length) {
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy) {
        memcpy(copy, name, length);
        copy[length] = 0;
    }
    return copy;
}

void FreeEntry(SamnairEntry* entry) {
    if (!entry)
        return;
    RasFree(entry->image);
    free(entry->name);
    free(entry);
}

// Linear, as the removed names are kept unsorted; -1 when the name is not among them.
int FindRemoved(const SamnairCache* cache, const char* name) {
    for (int i = 0; i < cache->removedCount; ++i)
        if (CompareCacheNames(cache->removed[i], name) == 0)
            return i;
    return -1;
}

// The last name fills the gap, so order is lost but nothing has to be shifted.
void ForgetRemoved(SamnairCache* cache, int index) {
    free(cache->removed[index]);
    cache->removed[index] = cache->removed[--cache->removedCount];
}

// The array itself is kept for later removals; FreeSamnairCache frees it.
void ClearRemoved(SamnairCache* cache) {
    for (int i = 0; i < cache->removedCount; ++i)
        free(cache->removed[i]);
    cache->removedCount = 0;
}

// Fills the entry's record from a record of the file; false when the
// thumbnail cannot be copied.
bool TakeFileRecord(SamnairEntry* entry, const SamnairFileRecord& from) {
    // The new thumbnail is copied before the old one is freed, so running out of memory leaves the
    // entry as it was.
    void* image = nullptr;
    if (from.imageBytes) {
        image = RasMalloc(from.imageBytes);
        if (!image)
            return false;
        memcpy(image, from.image, from.imageBytes);
    }
    RasFree(entry->image);
    entry->image = image;
    RasSamnairRecord& r = entry->record;
    memset(&r, 0, sizeof(r));
    r.recordSize = sizeof(r);
    r.fileSize = from.fileSize;
    r.writeTime = from.writeTime;
    r.fileType = from.fileType;
    r.imageWidth = from.imageWidth;
    r.imageHeight = from.imageHeight;
    r.flags = from.flags;
    r.thumbWidth = from.thumbWidth;
    r.thumbHeight = from.thumbHeight;
    r.imageBytes = uint32_t(from.imageBytes);
    return true;
}

struct LoadState {
    SamnairCache* cache;
    bool outOfMemory;
};

// The sink for ParseSamnairFile, used both for the first load and for a merge. Names removed here
// and entries touched here are newer than the file and stay; other records are added or
// overwritten. Of two records with one name the later wins.
bool TakeRecordOfFile(void* context, const SamnairFileRecord& from) {
    LoadState* state = static_cast<LoadState*>(context);
    SamnairCache* cache = state->cache;
    char name[kSamnairLongestName + 1];
    // Fits because ReadRecord has refused names longer than kSamnairLongestName.
    memcpy(name, from.name, from.nameLength);
    name[from.nameLength] = 0;
    if (FindRemoved(cache, name) >= 0)
        return true;
    int position = 0;
    SamnairEntry* entry = FindSamnairEntry(cache, name, &position);
    if (entry && entry->touched)
        return true;
    if (!entry && !(entry = InsertSamnairEntry(cache, position, name))) {
        // Returning false only stops the parser, which still reports success, so the failure
        // travels back through the state.
        state->outOfMemory = true;
        return false;
    }
    if (!TakeFileRecord(entry, from)) {
        state->outOfMemory = true;
        return false;
    }
    return true;
}

// The whole file in a malloc block, or null (no file, too large, unreadable).
uint8_t* ReadWholeFile(const char* path, size_t* size, CacheFileStamp* stamp) {
    *size = 0;
    // The stamp is taken before the file is opened. If another writer replaces the file in
    // between, the stored stamp is the older one and the next save sees a change and merges again.
    if (!ReadCacheFileStamp(path, stamp) || stamp->size > kLargestFile)
        return nullptr;
    FILE* file = fopen(path, "rb");
    if (!file)
        return nullptr;
    size_t expected = size_t(stamp->size);
    // At least one byte is asked for, since malloc(0) may give null and an empty file would look
    // like a failure.
    uint8_t* bytes = static_cast<uint8_t*>(malloc(expected ? expected : 1));
    // A short read is not an error here: size becomes what was read, and the parser stops at the
    // record that is cut off.
    size_t got = bytes ? fread(bytes, 1, expected, file) : 0;
    fclose(file);
    if (!bytes)
        return nullptr;
    *size = got;
    return bytes;
}

bool WriteRecord(int file, const SamnairEntry& entry) {
    SamnairFileRecord record;
    const RasSamnairRecord& r = entry.record;
    record.writeTime = r.writeTime;
    record.fileSize = r.fileSize;
    record.imageWidth = r.imageWidth;
    record.imageHeight = r.imageHeight;
    record.fileType = r.fileType;
    record.flags = r.flags;
    // Without a thumbnail the sizes must be 0, or ReadRecord would refuse the record on the next
    // load.
    record.thumbWidth = entry.image ? r.thumbWidth : 0;
    record.thumbHeight = entry.image ? r.thumbHeight : 0;
    record.name = entry.name;
    record.nameLength = strlen(entry.name);
    record.image = entry.image;
    record.imageBytes = entry.image ? r.imageBytes : 0;
    uint8_t head[kSamnairRecordHeadBytes];
    // The head carries the CRC of the name and thumbnail, so these must be written exactly as the
    // record describes them.
    EncodeSamnairRecordHead(head, record);
    return WriteRasFile(file, head, long(sizeof(head))) && WriteRasFile(file, record.name, long(record.nameLength)) &&
           (!record.imageBytes || WriteRasFile(file, record.image, long(record.imageBytes)));
}

// May leave a partly written file behind when it fails; SaveSamnairCache removes it.
bool WriteCacheFile(const SamnairCache* cache, const char* path) {
    int file = OpenRasFile(path, 1);
    if (file < 0)
        return false;
    uint8_t header[kSamnairHeaderBytes];
    EncodeSamnairHeader(header, uint32_t(cache->count));
    bool written = WriteRasFile(file, header, long(sizeof(header)));
    for (int i = 0; written && i < cache->count; ++i)
        written = WriteRecord(file, *cache->entries[i]);
    // Complete only when also closed cleanly (flushed).
    bool closed = CloseRasFile(file);
    return written && closed;
}

// Called once memory and file agree. Touched marks and removed names have done their work, and the
// fresh stamp keeps this cache's own write from looking like another writer's at the next save.
void SavedAsIs(SamnairCache* cache) {
    for (int i = 0; i < cache->count; ++i)
        cache->entries[i]->touched = false;
    ClearRemoved(cache);
    cache->dirty = false;
    cache->stampKnown = ReadCacheFileStamp(cache->filePath, &cache->stamp);
}

}  // namespace

// Chooses between a file in the picture folder and one in the data folder that RasPDgetAppDir
// names for it. The picture folder is also used when there is no data folder or the path there
// would be too long. False for a null, empty or overlong folder.
bool LocateSamnairFile(const char* folder, char* filePath) {
    filePath[0] = 0;
    if (!folder || !*folder || strlen(folder) >= size_t(kPathBufferSize))
        return false;
    char trimmed[kPathBufferSize];
    strcpy(trimmed, folder);
    size_t length = strlen(trimmed);
    while (length > 1 && IsSeparator(trimmed[length - 1]))
        trimmed[--length] = 0;
    char dataFolder[kPathBufferSize] = "";
    int moveOption = 0;
    int inFolder = RasPDgetAppDir(dataFolder, trimmed, &moveOption);
    char inFolderPath[kPathBufferSize], inDataPath[kPathBufferSize];
    if (!Join(inFolderPath, trimmed, RAS_SAMNAIR_FILE_NAME))
        return false;
    bool hasDataPlace = dataFolder[0] && Join(inDataPath, dataFolder, RAS_SAMNAIR_FILE_NAME);
    if (inFolder || !hasDataPlace) {
        strcpy(filePath, inFolderPath);
        if (hasDataPlace) {
            // The chosen path is passed first and the other place second; the branch below does
            // the same with the two swapped.
            RasfileNameWithChkMove(inFolderPath, inDataPath, 1);
            if (IsFolder(dataFolder))
                RaschkDeleteDir(dataFolder);
        }
        return true;
    }
    strcpy(filePath, inDataPath);
    RasfileNameWithChkMove(inDataPath, inFolderPath, moveOption);
    return true;
}

// calloc gives an empty, clean cache with no handles and no known stamp. The file is not read
// until LoadSamnairFile.
SamnairCache* NewSamnairCache(const char* folder, const char* filePath) {
    if (strlen(folder) >= size_t(kPathBufferSize) || strlen(filePath) >= size_t(kPathBufferSize))
        return nullptr;
    SamnairCache* cache = static_cast<SamnairCache*>(calloc(1, sizeof(SamnairCache)));
    if (!cache)
        return nullptr;
    strcpy(cache->folder, folder);
    strcpy(cache->filePath, filePath);
    return cache;
}

// Accepts null and a cache that was only partly loaded.
void FreeSamnairCache(SamnairCache* cache) {
    if (!cache)
        return;
    for (int i = 0; i < cache->count; ++i)
        FreeEntry(cache->entries[i]);
    free(cache->entries);
    ClearRemoved(cache);
    free(cache->removed);
    free(cache);
}

// Fills a new cache or merges the file into one in use. A missing, oversized or unreadable file
// counts as success and adds nothing; only running out of memory gives false, and entries taken up
// to then stay in the cache. The cache does not become dirty.
bool LoadSamnairFile(SamnairCache* cache) {
    size_t size = 0;
    CacheFileStamp stamp;
    uint8_t* bytes = ReadWholeFile(cache->filePath, &size, &stamp);
    if (!bytes) {
        cache->stampKnown = false;
        return true;
    }
    LoadState state = {cache, false};
    ParseSamnairFile(bytes, size, TakeRecordOfFile, &state, nullptr);
    free(bytes);
    // Kept even when the bytes were no sound cache file, as it records which file was looked at.
    cache->stamp = stamp;
    cache->stampKnown = true;
    return !state.outOfMemory;
}

// Binary search in the order of CompareCacheNames. On a miss, position is where the name belongs:
// for "d" among "a", "c", "e" the search goes right of "c", then left of "e", and gives 2. An
// empty cache gives 0.
SamnairEntry* FindSamnairEntry(const SamnairCache* cache, const char* name, int* position) {
    int lo = 0, hi = cache->count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int order = CompareCacheNames(name, cache->entries[mid]->name);
        if (order == 0) {
            *position = mid;
            return cache->entries[mid];
        }
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    *position = lo;
    return nullptr;
}

// The position must come from a FindSamnairEntry that just missed this name, or the sorting that
// the search relies on breaks. The new entry is neither touched nor dirty, as loading uses this
// too; callers that change something call TouchSamnairEntry afterwards.
SamnairEntry* InsertSamnairEntry(SamnairCache* cache, int position, const char* name) {
    if (cache->count == cache->capacity) {
        // Room grows 0, 16, 32, 64 and so on. Entries are allocated one by one, so only the
        // pointers move and records already lent out keep their address.
        int capacity = cache->capacity ? cache->capacity * 2 : 16;
        SamnairEntry** grown =
            static_cast<SamnairEntry**>(realloc(cache->entries, sizeof(SamnairEntry*) * size_t(capacity)));
        if (!grown)
            return nullptr;
        cache->entries = grown;
        cache->capacity = capacity;
    }
    SamnairEntry* entry = static_cast<SamnairEntry*>(calloc(1, sizeof(SamnairEntry)));
    if (!entry)
        return nullptr;
    entry->name = CopyName(name, strlen(name));
    if (!entry->name) {
        free(entry);
        return nullptr;
    }
    entry->record.recordSize = sizeof(RasSamnairRecord);
    // The entries from position on move up one place; with 3 entries and position 1, two pointers
    // move.
    memmove(cache->entries + position + 1, cache->entries + position,
            sizeof(SamnairEntry*) * size_t(cache->count - position));
    cache->entries[position] = entry;
    ++cache->count;
    return entry;
}

// Takes the entry out and remembers its name, so that a merge does not bring the record back from
// the file. The position must be that of an existing entry.
void RemoveSamnairEntry(SamnairCache* cache, int position) {
    SamnairEntry* entry = cache->entries[position];
    memmove(cache->entries + position, cache->entries + position + 1,
            sizeof(SamnairEntry*) * size_t(cache->count - position - 1));
    --cache->count;
    cache->dirty = true;
    if (FindRemoved(cache, entry->name) < 0) {
        if (cache->removedCount == cache->removedCapacity) {
            int capacity = cache->removedCapacity ? cache->removedCapacity * 2 : 8;
            char** grown = static_cast<char**>(realloc(cache->removed, sizeof(char*) * size_t(capacity)));
            if (grown) {
                cache->removed = grown;
                cache->removedCapacity = capacity;
            }
        }
        // Without room the name is simply not remembered: a merge may bring
        // its record back, which costs one more decode at worst.
        if (cache->removedCount < cache->removedCapacity) {
            // The name passes to the removed list; clearing it in the entry keeps FreeEntry from
            // freeing it.
            cache->removed[cache->removedCount++] = entry->name;
            entry->name = nullptr;
        }
    }
    FreeEntry(entry);
}

// Compares addresses only and does not read the record, so a pointer to an entry since removed is
// not followed.
SamnairEntry* EntryOfRecord(const SamnairCache* cache, const RasSamnairRecord* record) {
    for (int i = 0; i < cache->count; ++i)
        if (&cache->entries[i]->record == record)
            return cache->entries[i];
    return nullptr;
}

// To be called after a change to an entry: it protects the entry in a merge and makes the cache
// due for saving.
void TouchSamnairEntry(SamnairCache* cache, SamnairEntry* entry) {
    entry->touched = true;
    cache->dirty = true;
    // A name that is stored again after a delete must leave the removed list, or it would stand
    // there as removed while having an entry.
    int removed = FindRemoved(cache, entry->name);
    if (removed >= 0)
        ForgetRemoved(cache, removed);
}

// Writes the cache out, and on failure leaves it dirty with its marks in place so that a later
// save can try again.
bool SaveSamnairCache(SamnairCache* cache) {
    const char* path = cache->filePath;
    CacheFileStamp now;
    bool exists = ReadCacheFileStamp(path, &now);
    // Another writer shows as a file that appeared or vanished since the last look, or as a
    // different size or write time.
    bool changedOnDisk = exists != cache->stampKnown ||
                         (exists && (now.size != cache->stamp.size || now.writeTime != cache->stamp.writeTime));
    // Must come before the count is tested and the file written: records another writer added
    // would otherwise be lost. A file that vanished has nothing to merge and is written anew from
    // memory.
    if (changedOnDisk && exists && !LoadSamnairFile(cache))
        return false;
    // An empty cache is stored as no file at all.
    if (cache->count == 0) {
        if (exists) {
            MakeFileReplaceable(path);
            if (!RemoveFile(path))
                return false;
        }
        SavedAsIs(cache);
        return true;
    }
    static unsigned long sequence = 0;
    char temporary[kPathBufferSize + 48];
    // Process number and sequence keep names apart between processes and between saves: the third
    // save of process 812 adds ".812.3.tmp". Two 64-bit numbers need at most 46 characters with
    // the dots and "tmp", within the 48 spare bytes.
    int written = snprintf(temporary, sizeof(temporary), "%s.%lu.%lu.tmp", path, CurrentProcessNumber(), ++sequence);
    if (written <= 0 || size_t(written) >= sizeof(temporary))
        return false;
    RasPDcreateAppDirFromFname(path);
    // The temporary file lies beside the real one, so the move stays within one folder, and a
    // write that breaks off does not touch the existing cache file.
    if (!WriteCacheFile(cache, temporary)) {
        RemoveFile(temporary);
        return false;
    }
    RasfileChkSetRWopt(path, 0);
    if (!MoveFileReplacing(temporary, path)) {
        RemoveFile(temporary);
        return false;
    }
    RasfileChkSetRWopt(path, 1);
    // Comes after the move and the option call, so that the stamp describes the file as it finally
    // stands.
    SavedAsIs(cache);
    return true;
}

}  // namespace bitmill
