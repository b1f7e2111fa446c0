#include "outside/bitmill/quantize.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"

namespace bitmill {
namespace {

constexpr int kBins = 32 * 32 * 32;

inline int BinOf(const uint8_t* bgr) {
    return ((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3);
}

// Histogram of the picture: pixel count and channel sums per 15-bit bin.
struct Histogram {
    uint32_t* count;
    uint64_t* sum;  // blue, green, red sums, three a bin
    // Counts are divided by 2^weightShift when boxes are measured, so that
    // the integer error sums of very large pictures cannot overflow.
    int weightShift;
};

struct Box {
    int lo[3];  // inclusive 5-bit bounds per channel: 0 red, 1 green, 2 blue
    int hi[3];
    uint64_t pixels;
    // Sum of squared distances of the members from the box mean, in 5-bit
    // units and weighted counts. Integers only, so that every build picks
    // the same boxes.
    uint64_t error;
};

inline int BinAt(int r, int g, int b) {
    return (r << 10) | (g << 5) | b;
}

// Shrinks a box to the bins it holds and computes its pixel count and error.
void MeasureBox(const Histogram& h, Box* box) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    uint64_t pixels = 0, weight = 0;
    uint64_t s1[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
    for (int r = box->lo[0]; r <= box->hi[0]; ++r)
        for (int g = box->lo[1]; g <= box->hi[1]; ++g)
            for (int b = box->lo[2]; b <= box->hi[2]; ++b) {
                uint32_t n = h.count[BinAt(r, g, b)];
                if (!n)
                    continue;
                int v[3] = {r, g, b};
                uint64_t w = ((uint64_t(n) - 1) >> h.weightShift) + 1;
                for (int c = 0; c < 3; ++c) {
                    if (v[c] < lo[c])
                        lo[c] = v[c];
                    if (v[c] > hi[c])
                        hi[c] = v[c];
                    s1[c] += w * uint64_t(v[c]);
                    s2[c] += w * uint64_t(v[c] * v[c]);
                }
                pixels += n;
                weight += w;
            }
    box->pixels = pixels;
    box->error = 0;
    if (!pixels)
        return;
    for (int c = 0; c < 3; ++c) {
        box->lo[c] = lo[c];
        box->hi[c] = hi[c];
        // weight x s2 and s1 squared stay below 2^64 for weights below 2^27;
        // the weights are kept near 2^26 at most.
        box->error += (weight * s2[c] - s1[c] * s1[c]) / weight;
    }
}

// Splits box at the pixel median of its widest channel; false when it holds a
// single bin.
bool SplitBox(const Histogram& h, Box* box, Box* other) {
    int axis = -1, widest = 0;
    for (int c = 0; c < 3; ++c)
        if (box->hi[c] - box->lo[c] > widest) {
            widest = box->hi[c] - box->lo[c];
            axis = c;
        }
    if (axis < 0)
        return false;
    // Pixels per slice along the axis.
    uint64_t slices[32] = {0};
    for (int r = box->lo[0]; r <= box->hi[0]; ++r)
        for (int g = box->lo[1]; g <= box->hi[1]; ++g)
            for (int b = box->lo[2]; b <= box->hi[2]; ++b) {
                int v[3] = {r, g, b};
                slices[v[axis]] += h.count[BinAt(r, g, b)];
            }
    uint64_t half = box->pixels / 2, running = 0;
    int cut = box->lo[axis];
    for (int v = box->lo[axis]; v < box->hi[axis]; ++v) {
        running += slices[v];
        cut = v;
        if (running >= half)
            break;
    }
    *other = *box;
    box->hi[axis] = cut;
    other->lo[axis] = cut + 1;
    MeasureBox(h, box);
    MeasureBox(h, other);
    return true;
}

// Median cut: palette entries (blue, green, red) of at most maxColors boxes.
int MedianCut(const Histogram& h, int maxColors, uint8_t* palette) {
    Box boxes[256];
    int count = 1;
    boxes[0] = Box{{0, 0, 0}, {31, 31, 31}, 0, 0};
    MeasureBox(h, &boxes[0]);
    while (count < maxColors) {
        // The box with the largest error is split next; ties go to the first.
        int pick = -1;
        uint64_t best = 0;
        for (int i = 0; i < count; ++i) {
            bool splittable =
                boxes[i].hi[0] > boxes[i].lo[0] || boxes[i].hi[1] > boxes[i].lo[1] || boxes[i].hi[2] > boxes[i].lo[2];
            if (splittable && (pick < 0 || boxes[i].error > best)) {
                pick = i;
                best = boxes[i].error;
            }
        }
        if (pick < 0 || !SplitBox(h, &boxes[pick], &boxes[count]))
            break;
        if (boxes[count].pixels)
            ++count;
    }
    int colors = 0;
    for (int i = 0; i < count; ++i) {
        if (!boxes[i].pixels)
            continue;
        uint64_t s[3] = {0, 0, 0};
        for (int r = boxes[i].lo[0]; r <= boxes[i].hi[0]; ++r)
            for (int g = boxes[i].lo[1]; g <= boxes[i].hi[1]; ++g)
                for (int b = boxes[i].lo[2]; b <= boxes[i].hi[2]; ++b) {
                    int bin = BinAt(r, g, b);
                    for (int c = 0; c < 3; ++c)
                        s[c] += h.sum[bin * 3 + c];
                }
        for (int c = 0; c < 3; ++c)
            palette[colors * 3 + c] = uint8_t((s[c] + boxes[i].pixels / 2) / boxes[i].pixels);
        ++colors;
    }
    return colors;
}

int NearestEntry(const uint8_t* bgr, const uint8_t* palette, int colors) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < colors; ++i) {
        int db = int(bgr[0]) - palette[i * 3], dg = int(bgr[1]) - palette[i * 3 + 1],
            dr = int(bgr[2]) - palette[i * 3 + 2];
        int distance = db * db + dg * dg + dr * dr;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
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

// Up to maxColors distinct colours in order of first appearance; false when
// the picture has more.
bool CollectExactColors(const void* block, uint8_t* row, int maxColors, uint8_t* palette, int* colors) {
    const BmifHeader* header = HeaderOf(block);
    int n = 0;
    for (int y = 0; y < header->height; ++y) {
        ReadRowBgr(block, y, row);
        for (int x = 0; x < header->width; ++x) {
            const uint8_t* p = row + x * 3;
            int i = 0;
            while (i < n && memcmp(palette + i * 3, p, 3) != 0)
                ++i;
            if (i == n) {
                if (n == maxColors)
                    return false;
                memcpy(palette + n * 3, p, 3);
                ++n;
            }
        }
    }
    *colors = n;
    return true;
}

}  // namespace

void* QuantizeBlock(const void* block, int maxColors, int storageBits) {
    const BmifHeader* header = HeaderOf(block);
    int width = header->width, height = header->height;
    uint8_t palette[256 * 3];
    int colors = 0;
    uint8_t* row = static_cast<uint8_t*>(malloc(size_t(width) * 3));
    if (!row)
        return nullptr;
    Histogram h = {nullptr, nullptr, 0};
    uint16_t* binEntry = nullptr;
    // Small pictures are scanned for exact colours first; on large ones the
    // scan would cost more than the cut.
    bool exact =
        uint64_t(width) * uint64_t(height) <= 65536 && CollectExactColors(block, row, maxColors, palette, &colors);
    if (!exact) {
        h.count = static_cast<uint32_t*>(calloc(kBins, sizeof(uint32_t)));
        h.sum = static_cast<uint64_t*>(calloc(size_t(kBins) * 3, sizeof(uint64_t)));
        binEntry = static_cast<uint16_t*>(malloc(sizeof(uint16_t) * kBins));
        if (!h.count || !h.sum || !binEntry) {
            free(row);
            free(h.count);
            free(h.sum);
            free(binEntry);
            return nullptr;
        }
        for (int y = 0; y < height; ++y) {
            ReadRowBgr(block, y, row);
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + x * 3;
                int bin = BinOf(p);
                h.count[bin]++;
                h.sum[bin * 3] += p[0];
                h.sum[bin * 3 + 1] += p[1];
                h.sum[bin * 3 + 2] += p[2];
            }
        }
        while ((uint64_t(width) * uint64_t(height)) >> h.weightShift >= (uint64_t(1) << 26))
            ++h.weightShift;
        colors = MedianCut(h, maxColors, palette);
        // Every occupied bin maps to the entry nearest its mean colour.
        for (int bin = 0; bin < kBins; ++bin) {
            if (!h.count[bin])
                continue;
            uint8_t mean[3];
            for (int c = 0; c < 3; ++c)
                mean[c] = uint8_t((h.sum[bin * 3 + c] + h.count[bin] / 2) / h.count[bin]);
            binEntry[bin] = uint16_t(NearestEntry(mean, palette, colors));
        }
    }
    void* target = NewBlock(width, height, storageBits, colors, true);
    if (target) {
        uint8_t* table = ColorTableOf(target);
        for (int i = 0; i < colors; ++i) {
            table[i * 4] = palette[i * 3];
            table[i * 4 + 1] = palette[i * 3 + 1];
            table[i * 4 + 2] = palette[i * 3 + 2];
            table[i * 4 + 3] = 0;
        }
        HeaderOf(target)->clrUsed = uint32_t(colors);
        HeaderOf(target)->clrImportant = uint32_t(colors);
        for (int y = 0; y < height; ++y) {
            ReadRowBgr(block, y, row);
            uint8_t* out = RowOf(target, y);
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + x * 3;
                int index = exact ? NearestEntry(p, palette, colors) : binEntry[BinOf(p)];
                StoreIndex(out, x, index, storageBits);
            }
        }
    }
    free(row);
    free(h.count);
    free(h.sum);
    free(binEntry);
    return target;
}

}  // namespace bitmill
