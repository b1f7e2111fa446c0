#include "likeness/tests/naive_measure.h"

#include <math.h>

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
        int distance = d2 > threshold * threshold ? 53 : static_cast<int>(sqrt(static_cast<double>(d2)));
        sum = sum + static_cast<double>(53 - distance) / 53;
    }
    return sum / 1024;
}

static double
NaiveTurn(const ReferenceSignature& r, int turn, int rw, int rh, const ComparisonForm& c, int cw, int ch, int mode) {
    double m = NaiveCellAgreement(r.colourMaps[turn], r.colourPalette + 128, c.colourMap, c.colourPalette + 128, 8);
    double s;
    if (m >= 1.0) {
        s = m;
    } else {
        double g = NaiveCellAgreement(r.colourMaps[turn], r.colourPalette, c.colourMap, c.colourPalette, 8);
        s = 0.5 * g + 0.5 * m;
        if (mode == 4) {
            double e = NaiveCellAgreement(r.greyMaps[turn], r.greyPalette + 128, c.greyMap, c.greyPalette + 128, 24);
            s = 0.6 * s + 0.4 * e;
        }
    }
    s = s * 100;
    uint32_t t = static_cast<uint32_t>(cw) * static_cast<uint32_t>(rh);
    uint32_t u = static_cast<uint32_t>(ch) * static_cast<uint32_t>(rw);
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
                  int includeRotations,
                  int mode) {
    const int rw = referenceWidth, rh = referenceHeight, cw = candidateWidth, ch = candidateHeight;
    double score = NaiveTurn(reference, 0, rw, rh, candidate, cw, ch, mode);
    if (includeRotations && score != 100.0) {
        double r90 = NaiveTurn(reference, 1, rh, rw, candidate, cw, ch, mode);
        double r180 = NaiveTurn(reference, 2, rw, rh, candidate, cw, ch, mode);
        double r270 = NaiveTurn(reference, 3, rh, rw, candidate, cw, ch, mode);
        double best = r90 > r180 ? r90 : r180;
        best = best > r270 ? best : r270;
        if (score < 0.98 * best) {
            score = 0.98 * best;
        }
    }
    return score;
}
