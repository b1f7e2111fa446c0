/*
 * Ranks the palette entries by brightness and gives each a new grey from the share of cells that
 * lie before it in that ranking. The map is copied untouched, so every cell keeps its palette
 * index.
 */
#include "likeness/grey_signature.h"

#include <string.h>

#include "likeness/index_packing.h"

void DeriveGreySignature(const StoredSignature& colour, int pixelCount, StoredSignature* grey) {
    int greyOf[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        unsigned v = PaletteEntry(colour.palette, i);
        unsigned red = (v >> 10) & 31, green = (v >> 5) & 31, blue = v & 31;
        // Dividing before scaling leaves 32 possible greys, 0 to 248 in steps of 8, so close
        // colours can tie.
        greyOf[i] = static_cast<int>((red + green + blue) / 3 * 8);
    }

    uint8_t indices[kSignatureCells];
    UnpackIndexMap(colour.map, kSignatureCells, indices);
    int count[kPaletteEntries] = {};
    for (int k = 0; k < kSignatureCells; ++k) {
        ++count[indices[k]];
    }

    // Brightest first; equal greys keep ascending index order (insertion sort is stable).
    int order[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        int pos = i;
        while (pos > 0 && greyOf[order[pos - 1]] < greyOf[i]) {
            order[pos] = order[pos - 1];
            --pos;
        }
        order[pos] = i;
    }

    int equalised[kPaletteEntries];
    int below = 0;
    for (int rank = 0; rank < kPaletteEntries; ++rank) {
        int o = order[rank];
        int e = count[o];
        // With 1024 cells split evenly between two entries, the brighter gets 255 - 63.75, cut to
        // 191, and the darker 255 - 191.25, cut to 63. Shifted right by 3 they become levels 23
        // and 7. pixelCount must not be zero.
        double value = 255.0 - 255.0 * (2.0 * below + e) / (2.0 * pixelCount);
        equalised[o] = static_cast<int>(value);
        below += e;
    }

    for (int i = 0; i < kPaletteEntries; ++i) {
        unsigned g5 = static_cast<unsigned>(equalised[i]) >> 3;
        SetPaletteEntry(grey->palette, i, static_cast<uint16_t>(g5 << 10 | g5 << 5 | g5));
    }
    memcpy(grey->map, colour.map, kStoredMapBytes);
}
