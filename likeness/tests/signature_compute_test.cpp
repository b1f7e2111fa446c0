/*
 * Runs small picture files through ComputeSignature and checks the palette, index map and sizes
 * that come back. Each file test writes into its own TempDir, lets Compute start a run and compute
 * the signature, then reads the packed result through PaletteEntry and UnpackIndexMap. The last
 * test needs neither files nor a run: it hands a hand-built bitmap block straight to
 * ColourSignatureFromBmif.
 */
#include "likeness/signature_compute.h"

#include <gtest/gtest.h>

#include "likeness/index_packing.h"
#include "likeness/run_frame.h"
#include "likeness/tests/picture_files.h"
#include "testsupport/test_support.h"

namespace {

ComputedSignature Compute(const TempDir& dir, const std::string& name, int mode, int* result) {
    // The mode reaches ComputeSignature only by way of RunParams(), so the run has to be started
    // first.
    StartRun(nullptr, nullptr, nullptr, mode);
    ComputedSignature computed;
    *result = ComputeSignature(dir.path().c_str(), name.c_str(), RunParams(), &computed);
    return computed;
}

}  // namespace

TEST(ComputeSignature, SingleColourAndBlackPictures) {
    TempDir dir;
    struct Case {
        const char* name;
        int width, height;
        Rgb colour;
        uint16_t firstEntry;
    };
    // Entries keep the top five bits of a channel, red highest: {8, 128, 255} becomes 1, 16, 31,
    // which packs to 1024 + 512 + 31 = 1567.
    const Case cases[] = {
        {"red.bmp", 64, 48, {255, 0, 0}, 31 << 10},
        {"black.bmp", 40, 40, {0, 0, 0}, 0},
        {"small.bmp", 32, 32, {8, 128, 255}, 1 << 10 | 16 << 5 | 31},
        {"tiny.bmp", 3, 2, {0, 255, 0}, 31 << 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.Child(c.name), SolidBmp(c.width, c.height, c.colour)));
        for (int mode : {2, 4}) {
            int result;
            ComputedSignature s = Compute(dir, c.name, mode, &result);
            ASSERT_EQ(1, result) << c.name;
            ASSERT_EQ(1, s.decoded) << c.name;
            EXPECT_EQ(c.width, s.width) << "size before reduction, " << c.name;
            EXPECT_EQ(c.height, s.height) << c.name;
            EXPECT_EQ(c.firstEntry, PaletteEntry(s.colour.palette, 0)) << c.name;
            for (int i = 1; i < 32; ++i) {
                EXPECT_EQ(0, PaletteEntry(s.colour.palette, i)) << c.name << " entry " << i;
            }
            uint8_t indices[1024];
            UnpackIndexMap(s.colour.map, 1024, indices);
            for (int k = 0; k < 1024; ++k) {
                ASSERT_EQ(0, indices[k]) << c.name;
            }
            if (mode == 4) {
                // One index over every cell: equalised grey 127, five bits 15.
                EXPECT_EQ(15 << 10 | 15 << 5 | 15, PaletteEntry(s.grey.palette, 0)) << c.name;
            }
        }
    }
}

// The palette order is left open: colours are looked up through the indices of the first and last
// cell, so only the row order matters.
TEST(ComputeSignature, MapFollowsTheReducedPictureRowsBottomFirst) {
    TempDir dir;
    // Top half white, bottom half black.
    ASSERT_TRUE(WriteFileBytes(dir.Child("halves.bmp"), BmpBytes(64, 64, [](int, int y) {
                                   return y < 32 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                               })));
    int result;
    ComputedSignature s = Compute(dir, "halves.bmp", 2, &result);
    ASSERT_EQ(1, result);
    uint8_t indices[1024];
    UnpackIndexMap(s.colour.map, 1024, indices);
    uint16_t bottom = PaletteEntry(s.colour.palette, indices[0]);
    uint16_t top = PaletteEntry(s.colour.palette, indices[1023]);
    EXPECT_EQ(0, bottom);
    EXPECT_EQ(0x7FFF, top);
}

// An undecodable or absent file still gives result 1; only decoded tells it apart from a picture.
TEST(ComputeSignature, FilesThatAreNoPicturesHaveNoSignature) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Child("notes.txt"), "just some words, not a picture"));
    ASSERT_TRUE(WriteFileBytes(dir.Child("empty.jpg"), ""));
    for (const char* name : {"notes.txt", "empty.jpg", "missing.bmp"}) {
        int result;
        ComputedSignature s = Compute(dir, name, 4, &result);
        EXPECT_EQ(1, result) << name;
        EXPECT_EQ(0, s.decoded) << name;
    }
}

TEST(ColourSignatureFromBmif, RefusesBlocksOfAnotherShape) {
    // A 40-byte header, two 4-byte palette entries and 1024 index bytes. The header values all fit
    // one byte, so setting the low byte of each little-endian field is enough.
    uint8_t block[40 + 4 * 2 + 1024] = {};
    block[0] = 40;
    block[4] = 32;
    block[8] = 16;  // 32 x 16
    block[12] = 1;
    block[14] = 8;
    block[32] = 2;
    StoredSignature colour;
    EXPECT_EQ(0, ColourSignatureFromBmif(block, SignatureParams{2, 32, 1024}, &colour));
    // The height is now right, which leaves the depth of 4 bits as the reason for refusal.
    block[8] = 32;
    block[14] = 4;
    EXPECT_EQ(0, ColourSignatureFromBmif(block, SignatureParams{2, 32, 1024}, &colour));
}
