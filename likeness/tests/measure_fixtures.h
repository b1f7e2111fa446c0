#pragma once

#include <random>

#include "likeness/index_packing.h"
#include "likeness/signature_types.h"

// Signatures for the measure tests, made from a seeded generator.

inline uint16_t Rgb555(int red, int green, int blue) {
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

// A picture entry with random palette and map (and its grey signature a
// second random palette over the same map).
inline SignatureEntry RandomEntry(std::mt19937& random, int width, int height) {
    SignatureEntry entry = {};
    entry.width = width;
    entry.height = height;
    entry.flags = 6;
    for (int i = 0; i < 32; ++i) {
        SetPaletteEntry(entry.colour.palette, i, static_cast<uint16_t>(random() & 0x7FFF));
        int g = random() % 32;
        SetPaletteEntry(entry.grey.palette, i, Rgb555(g, g, g));
    }
    uint8_t indices[1024];
    for (auto& index : indices) {
        index = static_cast<uint8_t>(random() % 32);
    }
    PackIndexMap(indices, 1024, entry.colour.map);
    PackIndexMap(indices, 1024, entry.grey.map);
    return entry;
}

// A near copy of an entry: palette channels moved by up to spread steps and
// about one cell in changeEvery given another index.
inline SignatureEntry NearCopy(std::mt19937& random, const SignatureEntry& from, int spread, int changeEvery) {
    SignatureEntry entry = from;
    auto nudge = [&](int v) {
        int moved = v + static_cast<int>(random() % (2 * spread + 1)) - spread;
        return moved < 0 ? 0 : moved > 31 ? 31 : moved;
    };
    for (int i = 0; i < 32; ++i) {
        int v = PaletteEntry(from.colour.palette, i);
        SetPaletteEntry(entry.colour.palette, i, Rgb555(nudge(v >> 10), nudge((v >> 5) & 31), nudge(v & 31)));
        int g = nudge(PaletteEntry(from.grey.palette, i) & 31);
        SetPaletteEntry(entry.grey.palette, i, Rgb555(g, g, g));
    }
    uint8_t indices[1024];
    UnpackIndexMap(from.colour.map, 1024, indices);
    for (auto& index : indices) {
        if (random() % changeEvery == 0) {
            index = static_cast<uint8_t>(random() % 32);
        }
    }
    PackIndexMap(indices, 1024, entry.colour.map);
    PackIndexMap(indices, 1024, entry.grey.map);
    return entry;
}
