#pragma once

#include <stdint.h>

// Packs cellCount 5-bit indices (cellCount a multiple of 8) into
// cellCount * 5 / 8 bytes, most significant bit first. Indices are cut to
// 5 bits.
void PackIndexMap(const uint8_t* indices, int cellCount, uint8_t* packed);

// The exact inverse of PackIndexMap.
void UnpackIndexMap(const uint8_t* packed, int cellCount, uint8_t* indices);
