/*
 * Checks that packing an index map and unpacking it again are inverse steps over random full maps,
 * and that the packed bytes follow one fixed bit layout. The layout test is needed as well,
 * because a packer and an unpacker sharing the same wrong bit order would still pass the round
 * trip.
 */
#include "likeness/index_packing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(IndexPacking, RoundTripGivesBackEveryIndex) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<uint8_t> indices(1024);
        for (auto& index : indices) {
            index = static_cast<uint8_t>(random() % 32);
        }
        std::vector<uint8_t> packed(640), unpacked(1024);
        PackIndexMap(indices.data(), 1024, packed.data());
        UnpackIndexMap(packed.data(), 1024, unpacked.data());
        ASSERT_EQ(indices, unpacked);
    }
}

TEST(IndexPacking, GroupLayoutIsMostSignificantBitFirst) {
    struct Case {
        uint8_t indices[8];
        uint8_t bytes[5];
    };
    // Eight 5-bit indices fill 40 bits, so five bytes. In the row 1 to 8 the bits 00001 00010
    // 00011 0 split into 00001000 and 10000110, giving 0x08 and 0x86.
    const Case cases[] = {
        {{31, 0, 0, 0, 0, 0, 0, 0}, {0xF8, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 31}, {0, 0, 0, 0, 0x1F}},
        {{0, 31, 0, 0, 0, 0, 0, 0}, {0x07, 0xC0, 0, 0, 0}},
        {{0, 0, 0, 0, 31, 0, 0, 0}, {0, 0, 0x0F, 0x80, 0}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {0x08, 0x86, 0x42, 0x98, 0xE8}},
        {{31, 31, 31, 31, 31, 31, 31, 31}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        uint8_t packed[5];
        PackIndexMap(c.indices, 8, packed);
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(c.bytes[b], packed[b]) << "byte " << b << " of group starting " << int(c.indices[0]);
        }
        uint8_t back[8];
        UnpackIndexMap(c.bytes, 8, back);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(c.indices[i], back[i]);
        }
    }
}
