#pragma once

// Replacing and deleting files, the one way every deliverable does it.

// Puts the file at source in the place of target in one step, replacing
// target when it exists; source is gone afterwards. 1 on success; on failure
// target is unchanged.
int ReplaceFileWith(const char* target, const char* source);

// Deletes a file. 1 when it is gone (or was not there).
int DeleteFileAt(const char* path);

// Size of the buffers of TemporaryPathBeside.
constexpr int kReplacePathSize = 1040;

// The path of a temporary file in the same folder as path (path with
// ".new" appended), to be written and then put in path's place with
// ReplaceFileWith without crossing volumes. 0 when it does not fit the
// buffer (left empty).
int TemporaryPathBeside(const char* path, char* temporary, int size);
