#pragma once

// A picture's LZW state from the type code its cache record gives: a GIF (by
// its code or, for a record without a type, by a name ending in ".GIF") uses
// LZW, a TIFF as usesLzwOf says, any other picture does not. 1 with *usesLzw
// set, or 0 when a record without a type tells nothing.
typedef int (*UsesLzwProc)(const char* path);
int DecideLzwState(int fileType, const char* path, int gifType, int tiffType, UsesLzwProc usesLzwOf, int* usesLzw);
