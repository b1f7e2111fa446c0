#pragma once

#include "likeness/signature_types.h"

// A second look at a pair of pictures whose score leaves open whether they
// are copies of one another: how closely the brightness order of their
// cells agrees, whatever their brightness, contrast, tone curve or colour.
// It compares the cells' brightness-equalised grey (in power mode; the
// contrast-stretched grey of the colour palette otherwise) of the reference
// as it is against the candidate, as a correlation between -1 and 1. Copies
// that differ only in tone correlate almost fully; different photographs of
// one scene, whose details lie elsewhere, much less.
double GreyLayoutCorrelation(const ReferenceSignature& reference,
                             const ComparisonForm& candidate,
                             const SignatureParams& params);
