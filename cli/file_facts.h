#pragma once

#include <stdint.h>

#include <string>

// What the clean-up rules need to know of a file.
struct FileFacts {
    bool there = false;  // a regular file (a link is followed)
    uint64_t bytes = 0;
    int64_t writeTime = 0;  // nanoseconds since 1970-01-01 UTC, as precise as the file system keeps it
    // Which file it is, whatever its name: two paths with the same identity
    // are links to one file.
    uint64_t volume = 0, index = 0;
};

// Reads the facts of the file at path; false (facts.there false) when no
// regular file is there or it cannot be asked.
bool ReadFileFacts(const std::string& path, FileFacts* facts);

inline bool SameFile(const FileFacts& a, const FileFacts& b) {
    return a.there && b.there && a.volume == b.volume && a.index == b.index;
}
