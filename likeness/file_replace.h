#pragma once

// Replaces target with source (renamed, the old target gone). 1 on success.
int ReplaceFileWith(const char* target, const char* source);

// Deletes a file. 1 when it is gone (or was not there).
int DeleteFileAt(const char* path);
