#pragma once

#include <stdint.h>

// A palette colour as the system gives it.
struct PaletteColour {
    uint8_t red, green, blue, flags;
};

// The entry nearest to the colour by squared distance; the lower index wins
// ties. -1 for an empty palette.
int NearestPaletteEntry(const PaletteColour* palette, int count, int red, int green, int blue);

// Replaces every pixel of a 24-bit BMIF block with its nearest entry.
void MapBlockToPalette(void* block24, const PaletteColour* palette, int count);
