#include "likeness/layout_key.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <set>
#include <vector>

#include "likeness/index_packing.h"
#include "likeness/key_index.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/plain_grouping.h"

namespace {

// The signature with every palette colour passed through change (channel
// values 0 to 31).
template <typename Change>
StoredSignature Recoloured(const StoredSignature& from, Change change) {
    StoredSignature copy = from;
    for (int i = 0; i < 32; ++i) {
        int v = PaletteEntry(from.palette, i);
        SetPaletteEntry(copy.palette, i, Rgb555(change(v >> 10), change((v >> 5) & 31), change(v & 31)));
    }
    return copy;
}

StoredSignature WithMap(const StoredSignature& from, const uint8_t* indices) {
    StoredSignature copy = from;
    PackIndexMap(indices, 1024, copy.map);
    return copy;
}

int Distance(uint64_t a, uint64_t b) {
    return static_cast<int>(std::bitset<64>(a ^ b).count());
}

}  // namespace

// The key follows where the picture is light and dark, not how light it is:
// brighter, darker, more contrast and another gamma leave it as it is as
// long as the order of the colours by brightness stays.
TEST(LayoutKey, StaysWhenTheToneChanges) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        StoredSignature colourPhoto = SmoothEntry(random, 64, 48).colour;
        // Channels within 6 to 25, so that no change below clips.
        colourPhoto = Recoloured(colourPhoto, [](int v) { return 6 + v * 19 / 31; });
        uint64_t key = LayoutKey(colourPhoto);
        EXPECT_LE(std::bitset<64>(key).count(), 32u) << "at most the blocks lighter than the median";
        EXPECT_GE(std::bitset<64>(key).count(), 24u);
        EXPECT_EQ(key, LayoutKey(Recoloured(colourPhoto, [](int v) { return v + 6; }))) << "brighter";
        EXPECT_EQ(key, LayoutKey(Recoloured(colourPhoto, [](int v) { return v - 6; }))) << "darker";
        EXPECT_GT(Distance(key, LayoutKey(SmoothEntry(random, 64, 48).colour)), 11) << "another photo";

        // Curves keep the order of grey colours.
        StoredSignature greyPhoto = colourPhoto;
        for (int i = 0; i < 32; ++i) {
            int level = 6 + i * 19 / 31;
            SetPaletteEntry(greyPhoto.palette, i, Rgb555(level, level, level));
        }
        key = LayoutKey(greyPhoto);
        EXPECT_EQ(key, LayoutKey(Recoloured(greyPhoto, [](int v) { return 15 + (v - 15) * 3 / 2; }))) << "contrast";
        EXPECT_EQ(key, LayoutKey(Recoloured(greyPhoto, [](int v) { return v * v / 20; }))) << "gamma";
    }
}

// The keys of the forms are the keys of the turned and mirrored pictures.
TEST(LayoutKey, FormKeysAreTheKeysOfTheTurnedAndMirroredMaps) {
    std::mt19937 random(8);
    StoredSignature photo = SmoothEntry(random, 64, 48).colour;
    uint8_t indices[1024], mirrored[1024], turned[1024];
    UnpackIndexMap(photo.map, 1024, indices);
    MirrorMap(indices, 32, mirrored);
    std::vector<uint64_t> expected;
    for (int turn = 0; turn < 4; ++turn) {
        TurnMap(indices, 32, turn, turned);
        expected.push_back(LayoutKey(WithMap(photo, turned)));
    }
    for (int turn = 0; turn < 4; ++turn) {
        TurnMap(mirrored, 32, turn, turned);
        expected.push_back(LayoutKey(WithMap(photo, turned)));
    }
    uint64_t key = LayoutKey(photo);
    uint64_t keys[8];
    ASSERT_EQ(1, FormKeys(key, 0, keys));
    EXPECT_EQ(expected[0], keys[0]);
    ASSERT_EQ(4, FormKeys(key, kCompareTurns, keys));
    EXPECT_EQ(std::vector<uint64_t>(expected.begin(), expected.begin() + 4), std::vector<uint64_t>(keys, keys + 4));
    ASSERT_EQ(2, FormKeys(key, kCompareMirrors, keys));
    EXPECT_EQ(expected[4], keys[1]);
    ASSERT_EQ(8, FormKeys(key, kCompareTurns | kCompareMirrors, keys));
    EXPECT_EQ(expected, std::vector<uint64_t>(keys, keys + 8));
}

// A probe meets every key within 11 bits of it, wherever the bits lie.
TEST(KeyIndex, ProbeMeetsEveryKeyWithinElevenBits) {
    std::mt19937_64 random(9);
    const uint64_t query = random();
    std::vector<uint64_t> keys;
    for (int i = 0; i < 3000; ++i) {
        uint64_t key = query;
        int flips = i % 16;
        for (int f = 0; f < flips; ++f) {
            key ^= uint64_t{1} << (random() % 64);
        }
        keys.push_back(i % 5 == 4 ? random() : key);
    }
    KeyIndex index;
    ASSERT_EQ(1, BuildKeyIndex(keys.data(), static_cast<int>(keys.size()), &index));
    std::set<uint32_t> met;
    ProbeKeyIndex(index, query, [&met](uint32_t id) { met.insert(id); });
    int near = 0;
    for (uint32_t i = 0; i < keys.size(); ++i) {
        if (Distance(keys[i], query) <= 11) {
            ++near;
            EXPECT_EQ(1u, met.count(i)) << "key " << i << " at " << Distance(keys[i], query) << " bits";
        }
    }
    EXPECT_GT(near, 1000);
    EXPECT_LT(met.size(), keys.size()) << "far keys are not all met";
    FreeKeyIndex(&index);

    KeyIndex empty;
    ASSERT_EQ(1, BuildKeyIndex(nullptr, 0, &empty));
    ProbeKeyIndex(empty, query, [](uint32_t) { ADD_FAILURE() << "an empty index meets nothing"; });
    FreeKeyIndex(&empty);
}
