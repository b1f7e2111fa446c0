#pragma once

#include "likeness/folder_cache.h"

// The signature cache file "ZR.ZRLK": a 4-byte format tag, then one record
// per entry until the end of the file, little-endian and without gaps.
//
// A record: name length (2 bytes, the terminator included, at most 1024),
// the name with its terminator, write time, width, height and flags (4
// bytes each), then the grey signature (flag 4) and the colour signature
// (flag 2), 704 bytes each. After the name's terminator, inside the name
// length, a record may carry further fields, each a kind byte, a length
// byte and that many bytes, ended by a zero kind byte, which is also the
// last byte of the name length. Readers that know only the name read up to
// its terminator and pass over them; readers that do not know a kind pass
// over it. Kind 1 is the file's size (8 bytes), written when known.

// Where folder's cache file lives, into cacheFilePath (1024 bytes): in the
// folder itself or in its place in the raster layer's data area, as the
// layer decides. A cache file kept at the other place is moved over.
void LocateCacheFile(const char* folder, char* cacheFilePath);

// Reads the records of the cache file into the cache; with listed, only
// those of the names listed. A record left out (not listed, or a name read
// before) marks the cache changed, so that the next save compacts the file.
// A file larger than kLargestCacheFile is taken as empty (and changed).
// Answers 1 when the whole file was read, 0 when it is missing, too large,
// of a foreign format, truncated or holds a bad record; the cache then keeps
// the records read before.
int ReadCacheFile(FolderCache* cache, const FolderNames* listed = nullptr);

// Cache files are not read beyond this size: a folder's signatures take
// about 1.4 KB a picture, so this is room for some 360,000 pictures.
constexpr uint64_t kLargestCacheFile = uint64_t(512) << 20;

// Writes the cache file: deleted when the cache has no entries, otherwise
// written in the current format to a temporary file beside it, of a name of
// this process's own, that replaces the old file only once every byte is
// written, so a failed save leaves the previous file whole. Temporary files
// that earlier saves left behind are removed first. Answers 1 on success.
int SaveCacheFile(const FolderCache* cache);
