#pragma once

#include "likeness/signature_types.h"

// A quick screen for pairs of pictures that must reach a threshold: it adds
// the measure's cell terms as whole numbers (53 - D per cell), a block of
// cells at a time, and gives up on a pair as soon as the cells left could
// not lift it to the threshold even if they all agreed fully. A pair it
// lets through is then scored by the measure itself, so the screen decides
// only which pairs need no scoring; it never turns a pair away that the
// measure would score at or above the threshold.

// One picture's cells as the screen reads them, in screening order (the cells of a coarse grid over the
// whole picture first, then the grids between them, so that a pair of
// different pictures shows itself early wherever they differ): the raw
// colour (RGB555), the contrast-stretched grey and the equalised grey of
// every cell.
struct ScreenCells {
    uint16_t colour[kSignatureCells];
    uint8_t stretched[kSignatureCells];
    uint8_t grey[kSignatureCells];
    // The equalised grey palette's entries are grey (three equal channels),
    // as derived grey signatures always are; otherwise the screen counts the
    // equalised-grey pass as agreeing fully.
    bool greyIsGrey;
};

// Lays out the cells of one form from its comparison palettes and index
// maps (of a ComparisonForm, or one turn of a ReferenceSignature). The grey
// palette and map are read only when power is set.
void BuildScreenCells(const uint8_t* colourPalette,
                      const uint8_t* colourMap,
                      const uint8_t* greyPalette,
                      const uint8_t* greyMap,
                      bool power,
                      ScreenCells* cells);

// The whole-number sums of the three passes over all cells of one turn: the
// raw colour pass, the contrast-stretched grey pass and (power) the
// equalised grey pass, each the sum of 53 - D over the cells.
struct ScreenSums {
    int raw, stretched, grey;
};
ScreenSums SumScreenCells(const ScreenCells& reference, const ScreenCells& candidate, bool power);

// One form of the reference to try: its cells, its width and height as the
// measure takes them for this form, and the factor its score is lowered by
// (1 for the picture as it is, the rotation factor for a turned form).
struct ScreenTurn {
    const ScreenCells* cells;
    int width, height;
    double factor;
};

// The most forms a comparison tries: the picture as it is, its three turns
// and the four turns of its mirror image.
constexpr int kScreenForms = 8;

// The forms of a reference that a comparison tries (kCompare flags), in the
// order the measure tries them, laid out into cells (room for kScreenForms)
// and described in turns (as many). Answers how many forms there are.
int BuildScreenForms(const ReferenceSignature& reference,
                     int width,
                     int height,
                     int forms,
                     bool power,
                     ScreenCells* cells,
                     ScreenTurn* turns);

// False when no form of the reference can bring the candidate to the
// threshold; true when the measure must decide.
bool PairMayReach(const ScreenTurn* turns,
                  int turnCount,
                  const ScreenCells& candidate,
                  int candidateWidth,
                  int candidateHeight,
                  double threshold,
                  bool power);

// Whether the pair reaches the threshold through any of the forms, as far
// as the whole-number sums tell: a pair within a hair of the threshold is
// left to the measure.
enum ScreenAnswer { kScreenBelow, kScreenReaches, kScreenUndecided };
ScreenAnswer DecidePair(const ScreenTurn* turns,
                        int turnCount,
                        const ScreenCells& candidate,
                        int candidateWidth,
                        int candidateHeight,
                        double threshold,
                        bool power);
