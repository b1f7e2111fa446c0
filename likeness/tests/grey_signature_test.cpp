#include "likeness/grey_signature.h"

#include <gtest/gtest.h>

#include <string.h>

#include "likeness/index_packing.h"

namespace {

uint16_t Rgb555(int red, int green, int blue) {
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

uint16_t GreyEntry(int value) {
    int g5 = value >> 3;
    return Rgb555(g5, g5, g5);
}

// A colour signature whose cells use the given indices in equal bands.
StoredSignature MakeSignature(const uint16_t* palette, int entries, const int* bandIndices, int bands) {
    StoredSignature signature = {};
    for (int i = 0; i < entries; ++i) {
        SetPaletteEntry(signature.palette, i, palette[i]);
    }
    uint8_t indices[1024];
    for (int k = 0; k < 1024; ++k) {
        indices[k] = static_cast<uint8_t>(bandIndices[k * bands / 1024]);
    }
    PackIndexMap(indices, 1024, signature.map);
    return signature;
}

}  // namespace

TEST(GreySignature, EqualisesEachColourToTheMiddleOfItsBand) {
    struct Case {
        const char* what;
        uint16_t palette[3];
        int bands[2];
        int bandCount;
        int expected[3];  // equalised grey of entries 0..2 before the cut to 5 bits
    };
    const Case cases[] = {
        // One colour over every cell: 255 - 255 x 1024 / 2048 = 127.5, cut to 127.
        {"single white", {Rgb555(31, 31, 31), 0, 0}, {0, 0}, 1, {127, 0, 0}},
        {"single black", {0, 0, 0}, {0, 0}, 1, {127, 0, 0}},
        // Half white, half mid grey: bands [0, 512) and [512, 1024).
        {"white and grey", {Rgb555(31, 31, 31), Rgb555(15, 15, 15), 0}, {0, 1}, 2, {191, 63, 0}},
        // The darker colour first in the map still ranks after the brighter one.
        {"grey then white", {Rgb555(31, 31, 31), Rgb555(15, 15, 15), 0}, {1, 0}, 2, {191, 63, 0}},
        // Equal greys keep ascending index order: entry 0 takes the brighter band.
        {"equal greys", {Rgb555(31, 0, 0), Rgb555(0, 31, 0), 0}, {1, 0}, 2, {191, 63, 0}},
    };
    for (const Case& c : cases) {
        StoredSignature colour = MakeSignature(c.palette, 3, c.bands, c.bandCount);
        StoredSignature grey;
        DeriveGreySignature(colour, 1024, &grey);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(GreyEntry(c.expected[i]), PaletteEntry(grey.palette, i)) << c.what << ", entry " << i;
        }
        for (int i = 3; i < 32; ++i) {
            EXPECT_EQ(0, PaletteEntry(grey.palette, i)) << c.what << ", unused entry " << i;
        }
        EXPECT_EQ(0, memcmp(colour.map, grey.map, sizeof grey.map)) << c.what;
    }
}
