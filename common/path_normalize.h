#pragma once

// Normalises a path: a leading "." is taken from currentDir, "." components
// go, ".." takes the component before it along (never the root: a leading
// separator, a drive "x:" or a "\\server"), separators come out single and
// there is no trailing one. Double-byte characters are never split.
// 1 with the result in out (outSize bytes); 0 when the path has more than
// 512 components, a component longer than 511 bytes, or the result does not
// fit.
int NormalizePath(const char* path, const char* currentDir, char* out, int outSize);

// The absolute form of path as the system resolves it against the current
// folder (on Windows also the current drive), not yet normalised. 1 with
// the result in out; 0 when there is no current folder or it does not fit.
int AbsolutePath(const char* path, char* out, int outSize);

// AbsolutePath, runs of separators made one, then NormalizePath: one
// spelling for each folder however it was typed, with no "." or ".."
// component left.
int AbsoluteNormalPath(const char* path, char* out, int outSize);
