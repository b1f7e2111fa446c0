#include "likeness/pair_screen.h"

#include "likeness/similarity.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kBlockCells = 64;
constexpr int kBlocks = kSignatureCells / kBlockCells;
constexpr int kFullTerm = kLargestDistance;
// A pair within this many points of the threshold is left to the measure:
// the screen's whole-number sums and the measure's doubles may differ in the
// last bits.
constexpr double kScreenMargin = 1e-6;

// Cell (r, c) goes to the position whose bits, from the top, are the bits
// of r and c taken alternately from the lowest: position 0 to 63 are the
// cells of the grid with step 4, the next 64 that grid moved two cells to
// the right, and so on.
struct ScreenOrder {
    uint16_t cells[kSignatureCells];
    ScreenOrder() {
        for (int r = 0; r < kSignatureSide; ++r) {
            for (int c = 0; c < kSignatureSide; ++c) {
                int position = 0;
                for (int bit = 0; bit < 5; ++bit) {
                    position |= ((r >> bit) & 1) << (9 - 2 * bit);
                    position |= ((c >> bit) & 1) << (8 - 2 * bit);
                }
                cells[position] = static_cast<uint16_t>(r * kSignatureSide + c);
            }
        }
    }
};

const ScreenOrder kOrder;

bool HalfIsGrey(const uint8_t* half) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        const uint8_t* entry = half + i * kComparisonEntryBytes;
        if (entry[0] != entry[1] || entry[1] != entry[2]) {
            return false;
        }
    }
    return true;
}

// Grey entries 4 steps apart are within the colour threshold (3 x 16 <= 64),
// 13 steps apart within the grey threshold (3 x 169 <= 576).
constexpr int kStretchedWithin = 4;
constexpr int kGreyWithin = 13;

#if defined(__SSE2__)

// The same sums eight cells at a time in 16-bit lanes: a lane adds at most
// 8 terms of 53 in a block.
__m128i ColourTerms(__m128i a, __m128i b) {
    const __m128i five = _mm_set1_epi16(31);
    __m128i d0 = _mm_sub_epi16(_mm_and_si128(a, five), _mm_and_si128(b, five));
    __m128i d1 = _mm_sub_epi16(_mm_and_si128(_mm_srli_epi16(a, 5), five), _mm_and_si128(_mm_srli_epi16(b, 5), five));
    __m128i d2 = _mm_sub_epi16(_mm_srli_epi16(a, 10), _mm_srli_epi16(b, 10));
    __m128i s = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d0, d0), _mm_mullo_epi16(d1, d1)), _mm_mullo_epi16(d2, d2));
    // 53 - D, D counted as the squares 1, 4, ..., 64 that s reaches (each
    // comparison is -1 where it holds).
    __m128i term = _mm_set1_epi16(kFullTerm);
    for (int root = 1; root <= kColourThreshold; ++root) {
        term = _mm_add_epi16(term, _mm_cmpgt_epi16(s, _mm_set1_epi16(static_cast<short>(root * root - 1))));
    }
    __m128i within = _mm_cmplt_epi16(s, _mm_set1_epi16(kColourThreshold * kColourThreshold + 1));
    return _mm_and_si128(within, term);
}

__m128i GreyTerms(__m128i a, __m128i b, int largestWithin) {
    __m128i d = _mm_sub_epi16(a, b);
    __m128i ad = _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
    __m128i root = _mm_srli_epi16(_mm_mullo_epi16(ad, _mm_set1_epi16(443)), 8);
    __m128i within = _mm_cmplt_epi16(ad, _mm_set1_epi16(static_cast<short>(largestWithin + 1)));
    return _mm_and_si128(within, _mm_sub_epi16(_mm_set1_epi16(kFullTerm), root));
}

__m128i LoadBytesAsWords(const uint8_t* at) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}

int AddLanes(__m128i words) {
    __m128i pairs = _mm_madd_epi16(words, _mm_set1_epi16(1));
    pairs = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
    pairs = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(pairs);
}

void SumBlock(const ScreenCells& reference, const ScreenCells& candidate, int from, bool grey, ScreenSums* sums) {
    __m128i raw = _mm_setzero_si128(), stretched = _mm_setzero_si128(), equalised = _mm_setzero_si128();
    for (int p = from; p < from + kBlockCells; p += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(reference.colour + p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(candidate.colour + p));
        raw = _mm_add_epi16(raw, ColourTerms(a, b));
        stretched = _mm_add_epi16(stretched, GreyTerms(LoadBytesAsWords(reference.stretched + p),
                                                       LoadBytesAsWords(candidate.stretched + p), kStretchedWithin));
        if (grey) {
            equalised = _mm_add_epi16(equalised, GreyTerms(LoadBytesAsWords(reference.grey + p),
                                                           LoadBytesAsWords(candidate.grey + p), kGreyWithin));
        }
    }
    sums->raw += AddLanes(raw);
    sums->stretched += AddLanes(stretched);
    sums->grey += grey ? AddLanes(equalised) : kBlockCells * kFullTerm;
}

#else

// 53 - D of two grey entries d steps apart (D the whole part of the
// distance, the square root of 3 d d), and 0 beyond the last difference
// within the threshold. 443 / 256 is close enough to the square root of 3
// that the whole part is exact for every d up to 31.
inline int GreyTerm(int d, int largestWithin) {
    int a = d < 0 ? -d : d;
    return a <= largestWithin ? kFullTerm - ((a * 443) >> 8) : 0;
}

// 53 - D of two RGB555 colours within the colour threshold (D the whole
// part of the distance), 0 beyond it.
inline int ColourTerm(int a, int b) {
    int d0 = (a & 31) - (b & 31);
    int d1 = ((a >> 5) & 31) - ((b >> 5) & 31);
    int d2 = (a >> 10) - (b >> 10);
    int s = d0 * d0 + d1 * d1 + d2 * d2;
    int root = (s >= 1) + (s >= 4) + (s >= 9) + (s >= 16) + (s >= 25) + (s >= 36) + (s >= 49) + (s >= 64);
    return s <= kColourThreshold * kColourThreshold ? kFullTerm - root : 0;
}

void SumBlock(const ScreenCells& reference, const ScreenCells& candidate, int from, bool grey, ScreenSums* sums) {
    int raw = 0, stretched = 0, equalised = 0;
    for (int p = from; p < from + kBlockCells; ++p) {
        raw += ColourTerm(reference.colour[p], candidate.colour[p]);
        stretched += GreyTerm(reference.stretched[p] - candidate.stretched[p], kStretchedWithin);
        equalised += grey ? GreyTerm(reference.grey[p] - candidate.grey[p], kGreyWithin) : kFullTerm;
    }
    sums->raw += raw;
    sums->stretched += stretched;
    sums->grey += equalised;
}

#endif

// False when the turn cannot bring the pair to the threshold; otherwise
// every cell was added and *wholeScore is the turn's score (lowered by its
// factor) from the whole-number sums.
bool TurnMayReach(const ScreenTurn& turn,
                  const ScreenCells& candidate,
                  int candidateWidth,
                  int candidateHeight,
                  double threshold,
                  bool power,
                  double* wholeScore) {
    double scale = turn.factor * ShapeFactor(turn.width, turn.height, candidateWidth, candidateHeight);
    double needed = threshold - kScreenMargin;
    if (100.0 * scale < needed) {
        return false;
    }
    // The measure's blend in whole numbers: raw + stretched over 2 x 53 x
    // 1024 in normal mode; 3 raw + 3 stretched + 4 grey over 10 x 53 x 1024
    // in power mode. A raw pass that agrees in every cell scores 100 alone.
    const int fullRaw = kFullTerm * kSignatureCells;
    const int rawWeight = power ? 3 : 1, greyWeight = power ? 4 : 0, parts = power ? 10 : 2;
    const int perCell = (2 * rawWeight + greyWeight) * kFullTerm;
    const double limit = needed / (100.0 * scale) * parts * fullRaw;
    const bool grey = power && turn.cells->greyIsGrey && candidate.greyIsGrey;
    ScreenSums sums = {0, 0, 0};
    for (int block = 0; block < kBlocks; ++block) {
        SumBlock(*turn.cells, candidate, block * kBlockCells, grey, &sums);
        int left = (kBlocks - 1 - block) * kBlockCells;
        if (sums.raw + left * kFullTerm < fullRaw &&
            rawWeight * (sums.raw + sums.stretched) + greyWeight * sums.grey + left * perCell < limit) {
            return false;
        }
    }
    int whole = rawWeight * (sums.raw + sums.stretched) + greyWeight * sums.grey;
    *wholeScore = sums.raw == fullRaw ? 100.0 * scale : 100.0 * scale * whole / (static_cast<double>(parts) * fullRaw);
    return true;
}

}  // namespace

void BuildScreenCells(const uint8_t* colourPalette,
                      const uint8_t* colourMap,
                      const uint8_t* greyPalette,
                      const uint8_t* greyMap,
                      bool power,
                      ScreenCells* cells) {
    uint16_t colours[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        const uint8_t* raw = colourPalette + kRawHalf + i * kComparisonEntryBytes;
        colours[i] = static_cast<uint16_t>(raw[2] << 10 | raw[1] << 5 | raw[0]);
    }
    const uint8_t* stretched = colourPalette + kNormalisedHalf;
    const uint8_t* grey = power ? greyPalette + kRawHalf : nullptr;
    cells->greyIsGrey = power && HalfIsGrey(grey);
    for (int p = 0; p < kSignatureCells; ++p) {
        int cell = kOrder.cells[p];
        int index = colourMap[cell] & 31;
        cells->colour[p] = colours[index];
        cells->stretched[p] = stretched[index * kComparisonEntryBytes];
        cells->grey[p] = power ? grey[(greyMap[cell] & 31) * kComparisonEntryBytes] : 0;
    }
}

int BuildScreenForms(const ReferenceSignature& reference,
                     int width,
                     int height,
                     int forms,
                     bool power,
                     ScreenCells* cells,
                     ScreenTurn* turns) {
    int count = 0;
    auto add = [&](const uint8_t* colourMap, const uint8_t* greyMap, int turn, bool mirrored) {
        BuildScreenCells(reference.colourPalette, colourMap, reference.greyPalette, greyMap, power, &cells[count]);
        bool swapped = turn % 2 == 1;
        turns[count] = ScreenTurn{&cells[count], swapped ? height : width, swapped ? width : height,
                                  turn == 0 && !mirrored ? 1.0 : kRotationFactor};
        ++count;
    };
    const bool turnsToo = (forms & kCompareTurns) != 0;
    for (int turn = 0; turn < (turnsToo ? 4 : 1); ++turn) {
        add(reference.colourMaps[turn], reference.greyMaps[turn], turn, false);
    }
    for (int turn = 0; (forms & kCompareMirrors) && turn < (turnsToo ? 4 : 1); ++turn) {
        add(reference.mirroredColourMaps[turn], reference.mirroredGreyMaps[turn], turn, true);
    }
    return count;
}

ScreenSums SumScreenCells(const ScreenCells& reference, const ScreenCells& candidate, bool power) {
    ScreenSums sums = {0, 0, 0};
    for (int block = 0; block < kBlocks; ++block) {
        SumBlock(reference, candidate, block * kBlockCells, power && reference.greyIsGrey && candidate.greyIsGrey,
                 &sums);
    }
    return sums;
}

ScreenAnswer DecidePair(const ScreenTurn* turns,
                        int turnCount,
                        const ScreenCells& candidate,
                        int candidateWidth,
                        int candidateHeight,
                        double threshold,
                        bool power) {
    ScreenAnswer answer = kScreenBelow;
    double wholeScore;
    for (int t = 0; t < turnCount; ++t) {
        if (TurnMayReach(turns[t], candidate, candidateWidth, candidateHeight, threshold, power, &wholeScore)) {
            if (wholeScore >= threshold + kScreenMargin) {
                return kScreenReaches;
            }
            answer = kScreenUndecided;
        }
    }
    return answer;
}

bool PairMayReach(const ScreenTurn* turns,
                  int turnCount,
                  const ScreenCells& candidate,
                  int candidateWidth,
                  int candidateHeight,
                  double threshold,
                  bool power) {
    return DecidePair(turns, turnCount, candidate, candidateWidth, candidateHeight, threshold, power) != kScreenBelow;
}
