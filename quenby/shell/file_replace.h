#pragma once

// Size of the buffers of TemporaryPathBeside.
constexpr int kReplacePathSize = 1040;

// The path of a temporary file in the same folder as path (path with
// ".new" appended), so that it can replace path without crossing volumes.
// 0 when it does not fit the buffer.
int TemporaryPathBeside(const char* path, char* temporary, int size);

// Puts the file at source in the place of target, replacing target when it
// exists, in one step. 1 on success; on failure target is unchanged.
int ReplaceFileWith(const char* source, const char* target);
