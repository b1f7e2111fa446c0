#include "outside/bitmill/quantize.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"

// A picture of few colours keeps them. Any other becomes weighted points, one
// per occupied 5-bit cell with the mean colour of its pixels: colours that a
// signature's RGB555 palette cannot tell apart are one colour here, so no
// two entries share an RGB555 value and no smooth area (a sky) is split into
// entries that only differ in how many pixels each took. Small pictures find
// their cells by sorting their pixels (a signature's 32 x 32 has 1,024), so no
// histogram of every cell is cleared for them. Median cut over the points
// gives the palette, and every pixel the entry of its cell's box. It is made
// to move little when the pixels change a little: every box is split in each
// round (no choice between boxes of nearly equal error), along the channel of
// the largest spread, at the channel's mean (which moves smoothly, where the
// median jumps from one colour to the next); entries are ordered by
// brightness and the table is always full. Integers only, so that every
// build gives the same palette.

namespace bitmill {
namespace {

// Pictures up to this many pixels find their colours by sorting.
constexpr uint64_t kSmallPixels = 65536;
constexpr int kCells = 32 * 32 * 32;

struct Point {
    uint64_t sum[3];  // blue, green, red sums of the pixels it stands for
    uint32_t count;
    uint8_t colour[3];  // mean colour
    int entry;          // palette entry it belongs to
    int index;          // its place before the median cut reorders the points
};

struct Palette {
    uint8_t colour[256][3];
    int count = 0;
};

inline int CellOf(const uint8_t* bgr) {
    return ((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3);
}

inline uint32_t KeyOf(const uint8_t* bgr) {
    return uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
}

void MeanOf(const uint64_t* sum, uint64_t count, uint8_t* colour) {
    for (int c = 0; c < 3; ++c)
        colour[c] = uint8_t((sum[c] + count / 2) / count);
}

// A box of the median cut: a run of the point array.
struct Box {
    int begin;
    int end;
    uint64_t error;  // weighted squared distances from the box mean
    int axis;        // channel of the widest range, -1 when it is one colour
};

// Counts are divided by 2^weightShift for the error, so that its integer
// sums cannot overflow on large pictures.
void MeasureBox(const Point* points, int weightShift, Box* box) {
    uint64_t n = 0, s1[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int i = box->begin; i < box->end; ++i) {
        const Point& p = points[i];
        uint64_t w = ((uint64_t(p.count) - 1) >> weightShift) + 1;
        n += w;
        for (int c = 0; c < 3; ++c) {
            uint64_t v = p.colour[c];
            s1[c] += v * w;
            s2[c] += v * v * w;
            lo[c] = p.colour[c] < lo[c] ? p.colour[c] : lo[c];
            hi[c] = p.colour[c] > hi[c] ? p.colour[c] : hi[c];
        }
    }
    box->error = 0;
    box->axis = -1;
    uint64_t widest = 0;
    for (int c = 0; c < 3; ++c) {
        // n x s2 and s1^2 stay below 2^64 while the weights add up to less
        // than 2^21.
        uint64_t spread = (n * s2[c] - s1[c] * s1[c]) / (n ? n : 1);
        box->error += spread;
        if (hi[c] > lo[c] && (box->axis < 0 || spread > widest)) {
            widest = spread;
            box->axis = c;
        }
    }
}

// Splits box at the weighted median of its widest channel; false when it
// holds a single colour.
bool SplitBox(Point* points, int weightShift, Box* box, Box* other) {
    if (box->axis < 0 || box->end - box->begin < 2)
        return false;
    int axis = box->axis;
    // Ties are ordered by the whole colour, so the order never depends on
    // the sort's own choices.
    std::sort(points + box->begin, points + box->end, [axis](const Point& a, const Point& b) {
        if (a.colour[axis] != b.colour[axis])
            return a.colour[axis] < b.colour[axis];
        return KeyOf(a.colour) < KeyOf(b.colour);
    });
    uint64_t total = 0, weighted = 0;
    for (int i = box->begin; i < box->end; ++i) {
        total += points[i].count;
        weighted += uint64_t(points[i].colour[axis]) * points[i].count;
    }
    // The cut falls at the mean of the channel: it moves little when a few
    // pixels change, where the median may jump from one colour to the next.
    uint64_t mean = weighted / total;
    int bestCut = -1;
    for (int i = box->begin; i + 1 < box->end; ++i)
        if (points[i].colour[axis] <= mean && points[i + 1].colour[axis] > mean) {
            bestCut = i + 1;
            break;
        }
    if (bestCut < 0)
        return false;
    *other = *box;
    box->end = bestCut;
    other->begin = bestCut;
    MeasureBox(points, weightShift, box);
    MeasureBox(points, weightShift, other);
    return true;
}

// The palette of the boxes' means; every point's entry (by its index) is its
// box.
void MedianCut(Point* points, int pointCount, int maxColors, Palette* palette, Point* byIndex) {
    uint64_t total = 0;
    for (int i = 0; i < pointCount; ++i)
        total += points[i].count;
    int weightShift = 0;
    while ((total >> weightShift) >= (uint64_t(1) << 20))
        ++weightShift;
    Box boxes[256];
    int count = 1;
    boxes[0] = Box{0, pointCount, 0, -1};
    MeasureBox(points, weightShift, &boxes[0]);
    // Every box is split in each round, in order, so that which box is cut
    // next never hangs on a near tie of their errors.
    for (bool split = true; split && count < maxColors;) {
        split = false;
        for (int i = 0, boxesOfRound = count; i < boxesOfRound && count < maxColors; ++i)
            if (SplitBox(points, weightShift, &boxes[i], &boxes[count])) {
                ++count;
                split = true;
            }
    }
    palette->count = count;
    for (int i = 0; i < count; ++i) {
        uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (int p = boxes[i].begin; p < boxes[i].end; ++p) {
            for (int c = 0; c < 3; ++c)
                sum[c] += points[p].sum[c];
            n += points[p].count;
        }
        MeanOf(sum, n, palette->colour[i]);
        for (int p = boxes[i].begin; p < boxes[i].end; ++p)
            byIndex[points[p].index].entry = i;
    }
}

// The engine ranks palette entries by brightness, and entries of equal
// coarse brightness by their index: entries in order of their exact
// brightness, brightest first, keep that ranking from hanging on how the
// boxes happened to be numbered. Ties by the whole colour.
void OrderByBrightness(Point* points, int pointCount, Palette* palette) {
    int order[256];
    for (int i = 0; i < palette->count; ++i)
        order[i] = i;
    auto brightness = [&](int e) {
        const uint8_t* c = palette->colour[e];
        return int(c[0]) + int(c[1]) + int(c[2]);
    };
    std::sort(order, order + palette->count, [&](int a, int b) {
        if (brightness(a) != brightness(b))
            return brightness(a) > brightness(b);
        return KeyOf(palette->colour[a]) > KeyOf(palette->colour[b]);
    });
    Palette sorted;
    int renumber[256];
    for (int i = 0; i < palette->count; ++i) {
        memcpy(sorted.colour[i], palette->colour[order[i]], 3);
        renumber[order[i]] = i;
    }
    sorted.count = palette->count;
    *palette = sorted;
    for (int i = 0; i < pointCount; ++i)
        points[i].entry = renumber[points[i].entry];
}

// Entries beyond the boxes (a picture of fewer cells than entries) repeat the
// darkest colour: the table is always full, so the range of each channel
// over its entries is that of the colours in use, never stretched down to
// the black of empty entries.
void FillPalette(int maxColors, Palette* palette) {
    for (int i = palette->count; i < maxColors && palette->count > 0; ++i)
        memcpy(palette->colour[i], palette->colour[palette->count - 1], 3);
    if (palette->count > 0)
        palette->count = maxColors;
}

void StoreIndex(uint8_t* row, int x, int index, int storageBits) {
    if (storageBits == 8) {
        row[x] = uint8_t(index);
    } else if (storageBits == 4) {
        if (x & 1)
            row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | index);
        else
            row[x >> 1] = uint8_t((row[x >> 1] & 0x0F) | (index << 4));
    } else {
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = uint8_t(index ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
    }
}

// A colour's bits reordered so that sorting groups the colours of one 5-bit
// cell together: the cell's 15 bits first, then the 9 bits below the grid.
inline uint32_t GroupedKeyOf(const uint8_t* bgr) {
    return uint32_t(CellOf(bgr)) << 9 | uint32_t(bgr[2] & 7) << 6 | uint32_t(bgr[1] & 7) << 3 | uint32_t(bgr[0] & 7);
}

inline void ColourOfGroupedKey(uint32_t key, uint8_t* bgr) {
    uint32_t cell = key >> 9;
    bgr[2] = uint8_t((cell >> 10) << 3 | ((key >> 6) & 7));
    bgr[1] = uint8_t(((cell >> 5) & 31) << 3 | ((key >> 3) & 7));
    bgr[0] = uint8_t((cell & 31) << 3 | (key & 7));
}

// The pixels of a small picture sorted by colour, and the point of every
// pixel (row after row from the top). A picture of at most maxColors
// colours gives a point per colour and its exact palette, in the order the
// colours first appear (exactPalette->count > 0); any other a point per
// occupied 5-bit cell with the mean colour of its pixels.
bool CollectSmall(const void* block,
                  int maxColors,
                  Point** outPoints,
                  int* outCount,
                  uint32_t** outPointOf,
                  Palette* exactPalette) {
    const BmifHeader* header = HeaderOf(block);
    int width = header->width, height = header->height;
    size_t pixels = size_t(width) * size_t(height);
    uint8_t* row = static_cast<uint8_t*>(malloc(size_t(width) * 3));
    uint64_t* order = static_cast<uint64_t*>(malloc(sizeof(uint64_t) * pixels));
    uint32_t* pointOf = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * pixels));
    Point* points = static_cast<Point*>(malloc(sizeof(Point) * pixels));
    bool ok = row && order && pointOf && points;
    if (ok) {
        for (int y = 0; y < height; ++y) {
            ReadRowBgr(block, y, row);
            for (int x = 0; x < width; ++x) {
                size_t i = size_t(y) * size_t(width) + size_t(x);
                order[i] = uint64_t(GroupedKeyOf(row + x * 3)) << 32 | i;
            }
        }
        std::sort(order, order + pixels);
        int colours = 0;
        for (size_t i = 0; i < pixels && colours <= maxColors; ++i)
            colours += i == 0 || (order[i] >> 32) != (order[i - 1] >> 32);
        // Exact colours: the key of a point's colour; cells: its cell.
        bool exact = colours <= maxColors;
        int shift = exact ? 32 : 41;
        int count = 0;
        for (size_t i = 0; i < pixels; ++i) {
            uint32_t pixel = uint32_t(order[i]);
            if (i == 0 || (order[i] >> shift) != (order[i - 1] >> shift)) {
                Point& p = points[count++];
                p.sum[0] = p.sum[1] = p.sum[2] = 0;
                p.count = 0;
                // An exact colour's entry starts as the pixel where it is
                // first seen.
                p.entry = int(pixel);
            }
            Point& p = points[count - 1];
            uint8_t colour[3];
            ColourOfGroupedKey(uint32_t(order[i] >> 32), colour);
            for (int c = 0; c < 3; ++c)
                p.sum[c] += colour[c];
            ++p.count;
            if (int(pixel) < p.entry)
                p.entry = int(pixel);
            pointOf[pixel] = uint32_t(count - 1);
        }
        for (int i = 0; i < count; ++i)
            MeanOf(points[i].sum, points[i].count, points[i].colour);
        exactPalette->count = 0;
        if (exact) {
            int byFirst[256];
            for (int i = 0; i < count; ++i)
                byFirst[i] = i;
            std::sort(byFirst, byFirst + count, [&](int a, int b) { return points[a].entry < points[b].entry; });
            for (int i = 0; i < count; ++i) {
                memcpy(exactPalette->colour[i], points[byFirst[i]].colour, 3);
                points[byFirst[i]].entry = i;
            }
            exactPalette->count = count;
        } else {
            for (int i = 0; i < count; ++i)
                points[i].entry = 0;
        }
        *outCount = count;
    }
    free(row);
    free(order);
    if (!ok) {
        free(pointOf);
        free(points);
        return false;
    }
    *outPoints = points;
    *outPointOf = pointOf;
    return true;
}

// The pixels of a large picture as points of their 5-bit cells, and the
// point of every occupied cell.
bool CollectCells(const void* block, Point** outPoints, int* outCount, uint32_t** outPointOfCell) {
    const BmifHeader* header = HeaderOf(block);
    int width = header->width, height = header->height;
    uint8_t* row = static_cast<uint8_t*>(malloc(size_t(width) * 3));
    uint32_t* count = static_cast<uint32_t*>(calloc(kCells, sizeof(uint32_t)));
    uint64_t* sum = static_cast<uint64_t*>(calloc(size_t(kCells) * 3, sizeof(uint64_t)));
    uint32_t* pointOfCell = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * kCells));
    Point* points = static_cast<Point*>(malloc(sizeof(Point) * kCells));
    bool ok = row && count && sum && pointOfCell && points;
    if (ok) {
        for (int y = 0; y < height; ++y) {
            ReadRowBgr(block, y, row);
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + x * 3;
                int cell = CellOf(p);
                ++count[cell];
                for (int c = 0; c < 3; ++c)
                    sum[size_t(cell) * 3 + c] += p[c];
            }
        }
        int n = 0;
        for (int cell = 0; cell < kCells; ++cell) {
            if (!count[cell])
                continue;
            Point& p = points[n];
            memcpy(p.sum, sum + size_t(cell) * 3, sizeof(p.sum));
            p.count = count[cell];
            p.entry = 0;
            MeanOf(p.sum, p.count, p.colour);
            pointOfCell[cell] = uint32_t(n++);
        }
        *outCount = n;
    }
    free(row);
    free(count);
    free(sum);
    if (!ok) {
        free(pointOfCell);
        free(points);
        return false;
    }
    *outPoints = points;
    *outPointOfCell = pointOfCell;
    return true;
}

}  // namespace

void* QuantizeBlock(const void* block, int maxColors, int storageBits) {
    const BmifHeader* header = HeaderOf(block);
    int width = header->width, height = header->height;
    bool small = uint64_t(width) * uint64_t(height) <= kSmallPixels;
    Point* points = nullptr;
    uint32_t* pointOf = nullptr;  // of each pixel (exact colours) or each cell
    int pointCount = 0;
    Palette palette;
    bool ok = small ? CollectSmall(block, maxColors, &points, &pointCount, &pointOf, &palette)
                    : CollectCells(block, &points, &pointCount, &pointOf);
    if (!ok)
        return nullptr;
    if (!small || palette.count == 0) {
        // MedianCut reorders a copy of the points, so that the point of each
        // pixel stays where it was.
        Point* cut = static_cast<Point*>(malloc(sizeof(Point) * size_t(pointCount)));
        if (!cut) {
            free(points);
            free(pointOf);
            return nullptr;
        }
        for (int i = 0; i < pointCount; ++i)
            points[i].index = i;
        memcpy(cut, points, sizeof(Point) * size_t(pointCount));
        MedianCut(cut, pointCount, maxColors, &palette, points);
        free(cut);
        OrderByBrightness(points, pointCount, &palette);
        FillPalette(maxColors, &palette);
    }
    void* target = NewBlock(width, height, storageBits, palette.count, true);
    uint8_t* row = static_cast<uint8_t*>(malloc(size_t(width) * 3));
    if (target && row) {
        uint8_t* table = ColorTableOf(target);
        for (int i = 0; i < palette.count; ++i) {
            memcpy(table + i * 4, palette.colour[i], 3);
            table[i * 4 + 3] = 0;
        }
        HeaderOf(target)->clrUsed = uint32_t(palette.count);
        HeaderOf(target)->clrImportant = uint32_t(palette.count);
        for (int y = 0; y < height; ++y) {
            ReadRowBgr(block, y, row);
            uint8_t* out = RowOf(target, y);
            for (int x = 0; x < width; ++x) {
                uint32_t point = small ? pointOf[size_t(y) * size_t(width) + size_t(x)] : pointOf[CellOf(row + x * 3)];
                StoreIndex(out, x, points[point].entry, storageBits);
            }
        }
    } else {
        RasFree(target);
        target = nullptr;
    }
    free(row);
    free(points);
    free(pointOf);
    return target;
}

}  // namespace bitmill
