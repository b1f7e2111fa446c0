#include "likeness/crop_forms.h"

#include <string.h>

#include "likeness/similarity.h"

namespace {

constexpr int kWhole = 1024;  // a window's units: 1/1024 of a side
// A side cut by less than this is taken as whole, one cut by more than this
// is no crop the forms look for.
constexpr int kNearlyWhole = 1009;  // 98.5 %
constexpr int kSmallestPart = 700;  // 68 %
// The sizes tried for a copy resized as well as cut, as parts of the side
// the copy's shape leaves whole.
constexpr int kResizedParts[] = {kWhole, 901, 778};  // 88 %, 76 %

// The most windows one way of a pair: three sizes, three places on each side.
constexpr int kMostWindows = 3 * 9;

// Cells are added in this order, a cell from all over the map after
// another, so that a pair of different pictures shows itself early.
struct SpreadOrder {
    uint16_t cells[kSignatureCells];
    SpreadOrder() {
        for (int k = 0; k < kSignatureCells; ++k) {
            cells[k] = static_cast<uint16_t>((k * 397) % kSignatureCells);
        }
    }
};

const SpreadOrder kSpread;
constexpr int kSpreadBlock = 128;

// The places of a part of size `part` along a side: the start, the middle
// and the end, or the start alone for a whole side.
int PlacesAlong(int part, int* places) {
    if (part >= kWhole) {
        places[0] = 0;
        return 1;
    }
    places[0] = 0;
    places[1] = (kWhole - part) / 2;
    places[2] = kWhole - part;
    return 3;
}

int AddPlaces(int width, int height, CropWindow* windows, int count) {
    int xs[3], ys[3];
    int nx = PlacesAlong(width, xs), ny = PlacesAlong(height, ys);
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            windows[count++] = CropWindow{xs[x], ys[y], width, height};
        }
    }
    return count;
}

int PartOf(int small, int big) {
    int64_t part = static_cast<int64_t>(small) * kWhole / big;
    return part >= kNearlyWhole && part <= kWhole ? kWhole : static_cast<int>(part);
}

// The windows of the big picture that the small one may show.
int WindowsOf(int bigWidth, int bigHeight, int smallWidth, int smallHeight, CropWindow* windows) {
    if (bigWidth <= 0 || bigHeight <= 0 || smallWidth <= 0 || smallHeight <= 0) {
        return 0;
    }
    int partX = PartOf(smallWidth, bigWidth), partY = PartOf(smallHeight, bigHeight);
    bool cutAsItIs = partX <= kWhole && partY <= kWhole && partX >= kSmallestPart && partY >= kSmallestPart;
    if (cutAsItIs) {
        return partX == kWhole && partY == kWhole ? 0 : AddPlaces(partX, partY, windows, 0);
    }
    // Resized: a part of the small picture's shape, the side it cuts least
    // at each size tried.
    int64_t across = static_cast<int64_t>(smallWidth) * bigHeight, down = static_cast<int64_t>(smallHeight) * bigWidth;
    int shapeX = across >= down ? kWhole : static_cast<int>(across * kWhole / down);
    int shapeY = down >= across ? kWhole : static_cast<int>(down * kWhole / across);
    int count = 0;
    for (int part : kResizedParts) {
        int width = PartOf(shapeX * part / kWhole, kWhole), height = PartOf(shapeY * part / kWhole, kWhole);
        if (width < kSmallestPart || height < kSmallestPart || (width == kWhole && height == kWhole)) {
            continue;
        }
        count = AddPlaces(width, height, windows, count);
    }
    return count;
}

// The pixel size of a part of a picture.
int PartSize(int side, int part) {
    int size = static_cast<int>((static_cast<int64_t>(side) * part + kWhole / 2) / kWhole);
    return size > 0 ? size : 1;
}

struct FormTables {
    PairTerms raw, normalised, grey;
    bool power;
};

// Where each cell of a part comes from in the whole map: the cell under its
// centre, row and column apart. The whole map is the part at (0, 0) of full
// size.
struct CellSource {
    uint8_t rows[kSignatureSide], columns[kSignatureSide];
};

void SourceOfWindow(const CropWindow& window, CellSource* source) {
    for (int i = 0; i < kSignatureSide; ++i) {
        int row = (window.top * kSignatureSide + (2 * i + 1) * window.height / 2) / kWhole;
        int column = (window.left * kSignatureSide + (2 * i + 1) * window.width / 2) / kWhole;
        source->rows[i] = static_cast<uint8_t>(row < kSignatureSide ? row : kSignatureSide - 1);
        source->columns[i] = static_cast<uint8_t>(column < kSignatureSide ? column : kSignatureSide - 1);
    }
}

const CellSource kWholeMap = [] {
    CellSource source;
    SourceOfWindow(CropWindow{0, 0, kWhole, kWhole}, &source);
    return source;
}();

inline int SourceCell(const CellSource& source, int k) {
    return source.rows[k / kSignatureSide] * kSignatureSide + source.columns[k % kSignatureSide];
}

// The score of the reference's cells against the candidate's, each map read
// through its cell source, through the tables, with the shape factor and
// kCropFactor in factor, from whole-number sums; 0 as soon as the cells left
// cannot bring it to the threshold.
double ScoreForm(const uint8_t* referenceColour,
                 const uint8_t* referenceGrey,
                 const CellSource& referenceSource,
                 const uint8_t* candidateColour,
                 const uint8_t* candidateGrey,
                 const CellSource& candidateSource,
                 double factor,
                 double threshold,
                 const FormTables& tables) {
    const int full = kLargestDistance * kSignatureCells;
    int m = 0, g = 0, e = 0;
    for (int from = 0; from < kSignatureCells; from += kSpreadBlock) {
        for (int i = from; i < from + kSpreadBlock; ++i) {
            int k = kSpread.cells[i];
            int ka = SourceCell(referenceSource, k), kb = SourceCell(candidateSource, k);
            int a = referenceColour[ka] & 31, b = candidateColour[kb] & 31;
            m += tables.raw.agreement[a][b];
            g += tables.normalised.agreement[a][b];
            if (tables.power) {
                e += tables.grey.agreement[referenceGrey[ka] & 31][candidateGrey[kb] & 31];
            }
        }
        int left = kLargestDistance * (kSignatureCells - from - kSpreadBlock);
        double most = 0.5 * (g + left) + 0.5 * (m + left);
        if (tables.power) {
            most = 0.6 * most + 0.4 * (e + left);
        }
        if (most / full * 100 * factor < threshold) {
            return 0;
        }
    }
    double s;
    if (m == full) {
        s = 1.0;
    } else {
        s = 0.5 * g / full + 0.5 * static_cast<double>(m) / full;
        if (tables.power) {
            s = 0.6 * s + 0.4 * static_cast<double>(e) / full;
        }
    }
    return s * 100 * factor;
}

}  // namespace

void ResampleWindow(const uint8_t* map, const CropWindow& window, uint8_t* out) {
    CellSource source;
    SourceOfWindow(window, &source);
    for (int k = 0; k < kSignatureCells; ++k) {
        out[k] = map[SourceCell(source, k)];
    }
}

int KeyCropWindows(CropWindow* windows) {
    int count = 0;
    static const int kKeyParts[] = {870, 768};
    for (int part : kKeyParts) {
        count = AddPlaces(part, part, windows, count);
        count = AddPlaces(part, kWhole, windows, count);
        count = AddPlaces(kWhole, part, windows, count);
    }
    return count;
}

double ScoreCroppedForms(const ReferenceSignature& reference,
                         int referenceWidth,
                         int referenceHeight,
                         const ComparisonForm& candidate,
                         int candidateWidth,
                         int candidateHeight,
                         double threshold,
                         const SignatureParams& params) {
    FormTables tables;
    tables.power = params.mode == LikenessModePower;
    BuildPairTerms(reference.colourPalette + kRawHalf, candidate.colourPalette + kRawHalf, kColourThreshold,
                   &tables.raw);
    BuildPairTerms(reference.colourPalette + kNormalisedHalf, candidate.colourPalette + kNormalisedHalf,
                   kColourThreshold, &tables.normalised);
    if (tables.power) {
        BuildPairTerms(reference.greyPalette + kRawHalf, candidate.greyPalette + kRawHalf, kGreyThreshold,
                       &tables.grey);
    }
    double best = 0;
    CropWindow windows[kMostWindows];
    CellSource source;
    // The candidate as a part of the reference.
    int count = WindowsOf(referenceWidth, referenceHeight, candidateWidth, candidateHeight, windows);
    for (int w = 0; w < count; ++w) {
        SourceOfWindow(windows[w], &source);
        double factor =
            kCropFactor * ShapeFactor(PartSize(referenceWidth, windows[w].width),
                                      PartSize(referenceHeight, windows[w].height), candidateWidth, candidateHeight);
        double score = ScoreForm(reference.colourMaps[0], reference.greyMaps[0], source, candidate.colourMap,
                                 candidate.greyMap, kWholeMap, factor, best > threshold ? best : threshold, tables);
        best = score > best ? score : best;
    }
    // The reference as a part of the candidate.
    count = WindowsOf(candidateWidth, candidateHeight, referenceWidth, referenceHeight, windows);
    for (int w = 0; w < count; ++w) {
        SourceOfWindow(windows[w], &source);
        double factor =
            kCropFactor * ShapeFactor(referenceWidth, referenceHeight, PartSize(candidateWidth, windows[w].width),
                                      PartSize(candidateHeight, windows[w].height));
        double score = ScoreForm(reference.colourMaps[0], reference.greyMaps[0], kWholeMap, candidate.colourMap,
                                 candidate.greyMap, source, factor, best > threshold ? best : threshold, tables);
        best = score > best ? score : best;
    }
    return best >= threshold ? best : 0;
}
