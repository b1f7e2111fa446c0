#pragma once

#include <stdint.h>

#include "likeness/likeness.h"

// The fixed sizes of a picture signature: the picture is reduced to
// 32 x 32 cells and at most 32 colours.
constexpr int kSignatureSide = 32;
constexpr int kSignatureCells = kSignatureSide * kSignatureSide;
constexpr int kPaletteEntries = 32;
constexpr int kStoredPaletteBytes = kPaletteEntries * 2;  // RGB555, little-endian
constexpr int kStoredMapBytes = kSignatureCells * 5 / 8;  // 5-bit indices
constexpr int kComparisonEntryBytes = 4;
// A comparison palette holds the 32 normalised entries, then the 32 raw ones.
constexpr int kComparisonPaletteBytes = 2 * kPaletteEntries * kComparisonEntryBytes;
constexpr int kNormalisedHalf = 0;
constexpr int kRawHalf = kPaletteEntries * kComparisonEntryBytes;

// Signature flags; the values double as masks of the run modes.
constexpr uint32_t kSignatureHasColour = 2;
constexpr uint32_t kSignatureHasGrey = 4;

// Built once per run and handed to every step.
struct SignatureParams {
    int32_t mode;
    int32_t side;
    int32_t pixelCount;
};

// A palette and a packed index map, as cache files store them.
struct StoredSignature {
    uint8_t palette[kStoredPaletteBytes];
    uint8_t map[kStoredMapBytes];
};

// A file size that is not known: a picture file is never empty.
constexpr uint64_t kUnknownFileSize = 0;

// The signatures of one picture file of a folder.
struct SignatureEntry {
    char* name;  // owned by the folder cache, or borrowed where stated
    int32_t writeTime;
    int32_t width;
    int32_t height;
    uint32_t flags;
    uint64_t fileSize;       // the file's size in bytes when made; 0 when not known
    StoredSignature colour;  // valid with kSignatureHasColour
    StoredSignature grey;    // valid with kSignatureHasGrey
};

// The comparison form of a candidate: expanded palettes and unturned maps.
struct ComparisonForm {
    uint8_t colourPalette[kComparisonPaletteBytes];
    uint8_t colourMap[kSignatureCells];
    uint8_t greyPalette[kComparisonPaletteBytes];
    uint8_t greyMap[kSignatureCells];
};

// The comparison form of a reference picture with its maps turned by 0, 90,
// 180 and 270 degrees (index = quarter turns), and the same turns of its
// left-right mirror image.
struct ReferenceSignature {
    uint8_t colourPalette[kComparisonPaletteBytes];
    uint8_t colourMaps[4][kSignatureCells];
    uint8_t greyPalette[kComparisonPaletteBytes];
    uint8_t greyMaps[4][kSignatureCells];
    uint8_t mirroredColourMaps[4][kSignatureCells];
    uint8_t mirroredGreyMaps[4][kSignatureCells];
};

inline uint16_t PaletteEntry(const uint8_t* palette, int index) {
    return static_cast<uint16_t>(palette[2 * index] | (palette[2 * index + 1] << 8));
}

inline void SetPaletteEntry(uint8_t* palette, int index, uint16_t value) {
    palette[2 * index] = static_cast<uint8_t>(value & 0xFF);
    palette[2 * index + 1] = static_cast<uint8_t>(value >> 8);
}
