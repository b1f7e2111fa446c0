#pragma once

// Creates a new empty folder with a unique name beginning with prefix in the
// system's temporary folder and writes its path into path (1024 bytes).
// Answers 1 on success.
int MakeTemporaryFolder(const char* prefix, char* path);

// Removes a folder once it is empty. 1 when it is gone.
int RemoveEmptyFolder(const char* path);
