#pragma once

#include <stddef.h>

// Writes folder, the path separator and name into out (size bytes).
// Answers false when the path does not fit; out then holds an empty text.
bool JoinFolderAndName(char* out, size_t size, const char* folder, const char* name);
