#pragma once

#include "likeness/signature_types.h"

// The measure computed the plain way, cell by cell from the palette entries,
// to hold the table-driven one to the same doubles.
double NaiveCellAgreement(const uint8_t* mapA,
                          const uint8_t* paletteHalfA,
                          const uint8_t* mapB,
                          const uint8_t* paletteHalfB,
                          int threshold);

double NaiveScore(const ReferenceSignature& reference,
                  int referenceWidth,
                  int referenceHeight,
                  const ComparisonForm& candidate,
                  int candidateWidth,
                  int candidateHeight,
                  int forms,  // 1: the turns, 2: the mirror image (and its turns with 1)
                  int mode);
