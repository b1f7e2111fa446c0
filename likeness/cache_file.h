#pragma once

#include "likeness/folder_cache.h"

// The signature cache file "ZR.ZRLK": a 4-byte format tag, then one record
// per entry until the end of the file, little-endian and without gaps.

// Where folder's cache file lives, into cacheFilePath (1024 bytes): in the
// folder itself or in its place in the raster layer's data area, as the
// layer decides. A cache file kept at the other place is moved over.
void LocateCacheFile(const char* folder, char* cacheFilePath);

// Reads the records of the cache file into the cache. Answers 1 when the
// whole file was read, 0 when it is missing, of a foreign format, truncated
// or holds a bad record; the cache then keeps the records read before.
int ReadCacheFile(FolderCache* cache);

// Writes the cache file: deleted when the cache has no entries, otherwise
// written in the current format to a temporary file beside it, of a name of
// this process's own, that replaces the old file only once every byte is
// written, so a failed save leaves the previous file whole. Temporary files
// that earlier saves left behind are removed first. Answers 1 on success.
int SaveCacheFile(const FolderCache* cache);
