#pragma once

#include "likeness/signature_types.h"

// Cropped forms of a pair of pictures: a copy that shows a part of a
// picture (cut by up to about a quarter of its width or height, from the
// centre, a side or a corner) is compared with that part. A form is the
// part of one picture's index map, resampled to the full 32 x 32 cells
// (each cell takes the index of the cell under its centre), with the
// picture's own palettes and the part's size in pixels; it is scored by the
// measure as the picture is, against the other picture as it is, and counts
// lowered by kCropFactor. Both ways are tried: the candidate as a part of
// the reference, and the reference as a part of the candidate.
//
// Which parts are tried follows from the two pictures' sizes: a copy cut
// without resizing has the part's size in pixels, so the part's size is
// known and only where it lies (at the start, the middle or the end of each
// cut side) is tried; a copy resized as well is tried at a few sizes of the
// same shape as the copy.

// A cropped form counts lowered by this factor.
constexpr double kCropFactor = 0.98;

// The best score of the cropped forms of the pair, lowered by kCropFactor,
// when it reaches threshold; otherwise 0 (a cropped form never lowers a
// score, and one below the threshold is not needed: forms that cannot reach
// it are given up early).
double ScoreCroppedForms(const ReferenceSignature& reference,
                         int referenceWidth,
                         int referenceHeight,
                         const ComparisonForm& candidate,
                         int candidateWidth,
                         int candidateHeight,
                         double threshold,
                         const SignatureParams& params);

// A part of a picture, in 1/1024 of its width and height.
struct CropWindow {
    int left, top, width, height;
};

// The parts whose layout keys find a picture's cropped copies in an index
// of keys: cut by about 15 % and 25 % from the centre, each side and each
// corner. Answers how many there are, at most kMostKeyWindows.
constexpr int kMostKeyWindows = 48;
int KeyCropWindows(CropWindow* windows);

// The index map of a part of a map, resampled to side x side cells.
void ResampleWindow(const uint8_t* map, const CropWindow& window, uint8_t* out);
