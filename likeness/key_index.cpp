/*
 * Builds and frees the four tables that ProbeKeyIndex walks, one for each 16-bit quarter of the
 * keys. Each table is a counting sort, so the ids of one value lie together in ascending order. A
 * failed allocation frees what was made so far and leaves the index empty.
 */
#include "likeness/key_index.h"

#include <string.h>

#include "outside/bitmill/bitmill.h"

int BuildKeyIndex(const uint64_t* keys, int count, KeyIndex* index) {
    // Must come first: a failure part way calls FreeKeyIndex, which needs null rather than garbage
    // in the slots not yet filled.
    memset(index, 0, sizeof *index);
    for (int q = 0; q < KeyIndex::kQuarters; ++q) {
        index->starts[q] = static_cast<uint32_t*>(RasMalloc(sizeof(uint32_t) * (KeyIndex::kValues + 1)));
        index->ids[q] = static_cast<uint32_t*>(RasMalloc(sizeof(uint32_t) * (count > 0 ? count : 1)));
        if (!index->starts[q] || !index->ids[q]) {
            FreeKeyIndex(index);
            return 0;
        }
        // Counting sort by the quarter's value: starts[v] first holds the
        // count of v, then where v's pictures begin.
        uint32_t* starts = index->starts[q];
        memset(starts, 0, sizeof(uint32_t) * (KeyIndex::kValues + 1));
        for (int i = 0; i < count; ++i) {
            ++starts[(keys[i] >> (16 * q)) & 0xFFFF];
        }
        uint32_t at = 0;
        // Quarter values 2, 0, 2 give counts 1, 0, 2 and so starts 0, 1, 1, 3. The loop runs
        // through kValues so that the last value has an end too, which a probe reads as
        // starts[value + 1].
        for (int v = 0; v <= KeyIndex::kValues; ++v) {
            uint32_t n = starts[v];
            starts[v] = at;
            at += n;
        }
        for (int i = 0; i < count; ++i) {
            unsigned v = (keys[i] >> (16 * q)) & 0xFFFF;
            index->ids[q][starts[v]++] = static_cast<uint32_t>(i);
        }
        // Placing moved every start to the next value's: move them back.
        memmove(starts + 1, starts, sizeof(uint32_t) * KeyIndex::kValues);
        starts[0] = 0;
    }
    index->count = count;
    return 1;
}

void FreeKeyIndex(KeyIndex* index) {
    for (int q = 0; q < KeyIndex::kQuarters; ++q) {
        RasFree(index->starts[q]);
        RasFree(index->ids[q]);
    }
    // The zero count makes a later probe return before it reads the freed tables.
    memset(index, 0, sizeof *index);
}
