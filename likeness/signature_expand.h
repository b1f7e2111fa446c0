#pragma once

#include "likeness/signature_types.h"

// Expands a stored RGB555 palette into a comparison palette: 32 normalised
// entries (one contrast-stretched grey value in bytes 0 to 2) followed by 32
// raw entries (blue, green, red as 5-bit values in bytes 0 to 2).
void ExpandPalette(const uint8_t* storedPalette, uint8_t* comparisonPalette);

// Expands the colour signature and, when grey is given, the grey signature
// into a candidate's comparison form. Without grey the grey half is left alone.
void ExpandSignature(const StoredSignature& colour, const StoredSignature* grey, ComparisonForm* form);

// Turns a side x side map by quarterTurns x 90 degrees clockwise.
void TurnMap(const uint8_t* in, int side, int quarterTurns, uint8_t* out);

// Mirrors a side x side map left to right.
void MirrorMap(const uint8_t* in, int side, uint8_t* out);

// Builds the comparison form of a reference picture with its three turned
// maps and the four turns of its mirror image; the grey fields are filled
// only in power mode.
void BuildReference(const SignatureEntry& entry, const SignatureParams& params, ReferenceSignature* reference);
