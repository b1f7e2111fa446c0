#pragma once

#include <stdint.h>

// The looks of a toolbar button, derived from its one picture, and the
// colours that replace the placeholder greys when a button is drawn. Every
// function works on 24-bit BMIF blocks; colours are 0x00BBGGRR values.

// Pixel values that stand for system colours in the pictures.
constexpr int kHighlightGrey = 223;  // becomes the button-highlight colour
constexpr int kShadowGrey = 127;     // becomes the button-shadow colour
// Any pixel whose channels all lie in 190..192 is face grey and becomes the
// button-face colour.

bool IsFaceGrey(uint8_t blue, uint8_t green, uint8_t red);

// A 24-bit copy of a block (RasFree), or null.
void* CopyAsTwentyFourBit(const void* block);

// The frame of a look: the top row grey top, the bottom row grey bottom,
// then in every row the leftmost pixel top and the rightmost bottom.
void PaintToolFrame(void* block, int top, int bottom);

// New 24-bit blocks (RasFree) of the hot, pressed and disabled looks, or
// null. The disabled look moves every non-face pixel towards the shadow
// colour and lights its face-grey lower-right neighbours' edges with the
// highlight colour.
void* DeriveHotLook(const void* normal);
void* DerivePressedLook(const void* normal);
void* DeriveDisabledLook(const void* normal, uint32_t shadow, uint32_t highlight);

// Replaces the placeholder greys of a 24-bit block by the system colours.
void MapPlaceholderGreys(void* block, uint32_t highlight, uint32_t shadow, uint32_t face);

// For drawing with the face colour transparent: the mask (face-coloured
// pixels white, the rest black) and the image (face-coloured pixels black).
// The comparison reads each pixel in its own byte order, blue first.
void MakeTransparencyMask(void* block, uint32_t face);
void BlackenFaceColour(void* block, uint32_t face);
