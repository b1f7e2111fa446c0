#pragma once

#include "likeness/signature_types.h"

// Derives the brightness-equalised grey signature from a colour signature:
// each palette colour gets the equalised brightness of the middle of its own
// band in the brightness ranking of the cells, the map stays the same.
void DeriveGreySignature(const StoredSignature& colour, int pixelCount, StoredSignature* grey);
