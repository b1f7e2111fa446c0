/*
 * Converts between one index per byte and a dense form in which eight indices share five bytes.
 * Both functions work group by group, and cells beyond the last full group of eight are not
 * touched. Each shift in one has its opposite in the other, so the two must change together.
 */
#include "likeness/index_packing.h"

void PackIndexMap(const uint8_t* indices, int cellCount, uint8_t* packed) {
    for (int group = 0; group < cellCount / 8; ++group) {
        const uint8_t* i = indices + group * 8;
        uint8_t* b = packed + group * 5;
        unsigned i0 = i[0] & 31, i1 = i[1] & 31, i2 = i[2] & 31, i3 = i[3] & 31;
        unsigned i4 = i[4] & 31, i5 = i[5] & 31, i6 = i[6] & 31, i7 = i[7] & 31;
        b[0] = static_cast<uint8_t>(i0 << 3 | i1 >> 2);
        // The cast drops the bits of i1 that b[0] already holds: index 13 (01101) leaves 011 in
        // b[0] and 01 at the top of b[1].
        b[1] = static_cast<uint8_t>(i1 << 6 | i2 << 1 | i3 >> 4);
        b[2] = static_cast<uint8_t>(i3 << 4 | i4 >> 1);
        b[3] = static_cast<uint8_t>(i4 << 7 | i5 << 2 | i6 >> 3);
        b[4] = static_cast<uint8_t>(i6 << 5 | i7);
    }
}

void UnpackIndexMap(const uint8_t* packed, int cellCount, uint8_t* indices) {
    for (int group = 0; group < cellCount / 8; ++group) {
        const uint8_t* b = packed + group * 5;
        uint8_t* i = indices + group * 8;
        i[0] = static_cast<uint8_t>(b[0] >> 3);
        // Joins the halves again: 3 << 2 | 1 gives back 13.
        i[1] = static_cast<uint8_t>((b[0] & 7) << 2 | b[1] >> 6);
        i[2] = static_cast<uint8_t>((b[1] >> 1) & 31);
        i[3] = static_cast<uint8_t>((b[1] & 1) << 4 | b[2] >> 4);
        i[4] = static_cast<uint8_t>((b[2] & 15) << 1 | b[3] >> 7);
        i[5] = static_cast<uint8_t>((b[3] >> 2) & 31);
        i[6] = static_cast<uint8_t>((b[3] & 3) << 3 | b[4] >> 5);
        i[7] = static_cast<uint8_t>(b[4] & 31);
    }
}
