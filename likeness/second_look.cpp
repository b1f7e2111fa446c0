/*
 * Looks up a grey level for each cell of both signatures through its palette index and computes
 * Pearson's correlation over all cells. Only the unturned maps are read, so a turned or mirrored
 * copy is compared as it lies. Both signatures must have been expanded for the mode in params,
 * which picks the palettes and maps.
 */
#include "likeness/second_look.h"

#include <math.h>

namespace {

// The grey level of every palette entry of one comparison palette half.
void LevelsOf(const uint8_t* half, int* levels) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        levels[i] = half[i * kComparisonEntryBytes];
    }
}

}  // namespace

double GreyLayoutCorrelation(const ReferenceSignature& reference,
                             const ComparisonForm& candidate,
                             const SignatureParams& params) {
    const bool power = params.mode == LikenessModePower;
    int a[kPaletteEntries], b[kPaletteEntries];
    LevelsOf(power ? reference.greyPalette + kRawHalf : reference.colourPalette + kNormalisedHalf, a);
    LevelsOf(power ? candidate.greyPalette + kRawHalf : candidate.colourPalette + kNormalisedHalf, b);
    const uint8_t* mapA = power ? reference.greyMaps[0] : reference.colourMaps[0];
    const uint8_t* mapB = power ? candidate.greyMap : candidate.colourMap;
    // Whole-number sums, so that every build gives the same correlation.
    int64_t sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int k = 0; k < kSignatureCells; ++k) {
        int x = a[mapA[k] & 31], y = b[mapB[k] & 31];
        sa += x;
        sb += y;
        saa += x * x;
        sbb += y * y;
        sab += x * y;
    }
    const int64_t n = kSignatureCells;
    int64_t covariance = n * sab - sa * sb;
    int64_t varianceA = n * saa - sa * sa, varianceB = n * sbb - sb * sb;
    // A picture with the same level in every cell has variance 0 and would give 0 / 0 below; it
    // counts as uncorrelated.
    if (varianceA <= 0 || varianceB <= 0) {
        return 0;
    }
    // If b is 31 - a in every cell, covariance is -varianceA and the result -1.
    return static_cast<double>(covariance) / sqrt(static_cast<double>(varianceA) * static_cast<double>(varianceB));
}
