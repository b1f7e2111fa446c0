#pragma once

#include "likeness/signature_types.h"

// What computing the signature of a file found.
struct ComputedSignature {
    int decoded;  // 0: the file was read but is no picture (no signature)
    int width;    // of the picture as decoded, before reduction
    int height;
    StoredSignature colour;
    StoredSignature grey;  // power mode only
};

// Decodes folder/name through the raster layer (polling the run's decoder
// gate), reduces it to 32 x 32 cells of at most 32 colours and builds the
// colour signature and, in power mode, the grey signature. Answers 1 when the
// file was dealt with (decoded or not a picture), 0 when the raster layer
// gave nothing (a stopped decode, no memory): the run then fails.
int ComputeSignature(const char* folder, const char* name, const SignatureParams& params, ComputedSignature* out);

// The colour signature of a quantised BMIF block of side x side pixels, one
// byte per pixel, at most 32 colours. Answers 0 when the block is not of
// that form.
int ColourSignatureFromBmif(const void* quantised, const SignatureParams& params, StoredSignature* colour);

// How many files were handed to the decoder so far in this process.
int SignatureComputations();
