#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Fields of the 40-byte header that begins every BMIF block.
inline int32_t ReadBmifInt32(const void* block, int offset) {
    int32_t value;
    memcpy(&value, static_cast<const unsigned char*>(block) + offset, sizeof(value));
    return value;
}

inline void WriteBmifInt32(void* block, int offset, int32_t value) {
    memcpy(static_cast<unsigned char*>(block) + offset, &value, sizeof(value));
}

inline int ReadBmifUint16(const void* block, int offset) {
    uint16_t value;
    memcpy(&value, static_cast<const unsigned char*>(block) + offset, sizeof(value));
    return value;
}

constexpr int kBmifHeaderSize = 40;
constexpr int kBmifColourEntrySize = 4;
constexpr int kBmifWidthOffset = 4;
constexpr int kBmifHeightOffset = 8;
constexpr int kBmifPlanesOffset = 12;
constexpr int kBmifBitCountOffset = 14;

inline int32_t BmifWidth(const void* block) {
    return ReadBmifInt32(block, kBmifWidthOffset);
}
inline int32_t BmifHeight(const void* block) {
    return ReadBmifInt32(block, kBmifHeightOffset);
}
inline int BmifBitCount(const void* block) {
    return ReadBmifUint16(block, kBmifBitCountOffset);
}

// Bytes from the start of a block to its pixels: the header, then a colour
// table of colourCount entries.
inline size_t BmifPixelOffset(int colourCount) {
    return static_cast<size_t>(kBmifHeaderSize) +
           static_cast<size_t>(kBmifColourEntrySize) * static_cast<size_t>(colourCount);
}

// Bytes of one pixel row, padded to a multiple of 4.
inline int64_t BmifRowStride(int32_t width, int bitCount) {
    return ((static_cast<int64_t>(width) * bitCount + 31) / 32) * 4;
}
