#include "likeness/similarity.h"

namespace {

constexpr double kExactScore = 1.0;
constexpr double kSameShapeFactor = 0.975;
constexpr double kShapeFactorFloor = 0.8;
constexpr double kRotationFactor = 0.98;

// Whole part of the square root of d2 for d2 up to the largest threshold squared.
int WholeSquareRoot(int d2) {
    int root = 0;
    while ((root + 1) * (root + 1) <= d2) {
        ++root;
    }
    return root;
}

struct TermValues {
    double byAgreement[kLargestDistance + 1];  // (53 - D) / 53 for 53 - D
    TermValues() {
        for (int q = 0; q <= kLargestDistance; ++q) {
            byAgreement[q] = static_cast<double>(q) / kLargestDistance;
        }
    }
};

const TermValues kTermValues;

// The squared threshold's distances, so a table entry costs one look-up.
struct DistanceTable {
    int distance[kGreyThreshold * kGreyThreshold + 1];
    DistanceTable() {
        for (int d2 = 0; d2 <= kGreyThreshold * kGreyThreshold; ++d2) {
            distance[d2] = WholeSquareRoot(d2);
        }
    }
};

const DistanceTable kDistances;

double ShapeFactor(int referenceWidth, int referenceHeight, int candidateWidth, int candidateHeight) {
    uint32_t t = static_cast<uint32_t>(candidateWidth) * static_cast<uint32_t>(referenceHeight);
    uint32_t u = static_cast<uint32_t>(candidateHeight) * static_cast<uint32_t>(referenceWidth);
    if (t == u) {
        return candidateWidth == referenceWidth ? 1.0 : kSameShapeFactor;
    }
    double ratio = t < u ? static_cast<double>(t) / u : static_cast<double>(u) / t;
    return ratio < kShapeFactorFloor ? kShapeFactorFloor : ratio;
}

}  // namespace

void BuildPairTerms(const uint8_t* referenceHalf, const uint8_t* candidateHalf, int threshold, PairTerms* terms) {
    int limit = threshold * threshold;
    for (int a = 0; a < kPaletteEntries; ++a) {
        const uint8_t* ea = referenceHalf + a * kComparisonEntryBytes;
        for (int b = 0; b < kPaletteEntries; ++b) {
            const uint8_t* eb = candidateHalf + b * kComparisonEntryBytes;
            int d0 = ea[0] - eb[0], d1 = ea[1] - eb[1], d2c = ea[2] - eb[2];
            int d2 = d0 * d0 + d1 * d1 + d2c * d2c;
            int distance = d2 > limit ? kLargestDistance : kDistances.distance[d2];
            terms->term[a][b] = kTermValues.byAgreement[kLargestDistance - distance];
        }
    }
}

double CellAgreement(const uint8_t* referenceMap, const uint8_t* candidateMap, const PairTerms& terms, int pixelCount) {
    double sum = 0;
    for (int k = 0; k < pixelCount; ++k) {
        sum = sum + terms.term[referenceMap[k] & 31][candidateMap[k] & 31];
    }
    return sum / pixelCount;
}

void StartCandidateTerms(const ReferenceSignature& reference, const ComparisonForm& candidate, CandidateTerms* terms) {
    terms->referenceColourPalette = reference.colourPalette;
    terms->referenceGreyPalette = reference.greyPalette;
    terms->candidate = &candidate;
    terms->haveRaw = terms->haveNormalised = terms->haveGrey = false;
}

double ScoreTurn(const uint8_t* referenceColourMap,
                 const uint8_t* referenceGreyMap,
                 int referenceWidth,
                 int referenceHeight,
                 int candidateWidth,
                 int candidateHeight,
                 const SignatureParams& params,
                 CandidateTerms* terms) {
    const ComparisonForm& candidate = *terms->candidate;
    if (!terms->haveRaw) {
        BuildPairTerms(terms->referenceColourPalette + kRawHalf, candidate.colourPalette + kRawHalf, kColourThreshold,
                       &terms->raw);
        terms->haveRaw = true;
    }
    double m = CellAgreement(referenceColourMap, candidate.colourMap, terms->raw, params.pixelCount);
    double s;
    if (m >= kExactScore) {
        s = m;
    } else {
        if (!terms->haveNormalised) {
            BuildPairTerms(terms->referenceColourPalette + kNormalisedHalf, candidate.colourPalette + kNormalisedHalf,
                           kColourThreshold, &terms->normalised);
            terms->haveNormalised = true;
        }
        double g = CellAgreement(referenceColourMap, candidate.colourMap, terms->normalised, params.pixelCount);
        s = 0.5 * g + 0.5 * m;
        if (params.mode == LikenessModePower) {
            if (!terms->haveGrey) {
                BuildPairTerms(terms->referenceGreyPalette + kRawHalf, candidate.greyPalette + kRawHalf, kGreyThreshold,
                               &terms->grey);
                terms->haveGrey = true;
            }
            double e = CellAgreement(referenceGreyMap, candidate.greyMap, terms->grey, params.pixelCount);
            s = 0.6 * s + 0.4 * e;
        }
    }
    s = s * 100;
    return s * ShapeFactor(referenceWidth, referenceHeight, candidateWidth, candidateHeight);
}

double ScoreCandidate(const ReferenceSignature& reference,
                      int referenceWidth,
                      int referenceHeight,
                      const ComparisonForm& candidate,
                      int candidateWidth,
                      int candidateHeight,
                      int includeRotations,
                      const SignatureParams& params) {
    CandidateTerms terms;
    StartCandidateTerms(reference, candidate, &terms);
    double score = ScoreTurn(reference.colourMaps[0], reference.greyMaps[0], referenceWidth, referenceHeight,
                             candidateWidth, candidateHeight, params, &terms);
    if (includeRotations && score != 100.0) {
        double best = 0;
        for (int turn = 1; turn < 4; ++turn) {
            bool swapped = turn != 2;
            double turned = ScoreTurn(
                reference.colourMaps[turn], reference.greyMaps[turn], swapped ? referenceHeight : referenceWidth,
                swapped ? referenceWidth : referenceHeight, candidateWidth, candidateHeight, params, &terms);
            if (turn == 1 || turned > best) {
                best = turned;
            }
        }
        if (score < kRotationFactor * best) {
            score = kRotationFactor * best;
        }
    }
    return score;
}
