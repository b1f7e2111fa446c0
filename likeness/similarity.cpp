/*
 * Scores a candidate against a reference from 0 to 100. ScoreCandidate first has the agreement of
 * every pair of palette entries worked out, which depends on the palettes alone; ScoreTurn then
 * only looks up pairs cell by cell, so the same terms serve each turn and mirror image. The result
 * is scaled by how well the proportions match. The lookup tables are built once as static
 * constants and only read afterwards.
 */
#include "likeness/similarity.h"

namespace {

// The mean raw agreement reaches this only when every cell has distance 0, that is, identical raw
// colours.
constexpr double kExactScore = 1.0;
// For pictures of equal proportions but different size.
constexpr double kSameShapeFactor = 0.975;
// Differing proportions cost at most a fifth of the score.
constexpr double kShapeFactorFloor = 0.8;

// (53 - D) / 53 for every agreement 53 - D.
struct TermValues {
    double byAgreement[kLargestDistance + 1];
    TermValues() {
        for (int q = 0; q <= kLargestDistance; ++q) {
            byAgreement[q] = static_cast<double>(q) / kLargestDistance;
        }
    }
};

const TermValues kTermValues;

// Squared distances above this are beyond every threshold.
constexpr int kLargestSquare = kGreyThreshold * kGreyThreshold + 1;

// Sends every larger square to the last table slot, which holds 0. This needs the colour threshold
// to be no larger than the grey one, from which the table size comes.
int LimitedSquare(int d2) {
    return d2 < kLargestSquare ? d2 : kLargestSquare;
}

// 53 - D for every squared distance up to kLargestSquare (0 beyond the
// threshold), D being the whole part of the distance; and the same by the
// channel difference d of two grey entries, whose squared distance is 3 d d.
struct AgreementTable {
    uint8_t bySquare[kLargestSquare + 1];
    uint8_t byGreyDifference[2 * 255 + 1];
    explicit AgreementTable(int threshold) {
        int root = 0;
        for (int d2 = 0; d2 <= kLargestSquare; ++d2) {
            // As d2 only grows, root follows it as the whole part of its square root, without
            // floating point. For d2 = 10 root is 3 and the agreement 50, if the threshold allows
            // that distance.
            while ((root + 1) * (root + 1) <= d2) {
                ++root;
            }
            bySquare[d2] = static_cast<uint8_t>(d2 > threshold * threshold ? 0 : kLargestDistance - root);
        }
        for (int d = -255; d <= 255; ++d) {
            // Differences are stored shifted by 255 to keep the index from going negative. For d =
            // 4 the square is 48, the whole distance 6 and the agreement 47, if within the
            // threshold.
            byGreyDifference[d + 255] = bySquare[LimitedSquare(3 * d * d)];
        }
    }
};

struct AgreementTables {
    AgreementTable colour{kColourThreshold};
    AgreementTable grey{kGreyThreshold};
};

const AgreementTables kAgreements;

}  // namespace

double ShapeFactor(int referenceWidth, int referenceHeight, int candidateWidth, int candidateHeight) {
    uint32_t t = static_cast<uint32_t>(candidateWidth) * static_cast<uint32_t>(referenceHeight);
    uint32_t u = static_cast<uint32_t>(candidateHeight) * static_cast<uint32_t>(referenceWidth);
    if (t == u) {
        return candidateWidth == referenceWidth ? 1.0 : kSameShapeFactor;
    }
    // Dividing the smaller by the larger keeps the ratio below 1 and the divisor above zero, since
    // equal products have already returned.
    double ratio = t < u ? static_cast<double>(t) / u : static_cast<double>(u) / t;
    return ratio < kShapeFactorFloor ? kShapeFactorFloor : ratio;
}

// Fills the agreement of all 32 x 32 entry pairs, reference entry first. The threshold only
// selects a prebuilt table: any value other than kGreyThreshold gets the colour table.
void BuildPairTerms(const uint8_t* referenceHalf, const uint8_t* candidateHalf, int threshold, PairTerms* terms) {
    const AgreementTable& table = threshold == kGreyThreshold ? kAgreements.grey : kAgreements.colour;
    int channels[3][kPaletteEntries];
    bool grey = true;
    for (int b = 0; b < kPaletteEntries; ++b) {
        const uint8_t* eb = candidateHalf + b * kComparisonEntryBytes;
        const uint8_t* ea = referenceHalf + b * kComparisonEntryBytes;
        for (int ch = 0; ch < 3; ++ch) {
            channels[ch][b] = eb[ch];
        }
        // One entry with unequal channels on either side rules out the short cut for the whole
        // table.
        grey = grey && ea[0] == ea[1] && ea[1] == ea[2] && eb[0] == eb[1] && eb[1] == eb[2];
    }
    if (grey) {
        // Grey entries (the normalised half, grey palettes): the squared
        // distance is three times the squared difference of one channel.
        for (int a = 0; a < kPaletteEntries; ++a) {
            // Points at the slot for a difference of 0 moved up by the reference level, so
            // stepping back by the candidate level lands on their difference: levels 20 and 16
            // read slot 255 + 4.
            const uint8_t* lookup = table.byGreyDifference + 255 + referenceHalf[a * kComparisonEntryBytes];
            uint8_t* row = terms->agreement[a];
            for (int b = 0; b < kPaletteEntries; ++b) {
                row[b] = lookup[-channels[0][b]];
            }
        }
        return;
    }
    for (int a = 0; a < kPaletteEntries; ++a) {
        const uint8_t* ea = referenceHalf + a * kComparisonEntryBytes;
        const int a0 = ea[0], a1 = ea[1], a2 = ea[2];
        uint8_t* row = terms->agreement[a];
        for (int b = 0; b < kPaletteEntries; ++b) {
            int d0 = a0 - channels[0][b], d1 = a1 - channels[1][b], d2c = a2 - channels[2][b];
            row[b] = table.bySquare[LimitedSquare(d0 * d0 + d1 * d1 + d2c * d2c)];
        }
    }
}

// The mean agreement over the cells, from 0 to 1; pixelCount must not be 0. The mask keeps each
// index inside the 32 entries.
double CellAgreement(const uint8_t* referenceMap, const uint8_t* candidateMap, const PairTerms& terms, int pixelCount) {
    double sum = 0;
    for (int k = 0; k < pixelCount; ++k) {
        sum = sum + kTermValues.byAgreement[terms.agreement[referenceMap[k] & 31][candidateMap[k] & 31]];
    }
    return sum / pixelCount;
}

// Must run before ScoreTurn. The terms keep a pointer to the candidate, which has to outlive them.
void StartCandidateTerms(const ReferenceSignature& reference,
                         const ComparisonForm& candidate,
                         const SignatureParams& params,
                         CandidateTerms* terms) {
    terms->candidate = &candidate;
    BuildPairTerms(reference.colourPalette + kRawHalf, candidate.colourPalette + kRawHalf, kColourThreshold,
                   &terms->raw);
    BuildPairTerms(reference.colourPalette + kNormalisedHalf, candidate.colourPalette + kNormalisedHalf,
                   kColourThreshold, &terms->normalised);
    if (params.mode == LikenessModePower) {
        BuildPairTerms(reference.greyPalette + kRawHalf, candidate.greyPalette + kRawHalf, kGreyThreshold,
                       &terms->grey);
    }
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
    const bool power = params.mode == LikenessModePower;
    const int cells = params.pixelCount;
    const double* value = kTermValues.byAgreement;
    // The passes run side by side in one loop; each sum still adds its
    // terms cell by cell in map order, so every sum is the same double as
    // when the passes run one after the other.
    double m = 0, g = 0, e = 0;
    if (power) {
        for (int k = 0; k < cells; ++k) {
            int a = referenceColourMap[k] & 31, b = candidate.colourMap[k] & 31;
            m = m + value[terms->raw.agreement[a][b]];
            g = g + value[terms->normalised.agreement[a][b]];
            e = e + value[terms->grey.agreement[referenceGreyMap[k] & 31][candidate.greyMap[k] & 31]];
        }
    } else {
        for (int k = 0; k < cells; ++k) {
            int a = referenceColourMap[k] & 31, b = candidate.colourMap[k] & 31;
            m = m + value[terms->raw.agreement[a][b]];
            g = g + value[terms->normalised.agreement[a][b]];
        }
    }
    m = m / cells;
    double s;
    // The stretched and grey parts depend on whole palettes, including entries no cell uses, so
    // they could pull down a picture whose cells all match; an exact raw match therefore skips
    // them.
    if (m >= kExactScore) {
        s = m;
    } else {
        // With means of 0.9 raw, 0.8 stretched and 0.7 grey, s is 0.85, and in power mode 0.6 *
        // 0.85 + 0.4 * 0.7 = 0.79, a score of 79 before the shape factor.
        s = 0.5 * (g / cells) + 0.5 * m;
        if (power) {
            s = 0.6 * s + 0.4 * (e / cells);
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
                      int forms,
                      const SignatureParams& params) {
    CandidateTerms terms;
    StartCandidateTerms(reference, candidate, params, &terms);
    double score = ScoreTurn(reference.colourMaps[0], reference.greyMaps[0], referenceWidth, referenceHeight,
                             candidateWidth, candidateHeight, params, &terms);
    const bool turns = (forms & kCompareTurns) != 0, mirrors = (forms & kCompareMirrors) != 0;
    // 100 is the most ScoreTurn can give and comes out exactly, for an exact match of equal size,
    // so the plain comparison holds and no other form is tried.
    if ((turns || mirrors) && score != 100.0) {
        double best = 0;
        bool scored = false;
        auto tryForm = [&](const uint8_t* colourMap, const uint8_t* greyMap, int turn) {
            // An odd number of quarter turns swaps the reference's sides: a 400 x 300 reference is
            // measured as 300 x 400.
            bool swapped = turn % 2 == 1;
            double formScore =
                ScoreTurn(colourMap, greyMap, swapped ? referenceHeight : referenceWidth,
                          swapped ? referenceWidth : referenceHeight, candidateWidth, candidateHeight, params, &terms);
            if (!scored || formScore > best) {
                best = formScore;
            }
            scored = true;
        };
        // Starts at 1 because the upright form is already scored.
        for (int turn = 1; turns && turn < 4; ++turn) {
            tryForm(reference.colourMaps[turn], reference.greyMaps[turn], turn);
        }
        // Starts at 0, as the unturned mirror image is still unscored. Without kCompareTurns it is
        // the only mirrored form tried.
        for (int turn = 0; mirrors && turn < (turns ? 4 : 1); ++turn) {
            tryForm(reference.mirroredColourMaps[turn], reference.mirroredGreyMaps[turn], turn);
        }
        // The best other form is weighted by kRotationFactor before the comparison, so it replaces
        // the upright score only if it still leads after that.
        if (score < kRotationFactor * best) {
            score = kRotationFactor * best;
        }
    }
    return score;
}
