#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/path_separator.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/thumbnail_cache_platform.h"

// One folder's thumbnail cache in memory: its records sorted by name so
// lookups bisect, read from and saved to its cache file.

namespace bitmill {

struct SamnairEntry {
    RasSamnairRecord record;  // first, so a record pointer is its entry's
    char* name;               // malloc
    void* image;              // RasMalloc block, or null
    bool touched;             // put or changed here since the last read or save
};

struct SamnairCache {
    char folder[kPathBufferSize];    // as opened, trailing separators dropped
    char filePath[kPathBufferSize];  // where the cache file lives
    int handles;
    SamnairEntry** entries;
    int count, capacity;
    // Names removed here since the last save, so that a merge with the file
    // on disk does not bring them back.
    char** removed;
    int removedCount, removedCapacity;
    bool dirty;
    bool stampKnown;  // stamp holds the file as last read or written here
    CacheFileStamp stamp;
    SamnairCache* next;
};

// Where the cache file of folder lives, into filePath (kPathBufferSize): in
// the folder itself or in its place in the data area, as the data area
// decides; a file kept at the other place is brought over. False when the
// folder is empty or the path does not fit.
bool LocateSamnairFile(const char* folder, char* filePath);

// A new empty cache for the file (malloc), or null.
SamnairCache* NewSamnairCache(const char* folder, const char* filePath);
void FreeSamnairCache(SamnairCache* cache);

// Reads the cache file into the cache, as far as it is sound. Records of
// names the cache already holds replace them only when not touched here, and
// removed names stay removed. False when memory ran out on the way.
bool LoadSamnairFile(SamnairCache* cache);

// Bisects for name: the entry, or null with *position where it would go.
SamnairEntry* FindSamnairEntry(const SamnairCache* cache, const char* name, int* position);
// A new entry with a copy of name at position; null when memory ran out.
SamnairEntry* InsertSamnairEntry(SamnairCache* cache, int position, const char* name);
// Frees the entry at position and remembers its name as removed.
void RemoveSamnairEntry(SamnairCache* cache, int position);
// The entry whose record is at record, or null.
SamnairEntry* EntryOfRecord(const SamnairCache* cache, const RasSamnairRecord* record);

// Marks name as changed here (no longer removed).
void TouchSamnairEntry(SamnairCache* cache, SamnairEntry* entry);

// Saves the cache: first merges what another writer saved meanwhile, then
// writes every record to a temporary file that replaces the cache file once
// complete; a cache without records removes the file. True on success; on
// failure the file on disk is as it was.
bool SaveSamnairCache(SamnairCache* cache);

}  // namespace bitmill
