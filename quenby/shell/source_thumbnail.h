#pragma once

#include "quenby/shell/source_picture.h"

// The source picture's thumbnail, taken from the thumbnail cache of its
// folder when the cache holds it for the file as it is, else decoded and
// written back to the cache, so that the next showing decodes nothing.

// The longest side of the source thumbnail.
constexpr int kSourceThumbnailSide = 104;

// The thumbnail size of a width x height picture: reduced to fit 104 x 104
// keeping its shape (each side 1 to 104); a picture that fits stays as it is.
void FitSourceThumbnail(int width, int height, int* fitWidth, int* fitHeight);

// Fills picture (whose old thumbnail the caller has freed) for the file at
// path: the thumbnail, the full size and the write time. A missing file or
// one that is no picture gives no thumbnail. A folder whose cache cannot be
// opened is no reason to fail: the picture is then decoded without it.
void LoadSourceThumbnail(const char* path, SourcePicture* picture);
