#pragma once

// Normalises a path: a leading "." is taken from currentDir, "." components
// go, ".." takes the component before it along (never the root: a leading
// separator, a drive "x:" or a "\\server"), separators come out single and
// there is no trailing one. Double-byte characters are never split.
// 1 with the result in out (outSize bytes); 0 when the path has more than
// 512 components, a component longer than 511 bytes, or the result does not
// fit.
int NormalizePath(const char* path, const char* currentDir, char* out, int outSize);
