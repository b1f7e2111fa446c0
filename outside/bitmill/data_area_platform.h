#pragma once

#include <stddef.h>
#include <stdint.h>

// The file-system calls behind the data area, one implementation per
// platform (data_area_win.cpp, data_area_posix.cpp).

namespace bitmill {

// The per-user folder the data area lives under (Windows: the application
// data folder; POSIX: $XDG_CACHE_HOME, else ~/.cache), without a trailing
// separator. False when there is none.
bool UserDataRoot(char* out, size_t size);

bool PathExists(const char* path);
bool IsFolder(const char* path);

// A folder the user may write in (a file can be created there).
bool FolderIsWritable(const char* folder);
// A folder on a local fixed drive (not a network, removable or optical one).
bool FolderIsOnLocalFixedDrive(const char* folder);

// Last write time in the platform's units; false when the file is missing.
bool FileWriteTime(const char* path, int64_t* time);

// One folder level; true when the folder exists afterwards.
bool MakeFolder(const char* folder);
// Removes a folder only when it is empty.
bool RemoveEmptyFolder(const char* folder);

bool MoveFileReplacing(const char* from, const char* to);
bool CopyFileReplacing(const char* from, const char* to);
bool RemoveFile(const char* path);

// Clears read-only and hidden marks so the file can be replaced.
bool MakeFileReplaceable(const char* path);
// Marks a file hidden where the platform has such a mark.
bool MarkFileHidden(const char* path);

// Compares the first count bytes of two paths as the platform's file system
// does (ASCII letters folded on Windows).
bool PathPrefixEquals(const char* a, const char* b, size_t count);

}  // namespace bitmill
