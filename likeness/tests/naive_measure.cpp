/*
 * Computes the similarity score of two expanded signatures cell by cell, as a yardstick for the
 * faster measure. NaiveScore asks NaiveTurn for the plain form and then for the wanted turned or
 * mirrored ones. NaiveTurn makes the maps with NaiveForm, blends up to three NaiveCellAgreement
 * results and lowers the total when the pictures differ in shape or size. Scores run from 0 to
 * 100.
 */
#include "likeness/tests/naive_measure.h"

#include <math.h>
#include <string.h>

double NaiveCellAgreement(const uint8_t* mapA,
                          const uint8_t* paletteHalfA,
                          const uint8_t* mapB,
                          const uint8_t* paletteHalfB,
                          int threshold) {
    double sum = 0;
    for (int k = 0; k < 1024; ++k) {
        const uint8_t* a = paletteHalfA + 4 * mapA[k];
        const uint8_t* b = paletteHalfB + 4 * mapB[k];
        int d2 = 0;
        for (int ch = 0; ch < 3; ++ch) {
            d2 += (a[ch] - b[ch]) * (a[ch] - b[ch]);
        }
        // The distance is cut to a whole number, and one beyond the threshold becomes 53, which
        // adds nothing. With threshold 8, d2 = 64 adds 45/53 while d2 = 65 adds 0. Equal colours
        // add exactly 1, so full agreement gives exactly 1.0.
        int distance = d2 > threshold * threshold ? 53 : static_cast<int>(sqrt(static_cast<double>(d2)));
        sum = sum + static_cast<double>(53 - distance) / 53;
    }
    return sum / 1024;
}

// The map of one form of the reference, made from the map as it is: the
// mirror image when asked, then quarterTurns turns by 90 degrees clockwise.
static void NaiveForm(const uint8_t* map, bool mirrored, int quarterTurns, uint8_t* out) {
    uint8_t form[1024];
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            form[r * 32 + c] = map[r * 32 + (mirrored ? 31 - c : c)];
        }
    }
    for (int t = 0; t < quarterTurns; ++t) {
        uint8_t turned[1024];
        for (int r = 0; r < 32; ++r) {
            for (int c = 0; c < 32; ++c) {
                // The top left cell moves to the top right. The turn needs its own buffer, since
                // writing into form would overwrite cells still to be read.
                turned[r * 32 + c] = form[(31 - c) * 32 + r];
            }
        }
        memcpy(form, turned, sizeof form);
    }
    memcpy(out, form, sizeof form);
}

static double NaiveTurn(const ReferenceSignature& r,
                        bool mirrored,
                        int turn,
                        int rw,
                        int rh,
                        const ComparisonForm& c,
                        int cw,
                        int ch,
                        int mode) {
    uint8_t colourMap[1024], greyMap[1024];
    NaiveForm(r.colourMaps[0], mirrored, turn, colourMap);
    NaiveForm(r.greyMaps[0], mirrored, turn, greyMap);
    double m = NaiveCellAgreement(colourMap, r.colourPalette + 128, c.colourMap, c.colourPalette + 128, 8);
    double s;
    // Full agreement in the second palette half settles the score before the shape factor; the
    // first half and the grey cells are then not consulted, even in mode 4.
    if (m >= 1.0) {
        s = m;
    } else {
        double g = NaiveCellAgreement(colourMap, r.colourPalette, c.colourMap, c.colourPalette, 8);
        s = 0.5 * g + 0.5 * m;
        if (mode == 4) {
            double e = NaiveCellAgreement(greyMap, r.greyPalette + 128, c.greyMap, c.greyPalette + 128, 24);
            s = 0.6 * s + 0.4 * e;
        }
    }
    s = s * 100;
    uint32_t t = static_cast<uint32_t>(cw) * static_cast<uint32_t>(rh);
    uint32_t u = static_cast<uint32_t>(ch) * static_cast<uint32_t>(rw);
    // Cross products compare the shapes. Equal shape and size costs nothing, equal shape at
    // another size costs 2.5 percent, otherwise the ratio counts: 100 x 100 against 100 x 50 gives
    // 10000 and 5000, and 0.5 is raised to 0.8.
    if (t == u && cw == rw) {
        return s;
    }
    if (t == u) {
        return s * 0.975;
    }
    double ratio = (t < u ? t : u) / static_cast<double>(t < u ? u : t);
    if (ratio < 0.8) {
        ratio = 0.8;
    }
    return s * ratio;
}

double NaiveScore(const ReferenceSignature& reference,
                  int referenceWidth,
                  int referenceHeight,
                  const ComparisonForm& candidate,
                  int candidateWidth,
                  int candidateHeight,
                  int forms,
                  int mode) {
    const int rw = referenceWidth, rh = referenceHeight, cw = candidateWidth, ch = candidateHeight;
    double score = NaiveTurn(reference, false, 0, rw, rh, candidate, cw, ch, mode);
    const bool turns = forms & 1, mirrors = forms & 2;
    if ((turns || mirrors) && score != 100.0) {
        double best = -1;
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            for (int turn = 0; turn < 4; ++turn) {
                // Turns alone add three forms, mirrors alone one, both together seven.
                bool wanted = mirrored ? mirrors && (turn == 0 || turns) : turns && turn > 0;
                if (!wanted) {
                    continue;
                }
                bool swapped = turn % 2 == 1;
                double formScore =
                    NaiveTurn(reference, mirrored, turn, swapped ? rh : rw, swapped ? rw : rh, candidate, cw, ch, mode);
                best = formScore > best ? formScore : best;
            }
        }
        // Another form wins only after losing 2 percent: a plain 97 against a best of 100 becomes
        // 98, but a plain 98.5 stays.
        if (score < 0.98 * best) {
            score = 0.98 * best;
        }
    }
    return score;
}
