/*
 * Unpacks stored signatures into the byte-per-cell maps and two-part palettes that scoring reads.
 * A candidate is expanded upright only, while a reference also gets its turned and mirrored maps,
 * so that work is done once per reference and not once per pair. Turning moves cells but not
 * colours, so one palette serves all the maps.
 */
#include "likeness/signature_expand.h"

#include <string.h>

#include "likeness/index_packing.h"

// The first pass finds each channel's lowest and highest value over all 32 entries, used or not;
// the second stretches against them. With a channel running from 5 to 20, the value 10 becomes (10
// - 5) * 31 / 15 = 10.
void ExpandPalette(const uint8_t* storedPalette, uint8_t* comparisonPalette) {
    int raw[kPaletteEntries][3];
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    for (int i = 0; i < kPaletteEntries; ++i) {
        int v = PaletteEntry(storedPalette, i);
        raw[i][0] = v & 31;
        raw[i][1] = (v >> 5) & 31;
        raw[i][2] = v >> 10;
        for (int ch = 0; ch < 3; ++ch) {
            if (raw[i][ch] < low[ch])
                low[ch] = raw[i][ch];
            if (raw[i][ch] > high[ch])
                high[ch] = raw[i][ch];
        }
    }
    int range[3];
    for (int ch = 0; ch < 3; ++ch) {
        // A channel with one value throughout gets range 1 to avoid dividing by zero; its
        // differences are 0, so it adds nothing.
        range[ch] = high[ch] == low[ch] ? 1 : high[ch] - low[ch];
    }
    // Also clears byte 3 of each entry, which the loops below leave untouched.
    memset(comparisonPalette, 0, kComparisonPaletteBytes);
    for (int i = 0; i < kPaletteEntries; ++i) {
        int stretched = 0;
        for (int ch = 0; ch < 3; ++ch) {
            stretched += (raw[i][ch] - low[ch]) * 31 / range[ch];
        }
        stretched /= 3;
        uint8_t* normalised = comparisonPalette + kNormalisedHalf + i * kComparisonEntryBytes;
        uint8_t* rawEntry = comparisonPalette + kRawHalf + i * kComparisonEntryBytes;
        for (int ch = 0; ch < 3; ++ch) {
            normalised[ch] = static_cast<uint8_t>(stretched);
            rawEntry[ch] = static_cast<uint8_t>(raw[i][ch]);
        }
    }
}

void ExpandSignature(const StoredSignature& colour, const StoredSignature* grey, ComparisonForm* form) {
    ExpandPalette(colour.palette, form->colourPalette);
    UnpackIndexMap(colour.map, kSignatureCells, form->colourMap);
    if (grey) {
        ExpandPalette(grey->palette, form->greyPalette);
        UnpackIndexMap(grey->map, kSignatureCells, form->greyMap);
    }
}

// Walks the input with a start and two steps instead of moving cells in place, so in and out must
// not overlap. For rows "a b" and "c d", one turn starts at c and steps up the column, giving "c
// a" and "d b".
void TurnMap(const uint8_t* in, int side, int quarterTurns, uint8_t* out) {
    const int n = side;
    // Cell (r, c) comes from in[base + r * rowStep + c * columnStep].
    int base = 0, rowStep = n, columnStep = 1;
    switch (quarterTurns & 3) {
        case 1:
            base = (n - 1) * n;
            rowStep = 1;
            columnStep = -n;
            break;
        case 2:
            base = n * n - 1;
            rowStep = -n;
            columnStep = -1;
            break;
        case 3:
            base = n - 1;
            rowStep = -1;
            columnStep = n;
            break;
        default:
            break;
    }
    for (int r = 0; r < n; ++r) {
        const uint8_t* from = in + base + r * rowStep;
        uint8_t* to = out + r * n;
        for (int c = 0; c < n; ++c) {
            to[c] = from[c * columnStep];
        }
    }
}

void MirrorMap(const uint8_t* in, int side, uint8_t* out) {
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            out[r * side + c] = in[r * side + (side - 1 - c)];
        }
    }
}

// maps[0] must be filled first; each turn is made from it, not from the turn before.
static void TurnAllMaps(uint8_t (*maps)[kSignatureCells]) {
    for (int turn = 1; turn < 4; ++turn) {
        TurnMap(maps[0], kSignatureSide, turn, maps[turn]);
    }
}

// Mirrors first and turns afterwards. The other order would swap the maps for one and three turns.
static void MirrorAllMaps(const uint8_t* map, uint8_t (*mirrored)[kSignatureCells]) {
    MirrorMap(map, kSignatureSide, mirrored[0]);
    TurnAllMaps(mirrored);
}

void BuildReference(const SignatureEntry& entry, const SignatureParams& params, ReferenceSignature* reference) {
    ExpandPalette(entry.colour.palette, reference->colourPalette);
    UnpackIndexMap(entry.colour.map, kSignatureCells, reference->colourMaps[0]);
    TurnAllMaps(reference->colourMaps);
    MirrorAllMaps(reference->colourMaps[0], reference->mirroredColourMaps);
    // Outside power mode the grey fields stay unwritten, so the reference must be scored with the
    // same mode.
    if (params.mode == LikenessModePower) {
        ExpandPalette(entry.grey.palette, reference->greyPalette);
        UnpackIndexMap(entry.grey.map, kSignatureCells, reference->greyMaps[0]);
        TurnAllMaps(reference->greyMaps);
        MirrorAllMaps(reference->greyMaps[0], reference->mirroredGreyMaps);
    }
}
