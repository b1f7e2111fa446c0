/*
 * Recolours 24-bit pixels in place by a linear search for the nearest palette entry, run for each
 * pixel.
 */
#include "quenby/commands/palette_match.h"

#include "common/bmif_header.h"

int NearestPaletteEntry(const PaletteColour* palette, int count, int red, int green, int blue) {
    // 3 x 256 x 256 lies beyond every real distance, so entry 0 always wins
    // the first comparison.
    int best = -1, bestDistance = 196608;
    for (int i = 0; i < count; ++i) {
        int dr = red - palette[i].red, dg = green - palette[i].green, db = blue - palette[i].blue;
        int distance = dr * dr + dg * dg + db * db;
        // Strictly less keeps the first of equals: for red 100, entries with red 90 and 110 and
        // matching green and blue both lie at distance 100, and the lower index stays.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void MapBlockToPalette(void* block24, const PaletteColour* palette, int count) {
    // Without entries the search would answer -1, which is no index into palette.
    if (count <= 0)
        return;
    int width = BmifWidth(block24), height = BmifHeight(block24);
    int64_t stride = BmifRowStride(width, 24);
    unsigned char* rows = static_cast<unsigned char*>(block24) + kBmifHeaderSize;
    for (int y = 0; y < height; ++y) {
        unsigned char* p = rows + y * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            // Each pixel's bytes lie in the order blue, green, red.
            int e = NearestPaletteEntry(palette, count, p[2], p[1], p[0]);
            p[0] = palette[e].blue;
            p[1] = palette[e].green;
            p[2] = palette[e].red;
        }
    }
}
