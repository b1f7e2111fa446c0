#pragma once

// Byte-wise comparison with A to Z folded to a to z and bytes taken as
// unsigned; a prefix is smaller than the longer text. Negative, 0 or positive.
int ComparePathsFolded(const char* a, const char* b);

// The extension of a path: the text after the last '.' that is not the last
// byte. The scan does not stop at a separator, so "x.y\file" has "y\file".
// Null when there is none.
const char* FindPathExtension(const char* path);

// The file name part of a path: the text after its last backslash (the
// double-byte-aware search), or the whole path.
const char* FindFileNamePart(const char* path);
