#pragma once

// Creates a new empty file with a unique name beginning with prefix in the
// system's temporary folder and writes its path into path (1024 bytes).
// Answers 1 on success.
int MakeTemporaryFile(const char* prefix, char* path);
