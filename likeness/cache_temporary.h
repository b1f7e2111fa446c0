#pragma once

#include <stddef.h>

// The temporary file a cache save writes before it takes the cache file's
// place: the cache file's path, a dot, the saving process's number and
// ".tmp" ("ZR.ZRLK.1234.tmp"), so that two processes saving the same
// folder's cache never write the same file. False when it does not fit.
bool CacheTemporaryPath(const char* cachePath, char* out, size_t size);

// True when name is a temporary file of the cache file named cacheName:
// cacheName + "." + a process number + ".tmp", or cacheName + ".tmp" as
// earlier saves named it. Compared under the file system's rule.
bool IsCacheTemporaryName(const char* name, const char* cacheName);

// Removes the temporary files beside the cache file at cachePath that no
// save is writing any more: those of processes that have ended, this
// process's own (its saves do not overlap) and those of the earlier name.
void RemoveStaleCacheTemporaries(const char* cachePath);
