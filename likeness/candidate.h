#pragma once

#include "likeness/extra_results.h"
#include "likeness/signature_types.h"

// Where a candidate that reaches the rate goes: the run's hit gate, or the
// pair recorder of a search-all grouping pass. Answers 0 to stop.
struct CandidateHitSink {
    int (*report)(void* context, const char* path, double score, const SignatureEntry& entry);
    void* context;
};

// Scores one candidate picture of candidateFolder against the reference and
// decides its fate: reported when it reaches the rate, otherwise offered to
// the extra results (when there is a list). The source itself and the
// raster layer's folder marker are skipped. forms are the kCompare flags of
// the measure. Answers 0 when the sink stopped.
int EvaluateCandidate(const char* sourceName,
                      const char* sourceFolder,
                      const ReferenceSignature& reference,
                      int sourceWidth,
                      int sourceHeight,
                      const SignatureEntry& candidate,
                      const char* candidateFolder,
                      int forms,
                      double rate,
                      CandidateHitSink sink,
                      const SignatureParams& params,
                      ExtraResults* extra);
