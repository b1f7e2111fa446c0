/*
 * Cuts a scaled drawing into blocks of source pixels and hands each to a callback with its
 * destination rectangle. The two scale factors, taken once from the whole rectangles, set the band
 * size per axis and place the edges.
 */
#include "quenby/commands/stretch_bands.h"

int RoundHalfAway(double value) {
    // The cast cuts toward zero, so the half goes on first: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

static int BandSize(double scale) {
    return scale > 15 ? 8 : 256;
}

BandWalkResult
WalkStretchBands(int x, int y, int w, int h, int sx, int sy, int sw, int sh, StretchBandProc proc, void* context) {
    double fx = sw ? static_cast<double>(w) / sw : 0.0;
    double fy = sh ? static_cast<double>(h) / sh : 0.0;
    if (fx * fy == 0)
        return kBandWalkNoScale;
    int bandWidth = BandSize(fx), bandHeight = BandSize(fy);
    // With sw 600 and w 1200 the scale is 2: columns of 256, 256 and 88 source pixels, with edges
    // at x, x + 512, x + 1024 and x + 1200.
    for (int c = sx; c < sx + sw; c += bandWidth) {
        int bw = sx + sw - c < bandWidth ? sx + sw - c : bandWidth;
        bool first = true;
        for (int r = sy; r < sy + sh; r += bandHeight) {
            int bh = sy + sh - r < bandHeight ? sy + sh - r : bandHeight;
            // Each edge comes from the band's own source position, so
            // neighbouring bands meet without gaps.
            StretchBand band;
            band.sourceX = c;
            band.sourceY = r;
            band.sourceWidth = bw;
            band.sourceHeight = bh;
            band.left = RoundHalfAway(x + (c - sx) * fx);
            band.right = RoundHalfAway(x + (c - sx + bw) * fx);
            band.top = RoundHalfAway(y + (r - sy) * fy);
            band.bottom = RoundHalfAway(y + (r - sy + bh) * fy);
            band.firstInColumn = first;
            first = false;
            if (!proc(context, band))
                return kBandWalkStopped;
        }
    }
    return kBandWalkDone;
}
