#pragma once

#include <windows.h>

// The preview of the picture under the dialog's selection: decoded small
// and fitted into a square box.

struct PicturePreview {
    void* picture;  // BMIF block of the raster layer, owned; null for none
    int fullWidth;  // the picture's own size
    int fullHeight;
};

// The size of a width x height picture fitted into box x box, keeping its
// shape: not enlarged, each side at least 1.
void FitPictureIntoBox(int width, int height, int box, int* fitWidth, int* fitHeight);

// Replaces the preview with the picture of the file at path (system code
// page) fitted into box x box; smooth nonzero averages, else picks pixels.
// 1 with a picture; 0 with none when the file is no picture or cannot be
// read.
int LoadPreview(PicturePreview* preview, const char* path, int box, int smooth);

// Frees the picture; the preview shows nothing.
void ClearPreview(PicturePreview* preview);

// Fills the area with the dialog's face colour and draws the picture
// unscaled in its middle.
void PaintPreview(const PicturePreview& preview, HDC dc, const RECT& area);
