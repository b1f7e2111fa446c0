/*
 * Reduces a picture to 64 bits, one for each block, and derives the keys of its turned and
 * mirrored forms from those bits alone. LayoutKey goes through LayoutLevels, which equalises the
 * cells, and LayoutKeyOfLevels, which compares block sums with their median. FormKeys never
 * returns to the signature: it spreads the key into bytes, rearranges them and packs them again.
 */
#include "likeness/layout_key.h"

#include <string.h>

#include "likeness/grey_signature.h"
#include "likeness/index_packing.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"

namespace {

constexpr int kBlockSide = 8;
constexpr int kBlocks = kBlockSide * kBlockSide;
constexpr int kCellsPerBlockSide = kSignatureSide / kBlockSide;

// One byte for each block, because TurnMap and MirrorMap rearrange maps of bytes.
void BitsOf(uint64_t key, uint8_t* bits) {
    for (int b = 0; b < kBlocks; ++b) {
        bits[b] = static_cast<uint8_t>((key >> b) & 1);
    }
}

uint64_t KeyOf(const uint8_t* bits) {
    uint64_t key = 0;
    for (int b = 0; b < kBlocks; ++b) {
        key |= static_cast<uint64_t>(bits[b] & 1) << b;
    }
    return key;
}

}  // namespace

void LayoutLevels(const StoredSignature& colour, uint8_t* levels) {
    StoredSignature grey;
    DeriveGreySignature(colour, kSignatureCells, &grey);
    uint8_t indices[kSignatureCells];
    UnpackIndexMap(grey.map, kSignatureCells, indices);
    for (int k = 0; k < kSignatureCells; ++k) {
        // The derived grey holds the same five bits in all three channels, so the lowest channel
        // is the level.
        levels[k] = static_cast<uint8_t>(PaletteEntry(grey.palette, indices[k] & 31) & 31);
    }
}

uint64_t LayoutKey(const StoredSignature& colour) {
    uint8_t levels[kSignatureCells];
    LayoutLevels(colour, levels);
    return LayoutKeyOfLevels(levels);
}

uint64_t LayoutKeyOfLevels(const uint8_t* levels) {
    int sums[kBlocks] = {};
    for (int r = 0; r < kSignatureSide; ++r) {
        for (int c = 0; c < kSignatureSide; ++c) {
            // Cell (5, 9) goes to block row 1, column 2, which is sum 10.
            sums[(r / kCellsPerBlockSide) * kBlockSide + c / kCellsPerBlockSide] += levels[r * kSignatureSide + c];
        }
    }
    // The median of the block sums, by counting: sums are at most 16 x 31.
    constexpr int kLargestSum = kCellsPerBlockSide * kCellsPerBlockSide * 31;
    // The sums serve as subscripts here, so a level above 31 could write past the end of counts.
    int counts[kLargestSum + 1] = {};
    for (int b = 0; b < kBlocks; ++b) {
        ++counts[sums[b]];
    }
    int median = 0;
    // Stops at the 32nd smallest of the 64 sums, the lower of the two middle ones.
    for (int seen = 0; median <= kLargestSum; ++median) {
        seen += counts[median];
        if (seen >= kBlocks / 2) {
            break;
        }
    }
    uint64_t key = 0;
    for (int b = 0; b < kBlocks; ++b) {
        // A block equal to the median gets no bit, so at most 32 bits are set and an even picture
        // has key 0. With 40 sums of 100 and 24 of 300 the median is 100 and 24 bits are set.
        if (sums[b] > median) {
            key |= uint64_t{1} << b;
        }
    }
    return key;
}

// keys needs room for eight entries when both turns and mirrors are asked for.
int FormKeys(uint64_t key, int forms, uint64_t* keys) {
    uint8_t bits[kBlocks], mirrored[kBlocks], turned[kBlocks];
    BitsOf(key, bits);
    const bool turns = (forms & kCompareTurns) != 0;
    int count = 0;
    keys[count++] = key;
    for (int turn = 1; turns && turn < 4; ++turn) {
        TurnMap(bits, kBlockSide, turn, turned);
        keys[count++] = KeyOf(turned);
    }
    if (forms & kCompareMirrors) {
        MirrorMap(bits, kBlockSide, mirrored);
        keys[count++] = KeyOf(mirrored);
        for (int turn = 1; turns && turn < 4; ++turn) {
            // Turns the mirror image, not the original bits, to keep the promised order of forms.
            TurnMap(mirrored, kBlockSide, turn, turned);
            keys[count++] = KeyOf(turned);
        }
    }
    return count;
}
