#include "outside/bitmill/area_reducer.h"

#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bmif.h"

namespace bitmill {
namespace {

// Target pixel t covers the source interval [t * from, (t + 1) * from) in
// units of 1/to of a source pixel, and source pixel s covers
// [s * to, (s + 1) * to): their overlaps are exact integer weights that add
// up to `from` for every target pixel. A target no larger than the source
// means each source pixel falls into one target pixel or two.
void ShareOf(int s, int from, int to, int* target, uint32_t* share) {
    uint64_t begin = uint64_t(s) * uint64_t(to);
    uint64_t t = begin / uint64_t(from);
    uint64_t targetEnd = (t + 1) * uint64_t(from);
    uint64_t sourceEnd = begin + uint64_t(to);
    *target = int(t);
    *share = uint32_t((sourceEnd < targetEnd ? sourceEnd : targetEnd) - begin);
}

// Sums of value x weight over the source pixels of each target column: only
// the first and the last source pixel of a column may fall partly into it,
// every one between falls wholly, with the weight `to`.
template <typename Accumulator>
void ReduceAcross(const uint8_t* bgr,
                  const int* firstColumn,
                  const int* columnCount,
                  const uint32_t* firstWeight,
                  const uint32_t* lastWeight,
                  int to,
                  int targetWidth,
                  uint64_t* line) {
    for (int t = 0; t < targetWidth; ++t) {
        int n = columnCount[t];
        const uint8_t* p = bgr + size_t(firstColumn[t]) * 3;
        Accumulator wf = firstWeight[t];
        Accumulator b = p[0] * wf, g = p[1] * wf, r = p[2] * wf;
        if (n > 1) {
            uint32_t mb = 0, mg = 0, mr = 0;
            const uint8_t* q = p + 3;
            int j = 1;
            // Four pixels a step, in two sets of sums.
            for (uint32_t b2 = 0, g2 = 0, r2 = 0;; q += 12, j += 4) {
                if (j + 4 >= n) {
                    mb += b2, mg += g2, mr += r2;
                    break;
                }
                mb += uint32_t(q[0]) + q[6];
                mg += uint32_t(q[1]) + q[7];
                mr += uint32_t(q[2]) + q[8];
                b2 += uint32_t(q[3]) + q[9];
                g2 += uint32_t(q[4]) + q[10];
                r2 += uint32_t(q[5]) + q[11];
            }
            for (; j + 1 < n; ++j, q += 3) {
                mb += q[0];
                mg += q[1];
                mr += q[2];
            }
            Accumulator wl = lastWeight[t];
            b += Accumulator(mb) * Accumulator(to) + q[0] * wl;
            g += Accumulator(mg) * Accumulator(to) + q[1] * wl;
            r += Accumulator(mr) * Accumulator(to) + q[2] * wl;
        }
        line[t * 3] = b;
        line[t * 3 + 1] = g;
        line[t * 3 + 2] = r;
    }
}

}  // namespace

AreaReducer::~AreaReducer() {
    free(column_);
    free(columnShare_);
    free(firstColumn_);
    free(columnCount_);
    free(firstWeight_);
    free(lastWeight_);
    free(line_);
    free(sum_);
}

bool AreaReducer::Start(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0 || targetWidth > sourceWidth ||
        targetHeight > sourceHeight)
        return false;
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    targetWidth_ = targetWidth;
    targetHeight_ = targetHeight;
    column_ = static_cast<int*>(malloc(sizeof(int) * size_t(sourceWidth)));
    columnShare_ = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * size_t(sourceWidth)));
    firstColumn_ = static_cast<int*>(malloc(sizeof(int) * size_t(targetWidth)));
    columnCount_ = static_cast<int*>(calloc(size_t(targetWidth), sizeof(int)));
    firstWeight_ = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * size_t(targetWidth)));
    lastWeight_ = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * size_t(targetWidth)));
    line_ = static_cast<uint64_t*>(calloc(size_t(targetWidth) * 3, sizeof(uint64_t)));
    sum_ = static_cast<uint64_t*>(calloc(size_t(targetWidth) * size_t(targetHeight) * 3, sizeof(uint64_t)));
    if (!column_ || !columnShare_ || !firstColumn_ || !columnCount_ || !firstWeight_ || !lastWeight_ || !line_ || !sum_)
        return false;
    for (int t = 0; t < targetWidth; ++t)
        firstColumn_[t] = -1;
    for (int s = 0; s < sourceWidth; ++s) {
        int t;
        ShareOf(s, sourceWidth, targetWidth, &t, &columnShare_[s]);
        column_[s] = t;
        if (firstColumn_[t] < 0)
            firstColumn_[t] = s;
        ++columnCount_[t];
        if (columnShare_[s] < uint32_t(targetWidth)) {
            // The rest of this pixel opens the next target column.
            firstColumn_[t + 1] = s;
            ++columnCount_[t + 1];
        }
    }
    // The weight of a source pixel in a target column: its share where the
    // pixel begins in that column, else the rest of it.
    auto weightIn = [&](int s, int t) {
        return column_[s] == t ? columnShare_[s] : uint32_t(targetWidth) - columnShare_[s];
    };
    for (int t = 0; t < targetWidth; ++t) {
        firstWeight_[t] = weightIn(firstColumn_[t], t);
        lastWeight_[t] = weightIn(firstColumn_[t] + columnCount_[t] - 1, t);
    }
    return true;
}

uint64_t AreaReducer::BytesFor(int sourceWidth, int targetWidth, int targetHeight) {
    // Two tables a source column, four and a line of sums a target column,
    // the sums of every target pixel.
    return uint64_t(sourceWidth) * (sizeof(int) + sizeof(uint32_t)) +
           uint64_t(targetWidth) * (2 * sizeof(int) + 2 * sizeof(uint32_t) + 3 * sizeof(uint64_t)) +
           uint64_t(targetWidth) * uint64_t(targetHeight) * 3 * sizeof(uint64_t);
}

void AreaReducer::AddLine(int y) {
    int t;
    uint32_t share;
    ShareOf(y, sourceHeight_, targetHeight_, &t, &share);
    size_t width3 = size_t(targetWidth_) * 3;
    uint64_t* top = sum_ + size_t(t) * width3;
    for (size_t i = 0; i < width3; ++i)
        top[i] += line_[i] * share;
    uint32_t rest = uint32_t(targetHeight_) - share;
    if (rest) {
        uint64_t* next = top + width3;
        for (size_t i = 0; i < width3; ++i)
            next[i] += line_[i] * rest;
    }
}

void AreaReducer::AddRow(int y, const uint8_t* bgr) {
    if (y < 0 || y >= sourceHeight_)
        return;
    // 255 x the source width bounds every sum of a line.
    if (uint64_t(sourceWidth_) * 255 <= UINT32_MAX)
        ReduceAcross<uint32_t>(bgr, firstColumn_, columnCount_, firstWeight_, lastWeight_, targetWidth_, targetWidth_,
                               line_);
    else
        ReduceAcross<uint64_t>(bgr, firstColumn_, columnCount_, firstWeight_, lastWeight_, targetWidth_, targetWidth_,
                               line_);
    AddLine(y);
}

void AreaReducer::AddPixels(int y, int x0, int step, const uint8_t* bgr, int count) {
    if (y < 0 || y >= sourceHeight_ || x0 < 0 || step < 1 || count <= 0)
        return;
    int last = x0 + (count - 1) * step;
    if (last >= sourceWidth_)
        return;
    memset(line_, 0, sizeof(uint64_t) * size_t(targetWidth_) * 3);
    for (int i = 0; i < count; ++i, bgr += 3) {
        int x = x0 + i * step;
        uint64_t share = columnShare_[x], rest = uint64_t(targetWidth_) - share;
        uint64_t* at = line_ + size_t(column_[x]) * 3;
        for (int c = 0; c < 3; ++c)
            at[c] += bgr[c] * share;
        if (rest)
            for (int c = 0; c < 3; ++c)
                at[3 + c] += bgr[c] * rest;
    }
    AddLine(y);
}

void AreaReducer::AddUniformRow(int y, const uint8_t* bgr) {
    if (y < 0 || y >= sourceHeight_)
        return;
    // The weights of every target column add up to the source width.
    for (int t = 0; t < targetWidth_; ++t)
        for (int c = 0; c < 3; ++c)
            line_[t * 3 + c] = uint64_t(bgr[c]) * uint64_t(sourceWidth_);
    AddLine(y);
}

void AreaReducer::WriteTo(void* block) const {
    uint64_t total = uint64_t(sourceWidth_) * uint64_t(sourceHeight_);
    for (int y = 0; y < targetHeight_; ++y) {
        uint8_t* out = RowOf(block, y);
        const uint64_t* in = sum_ + size_t(y) * size_t(targetWidth_) * 3;
        for (int i = 0; i < targetWidth_ * 3; ++i)
            out[i] = uint8_t((in[i] + total / 2) / total);
    }
}

}  // namespace bitmill
