#pragma once

// Whether a file may be handed to the shell to open: its extension must be
// one that the raster layer lists as a picture type in its open-dialog
// filter (BitMillFileSpecEnd: pairs of description and pattern list, closed
// by an empty text). The content is not looked at, so a script or a program
// whose first bytes look like a picture is never run.

// 1 when the extension of the path's file name (ASCII case ignored) stands
// as "*.ext" in one of the filter's pattern lists; "*.*" matches nothing.
// 0 for a null or empty path, a name without extension or a null filter.
int IsListedPictureFile(const char* path, const char* filter);
