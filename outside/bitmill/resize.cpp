#include "outside/bitmill/resize.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/area_reducer.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"

namespace bitmill {
namespace {

// One axis of an area-averaging resize. Target pixel t covers the source
// interval [t * from, (t + 1) * from) measured in units of 1/to of a source
// pixel, and source pixel s covers [s * to, (s + 1) * to); their overlaps are
// exact integer weights that add up to `from` for every target pixel.
struct AxisWeights {
    int* first = nullptr;   // first source index of each target pixel
    int* count = nullptr;   // number of source pixels it covers
    int* offset = nullptr;  // where its weights start in weight
    uint32_t* weight = nullptr;
    uint64_t total = 0;  // sum of the weights of one target pixel
};

void FreeAxis(AxisWeights* axis) {
    free(axis->first);
    free(axis->count);
    free(axis->offset);
    free(axis->weight);
}

bool BuildAxis(int from, int to, AxisWeights* axis) {
    axis->total = uint64_t(from);
    axis->first = static_cast<int*>(malloc(sizeof(int) * size_t(to)));
    axis->count = static_cast<int*>(malloc(sizeof(int) * size_t(to)));
    axis->offset = static_cast<int*>(malloc(sizeof(int) * size_t(to)));
    // Each target pixel touches at most from / to + 2 source pixels.
    size_t maxWeights = size_t(to) * (size_t(from / to) + 2);
    axis->weight = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * maxWeights));
    if (!axis->first || !axis->count || !axis->offset || !axis->weight)
        return false;
    int next = 0;
    for (int t = 0; t < to; ++t) {
        uint64_t begin = uint64_t(t) * uint64_t(from);
        uint64_t end = begin + uint64_t(from);
        int s = int(begin / uint64_t(to));
        axis->first[t] = s;
        axis->offset[t] = next;
        int n = 0;
        for (; s < from && uint64_t(s) * uint64_t(to) < end; ++s) {
            uint64_t sBegin = uint64_t(s) * uint64_t(to);
            uint64_t sEnd = sBegin + uint64_t(to);
            uint64_t lo = sBegin > begin ? sBegin : begin;
            uint64_t hi = sEnd < end ? sEnd : end;
            axis->weight[next++] = uint32_t(hi - lo);
            ++n;
        }
        axis->count[t] = n;
    }
    return true;
}

// Source rows are fetched through this, as `channels` bytes a pixel; the
// answer points either into the block itself or into scratch.
typedef const uint8_t* (*RowReader)(const void* block, int y, uint8_t* scratch);

const uint8_t* ReadRowSingle(const void* block, int y, uint8_t*) {
    return RowOf(block, y);
}

const uint8_t* ReadRowThree(const void* block, int y, uint8_t* scratch) {
    if (HeaderOf(block)->bitCount == 24)
        return RowOf(block, y);
    ReadRowBgr(block, y, scratch);
    return scratch;
}

// One source row reduced across: line[t] = sum of weight x value over the
// source pixels target t covers. Sums stay below 255 x source width, which
// fits 32-bit accumulators for all but absurdly wide pictures.
template <int kChannels, typename Accumulator>
void ReduceAcross(const uint8_t* row, const AxisWeights& across, int targetWidth, uint64_t* line) {
    for (int tx = 0; tx < targetWidth; ++tx) {
        const uint32_t* w = across.weight + across.offset[tx];
        const uint8_t* p = row + size_t(across.first[tx]) * kChannels;
        Accumulator acc[kChannels] = {};
        for (int j = 0; j < across.count[tx]; ++j, p += kChannels)
            for (int c = 0; c < kChannels; ++c)
                acc[c] += Accumulator(p[c]) * w[j];
        for (int c = 0; c < kChannels; ++c)
            line[tx * kChannels + c] = acc[c];
    }
}

bool AreaResize(const void* source, RowReader readRow, int channels, void* target) {
    const BmifHeader* in = HeaderOf(source);
    const BmifHeader* out = HeaderOf(target);
    int sw = in->width, sh = in->height, tw = out->width, th = out->height;
    AxisWeights across, down;
    uint8_t* scratch = static_cast<uint8_t*>(malloc(size_t(sw) * size_t(channels)));
    uint64_t* line = static_cast<uint64_t*>(malloc(sizeof(uint64_t) * size_t(tw) * size_t(channels)));
    uint64_t* sum = static_cast<uint64_t*>(malloc(sizeof(uint64_t) * size_t(tw) * size_t(channels)));
    bool ok = scratch && line && sum && BuildAxis(sw, tw, &across) && BuildAxis(sh, th, &down);
    if (ok) {
        uint64_t total = across.total * down.total;
        int cached = -1;
        for (int ty = 0; ty < th; ++ty) {
            memset(sum, 0, sizeof(uint64_t) * size_t(tw) * size_t(channels));
            for (int k = 0; k < down.count[ty]; ++k) {
                int sy = down.first[ty] + k;
                uint64_t wy = down.weight[down.offset[ty] + k];
                // A source row shared with the previous target row is reduced once.
                if (sy != cached) {
                    const uint8_t* row = readRow(source, sy, scratch);
                    bool narrow = uint64_t(sw) * 255 <= UINT32_MAX;
                    if (channels == 3)
                        narrow ? ReduceAcross<3, uint32_t>(row, across, tw, line)
                               : ReduceAcross<3, uint64_t>(row, across, tw, line);
                    else
                        narrow ? ReduceAcross<1, uint32_t>(row, across, tw, line)
                               : ReduceAcross<1, uint64_t>(row, across, tw, line);
                    cached = sy;
                }
                for (int i = 0; i < tw * channels; ++i)
                    sum[i] += line[i] * wy;
            }
            uint8_t* dst = RowOf(target, ty);
            for (int i = 0; i < tw * channels; ++i)
                dst[i] = uint8_t((sum[i] + total / 2) / total);
        }
    }
    free(scratch);
    free(line);
    free(sum);
    FreeAxis(&across);
    FreeAxis(&down);
    return ok;
}

bool NearestResize(const void* source, RowReader readRow, int channels, void* target) {
    const BmifHeader* in = HeaderOf(source);
    const BmifHeader* out = HeaderOf(target);
    int sw = in->width, sh = in->height, tw = out->width, th = out->height;
    uint8_t* scratch = static_cast<uint8_t*>(malloc(size_t(sw) * size_t(channels)));
    int* columns = static_cast<int*>(malloc(sizeof(int) * size_t(tw)));
    if (!scratch || !columns) {
        free(scratch);
        free(columns);
        return false;
    }
    const uint8_t* row = nullptr;
    // Each target pixel takes the source pixel under its centre.
    for (int tx = 0; tx < tw; ++tx)
        columns[tx] = int(((2 * uint64_t(tx) + 1) * uint64_t(sw)) / (2 * uint64_t(tw)));
    int cached = -1;
    for (int ty = 0; ty < th; ++ty) {
        int sy = int(((2 * uint64_t(ty) + 1) * uint64_t(sh)) / (2 * uint64_t(th)));
        if (sy != cached) {
            row = readRow(source, sy, scratch);
            cached = sy;
        }
        uint8_t* dst = RowOf(target, ty);
        for (int tx = 0; tx < tw; ++tx)
            memcpy(dst + tx * channels, row + size_t(columns[tx]) * size_t(channels), size_t(channels));
    }
    free(scratch);
    free(columns);
    return true;
}

// The same reduction a decoder's rows go through while they stream, so that
// a reduced decode and a full one reduced afterwards agree exactly.
bool StreamedAreaReduce(const void* source, void* target) {
    const BmifHeader* in = HeaderOf(source);
    AreaReducer reducer;
    uint8_t* scratch = static_cast<uint8_t*>(malloc(size_t(in->width) * 3));
    bool ok = scratch && reducer.Start(in->width, in->height, HeaderOf(target)->width, HeaderOf(target)->height);
    for (int y = 0; ok && y < in->height; ++y)
        reducer.AddRow(y, ReadRowThree(source, y, scratch));
    if (ok)
        reducer.WriteTo(target);
    free(scratch);
    return ok;
}

}  // namespace

void* ResizeToBgr(const void* block, int width, int height, bool smooth) {
    void* target = NewBlock(width, height, 24, 0, true);
    if (!target)
        return nullptr;
    const BmifHeader* in = HeaderOf(block);
    bool reduces = width <= in->width && height <= in->height;
    bool ok = !smooth   ? NearestResize(block, ReadRowThree, 3, target)
              : reduces ? StreamedAreaReduce(block, target)
                        : AreaResize(block, ReadRowThree, 3, target);
    if (!ok) {
        RasFree(target);
        return nullptr;
    }
    return target;
}

void* ResizeSingleChannel(const void* block, int width, int height, bool smooth) {
    void* target = NewGreyBlock(width, height);
    if (!target)
        return nullptr;
    bool ok = smooth ? AreaResize(block, ReadRowSingle, 1, target) : NearestResize(block, ReadRowSingle, 1, target);
    if (!ok) {
        RasFree(target);
        return nullptr;
    }
    return target;
}

}  // namespace bitmill
