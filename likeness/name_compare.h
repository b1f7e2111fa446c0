#pragma once

// File names and folders compared with the file system's own rule: without
// regard to letter case on Windows (the runtime's comparison), exactly on
// POSIX, where "a.jpg" and "A.jpg" are two files.
int CompareFileNames(const char* a, const char* b);

// CompareFileNames limited to the first count characters.
int CompareFileNamePrefix(const char* a, const char* b, unsigned count);

inline bool SameFileName(const char* a, const char* b) {
    return CompareFileNames(a, b) == 0;
}

// The runtime's case-insensitive comparison, on every platform.
bool SameTextIgnoringCase(const char* a, const char* b);
