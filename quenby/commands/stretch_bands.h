#pragma once

// How a scaled drawing is cut into bands, so that no single request to the
// graphics system covers a huge area.

// Rounds half away from zero.
int RoundHalfAway(double value);

// One band: a block of source pixels and the destination rectangle it
// covers (right and bottom exclusive).
struct StretchBand {
    int sourceX, sourceY, sourceWidth, sourceHeight;
    int left, top, right, bottom;
    bool firstInColumn;  // the first band of a new column of bands
};

// Called for each band in order (columns left to right, rows top to bottom
// inside a column); answer false to stop.
typedef bool (*StretchBandProc)(void* context, const StretchBand& band);

enum BandWalkResult {
    kBandWalkNoScale,  // a size was 0: nothing drawn, a failure
    kBandWalkStopped,  // a band answered false
    kBandWalkDone,     // every band was handed out (none when sw or sh <= 0)
};

// Walks the bands of drawing the source sx, sy, sw, sh to x, y, w, h.
// Magnifications above 15 use bands of 8 source pixels, others of 256.
BandWalkResult
WalkStretchBands(int x, int y, int w, int h, int sx, int sy, int sw, int sh, StretchBandProc proc, void* context);
