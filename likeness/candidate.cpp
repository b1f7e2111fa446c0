/*
 * Turns one candidate's stored signature into a score and routes it. The whole pictures are
 * compared first, then cropped forms if the flags ask for them, and the better score decides
 * between the sink and the extra results. Skipped candidates answer 1 so that the caller goes on;
 * the sink's own answer is passed back unchanged.
 */
#include "likeness/candidate.h"

#include <stdio.h>

#include "common/path_separator.h"
#include "likeness/crop_forms.h"
#include "likeness/name_compare.h"
#include "likeness/path_join.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"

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
                      ExtraResults* extra) {
    if (SameFileName(candidateFolder, sourceFolder) && SameFileName(candidate.name, sourceName)) {
        return 1;
    }
    if (SameTextIgnoringCase(candidate.name, "ZR.ZRSD")) {
        return 1;
    }

    ComparisonForm form;
    bool power = params.mode == LikenessModePower;
    ExpandSignature(candidate.colour, power ? &candidate.grey : nullptr, &form);
    double score =
        ScoreCandidate(reference, sourceWidth, sourceHeight, form, candidate.width, candidate.height, forms, params);
    // The threshold is the larger of score and rate: with rate 80, a score of 70 passes 80 and a
    // score of 85 passes 85. Forms below it come back as 0, so score then stands.
    if ((forms & kCompareCrops) && score < 100.0) {
        // Only a cropped form that beats the score and reaches the rate counts.
        double cropped = ScoreCroppedForms(reference, sourceWidth, sourceHeight, form, candidate.width,
                                           candidate.height, score > rate ? score : rate, params);
        score = cropped > score ? cropped : score;
    }

    char path[kPathBufferSize];
    // A path that does not fit drops the candidate without ending the run.
    if (!JoinFolderAndName(path, sizeof path, candidateFolder, candidate.name)) {
        return 1;
    }
    if (score >= rate) {
        return sink.report(sink.context, path, score, candidate);
    }
    OfferExtraResult(extra, path, score);
    return 1;
}
