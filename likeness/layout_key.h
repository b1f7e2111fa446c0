#pragma once

#include <stdint.h>

#include "likeness/signature_types.h"

// A coarse key of where a picture is light and where dark, that does not
// change when the picture is made brighter or darker, or its contrast or
// gamma changed: the brightness-equalised grey of the picture's cells (each
// colour given the middle of its rank in the brightness order), added over
// 8 x 8 blocks of 4 x 4 cells, one bit per block set when the block is
// lighter than the median block. Bit 8 x R + C holds block row R, column C.
uint64_t LayoutKey(const StoredSignature& colour);

// The key in two steps: the equalised grey level (0 to 31) of every cell,
// and the key of such levels (of a picture, or of a part of one).
void LayoutLevels(const StoredSignature& colour, uint8_t* levels);
uint64_t LayoutKeyOfLevels(const uint8_t* levels);

// The keys of the forms of a picture that a comparison tries, in the order
// the measure tries them: the picture as it is, then its three turns (with
// kCompareTurns), then its mirror image and, with the turns, the mirror
// image's turns (with kCompareMirrors). Answers how many keys it wrote
// (1 to 8).
int FormKeys(uint64_t key, int forms, uint64_t* keys);
