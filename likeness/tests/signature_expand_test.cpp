/*
 * Checks how a stored signature is unfolded for comparison: the palette into a stretched and a raw
 * half, the index map into its quarter turns and mirror images. The map tests state the rule for a
 * single cell and then combine turns to see that they agree with each other. BuildReference is
 * checked last, against the results of TurnMap and MirrorMap, so a fault in those two shows in
 * their own tests first.
 */
#include "likeness/signature_expand.h"

#include <gtest/gtest.h>

#include <string.h>

#include "likeness/index_packing.h"

namespace {

// Nothing is masked, so each channel must lie in 0..31 or it spills into its neighbour.
uint16_t Rgb555(int red, int green, int blue) {
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

const uint8_t* Normalised(const uint8_t* palette, int i) {
    return palette + 4 * i;
}

// The 256 expanded bytes are two halves of 32 four-byte entries; the raw half starts at 32 * 4 =
// 128.
const uint8_t* Raw(const uint8_t* palette, int i) {
    return palette + 128 + 4 * i;
}

}  // namespace

// Maximum and minimum coincide in all channels here, so the stretch must cope with an empty range.
TEST(ExpandPalette, BlackPaletteStretchesToZero) {
    uint8_t stored[64] = {};
    uint8_t expanded[256];
    ExpandPalette(stored, expanded);
    for (int i = 0; i < 32; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(0, Normalised(expanded, i)[ch]);
            EXPECT_EQ(0, Raw(expanded, i)[ch]);
        }
    }
}

TEST(ExpandPalette, RawEntriesAreBlueGreenRedAndGreysAreStretchedPerChannel) {
    struct Case {
        const char* what;
        uint16_t entries[3];
        int stretched[3];
    };
    // In the second case entry 1 has red 15 of 31, which stays 15, and blue 8 of 16, which
    // stretches to about 15, so the grey is (15 + 0 + 15) / 3 = 10.
    const Case cases[] = {
        // Only entry 0 is set; the zero entries give every channel its minimum.
        {"single colour", {Rgb555(10, 20, 30), 0, 0}, {31, 0, 0}},
        // red (0..31) 31, green range 1 (all equal 0), blue (0..16): (31 + 0 + 31) / 3 = 20.
        {"two channels", {Rgb555(31, 0, 16), Rgb555(15, 0, 8), 0}, {20, 10, 0}},
    };
    for (const Case& c : cases) {
        uint8_t stored[64] = {};
        for (int i = 0; i < 3; ++i) {
            SetPaletteEntry(stored, i, c.entries[i]);
        }
        uint8_t expanded[256];
        ExpandPalette(stored, expanded);
        for (int i = 0; i < 3; ++i) {
            int v = c.entries[i];
            EXPECT_EQ(v & 31, Raw(expanded, i)[0]) << c.what;
            EXPECT_EQ((v >> 5) & 31, Raw(expanded, i)[1]) << c.what;
            EXPECT_EQ(v >> 10, Raw(expanded, i)[2]) << c.what;
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_EQ(c.stretched[i], Normalised(expanded, i)[ch]) << c.what << ", entry " << i;
            }
        }
    }
}

TEST(TurnMap, QuarterTurnsFollowTheCellRule) {
    uint8_t in[1024], t90[1024], t180[1024], t270[1024], back[1024], twice90[1024];
    for (int k = 0; k < 1024; ++k) {
        // For row r and column c this equals (7 * c + r) % 32. No value repeats within a row or a
        // column, so a cell fetched from the wrong place along either one is noticed.
        in[k] = static_cast<uint8_t>((k * 7 + k / 32) % 32);
    }
    TurnMap(in, 32, 1, t90);
    TurnMap(in, 32, 2, t180);
    TurnMap(in, 32, 3, t270);
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            ASSERT_EQ(in[(31 - c) * 32 + r], t90[r * 32 + c]);
            ASSERT_EQ(in[(31 - r) * 32 + (31 - c)], t180[r * 32 + c]);
            ASSERT_EQ(in[c * 32 + (31 - r)], t270[r * 32 + c]);
        }
    }
    TurnMap(t90, 32, 2, back);
    EXPECT_EQ(0, memcmp(back, t270, 1024)) << "270 is 180 applied to 90";
    TurnMap(t90, 32, 1, twice90);
    EXPECT_EQ(0, memcmp(twice90, t180, 1024));
    TurnMap(t270, 32, 1, back);
    EXPECT_EQ(0, memcmp(back, in, 1024));
}

TEST(MirrorMap, MirrorsLeftToRight) {
    uint8_t in[1024], mirrored[1024], back[1024];
    for (int k = 0; k < 1024; ++k) {
        in[k] = static_cast<uint8_t>((k * 7 + k / 32) % 32);
    }
    MirrorMap(in, 32, mirrored);
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            // Cell 0 of a row comes from cell 31, and the row itself stays put.
            ASSERT_EQ(in[r * 32 + (31 - c)], mirrored[r * 32 + c]);
        }
    }
    MirrorMap(mirrored, 32, back);
    EXPECT_EQ(0, memcmp(back, in, 1024));
}

TEST(BuildReference, FillsGreyPartsOnlyInPowerMode) {
    SignatureEntry entry = {};
    uint8_t indices[1024];
    for (int k = 0; k < 1024; ++k) {
        indices[k] = static_cast<uint8_t>(k % 5);
    }
    PackIndexMap(indices, 1024, entry.colour.map);
    // 1024 indices of five bits take 1024 * 5 / 8 = 640 bytes.
    memcpy(entry.grey.map, entry.colour.map, 640);
    SetPaletteEntry(entry.colour.palette, 1, Rgb555(31, 31, 31));
    SetPaletteEntry(entry.grey.palette, 1, Rgb555(9, 9, 9));

    for (int mode : {2, 4}) {
        static ReferenceSignature reference;
        // The static object keeps its contents between the modes, so it is refilled each time.
        // 0xEE lies above any five-bit value, which makes untouched bytes recognisable below.
        memset(&reference, 0xEE, sizeof reference);
        BuildReference(entry, SignatureParams{mode, 32, 1024}, &reference);
        EXPECT_EQ(0, memcmp(reference.colourMaps[0], indices, 1024));
        uint8_t turned[1024];
        TurnMap(indices, 32, 1, turned);
        EXPECT_EQ(0, memcmp(reference.colourMaps[1], turned, 1024));
        uint8_t mirrored[1024], mirroredTurned[1024];
        MirrorMap(indices, 32, mirrored);
        // Mirroring comes before turning. The other order would give the picture expected in slot
        // 1 instead of slot 3.
        TurnMap(mirrored, 32, 3, mirroredTurned);
        EXPECT_EQ(0, memcmp(reference.mirroredColourMaps[0], mirrored, 1024));
        EXPECT_EQ(0, memcmp(reference.mirroredColourMaps[3], mirroredTurned, 1024));
        // Raw half, entry 1, third byte: the red channel.
        EXPECT_EQ(31, reference.colourPalette[128 + 4 + 2]);
        if (mode == 4) {
            EXPECT_EQ(0, memcmp(reference.greyMaps[3], reference.colourMaps[3], 1024));
            EXPECT_EQ(0, memcmp(reference.mirroredGreyMaps[2], reference.mirroredColourMaps[2], 1024));
            EXPECT_EQ(9, reference.greyPalette[128 + 4]);
        } else {
            EXPECT_EQ(0xEE, reference.greyPalette[0]);
            EXPECT_EQ(0xEE, reference.greyMaps[0][0]);
            EXPECT_EQ(0xEE, reference.mirroredGreyMaps[0][0]);
        }
    }
}
