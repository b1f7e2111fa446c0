#pragma once

// Size of the buffers of TemporaryPathBeside.
constexpr int kReplacePathSize = 1040;

// The path of a temporary file in the same folder as path (path with
// ".new" appended), so that it can replace path without crossing volumes.
// 0 when it does not fit the buffer.
int TemporaryPathBeside(const char* path, char* temporary, int size);
