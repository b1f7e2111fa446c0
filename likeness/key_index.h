#pragma once

#include <stdint.h>

// Pictures by their 64-bit layout keys, to be found again from any key that
// differs from theirs in a few bits: the key is cut into four quarters of 16
// bits, and each quarter's table lists the pictures by that quarter. A probe
// looks up each quarter of the key and every value up to two bits away from
// it, so it finds every picture whose key differs in at most 11 bits (one
// quarter then differs in at most two), and some that differ in more.
struct KeyIndex {
    static constexpr int kQuarters = 4;
    static constexpr int kValues = 1 << 16;
    int count;
    uint32_t* starts[kQuarters];  // kValues + 1 each: where a value's pictures begin
    uint32_t* ids[kQuarters];     // count each, by value
};

// Builds the index of count keys (ids 0 to count - 1). Answers 0 when memory
// runs out; the index is then empty. Free it with FreeKeyIndex.
int BuildKeyIndex(const uint64_t* keys, int count, KeyIndex* index);
void FreeKeyIndex(KeyIndex* index);

// Calls visit(id) for every picture a probe with key meets; a picture may be
// met more than once.
template <typename Visit>
void ProbeKeyIndex(const KeyIndex& index, uint64_t key, Visit visit) {
    if (index.count == 0) {
        return;
    }
    for (int q = 0; q < KeyIndex::kQuarters; ++q) {
        unsigned quarter = static_cast<unsigned>(key >> (16 * q)) & 0xFFFF;
        // Bit 16 stands for no bit: (16, 16) is the quarter itself, (b, 16)
        // one bit away.
        for (int first = 0; first <= 16; ++first) {
            for (int second = first == 16 ? 16 : first + 1; second <= 16; ++second) {
                unsigned value = quarter ^ ((1u << first) & 0xFFFF) ^ ((1u << second) & 0xFFFF);
                for (uint32_t at = index.starts[q][value]; at < index.starts[q][value + 1]; ++at) {
                    visit(index.ids[q][at]);
                }
            }
        }
    }
}
