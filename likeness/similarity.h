#pragma once

#include "likeness/signature_types.h"

constexpr int kLargestDistance = 53;  // whole part of sqrt(3 x 31 x 31)
constexpr int kColourThreshold = 8;
constexpr int kGreyThreshold = 24;
// A turned score counts lowered by this factor.
constexpr double kRotationFactor = 0.98;

// The forms of the reference a comparison tries besides the picture as it
// is, as flags: its three turns, its mirror image (with the three turns of
// the mirror image when turns are tried too). Every form but the picture as
// it is counts lowered by the rotation factor.
constexpr int kCompareTurns = 1;
constexpr int kCompareMirrors = 2;
// Cropped forms (see crop_forms.h): they count only where they raise a
// candidate's score to the rate or above, and are not tried by
// ScoreCandidate itself.
constexpr int kCompareCrops = 4;

// The agreement of every pair of palette indices (reference index first)
// for one kind of pass, as 53 - D, so that a pass over the cells is a
// look-up per cell. The palettes are the same for every turn of a
// reference, so one table serves all four turns.
struct PairTerms {
    uint8_t agreement[kPaletteEntries][kPaletteEntries];
};

// Fills the table for two comparison-palette halves (each 32 entries of 4
// bytes) compared with the given threshold (kColourThreshold or
// kGreyThreshold).
void BuildPairTerms(const uint8_t* referenceHalf, const uint8_t* candidateHalf, int threshold, PairTerms* terms);

// The mean agreement of the cells of two index maps, between 0 and 1. The
// terms are added cell by cell in map order, so the sum is the same double a
// direct comparison of the palette entries gives.
double CellAgreement(const uint8_t* referenceMap, const uint8_t* candidateMap, const PairTerms& terms, int pixelCount);

// One candidate's tables against a reference, for every pass the mode needs.
struct CandidateTerms {
    const ComparisonForm* candidate;
    PairTerms raw, normalised, grey;
};

void StartCandidateTerms(const ReferenceSignature& reference,
                         const ComparisonForm& candidate,
                         const SignatureParams& params,
                         CandidateTerms* terms);

// The factor by which a score is lowered for a candidate of another size or
// shape than the reference (1 for the same size).
double ShapeFactor(int referenceWidth, int referenceHeight, int candidateWidth, int candidateHeight);

// The score in per cent of one turn of the reference against the candidate,
// with the size and shape correction.
double ScoreTurn(const uint8_t* referenceColourMap,
                 const uint8_t* referenceGreyMap,
                 int referenceWidth,
                 int referenceHeight,
                 int candidateWidth,
                 int candidateHeight,
                 const SignatureParams& params,
                 CandidateTerms* terms);

// The score of a candidate against the reference, with the best score of
// the other forms (kCompareTurns, kCompareMirrors) lowered by the rotation
// factor when that is higher.
double ScoreCandidate(const ReferenceSignature& reference,
                      int referenceWidth,
                      int referenceHeight,
                      const ComparisonForm& candidate,
                      int candidateWidth,
                      int candidateHeight,
                      int forms,
                      const SignatureParams& params);
