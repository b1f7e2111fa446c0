#pragma once

#include <vector>

#include "cli/keep_rule.h"

// Fills in the picture size of each file from the signature cache of its
// folder, which the run that found the file has just brought up to date;
// a file the cache does not hold (a cache that could not be saved, on
// read-only media) is decoded again. A file that cannot be decoded keeps
// -1. Writes no cache file.
void LookUpPictureSizes(const std::vector<KeepFile*>& files);
