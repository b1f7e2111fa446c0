#include "likeness/search.h"

#include "likeness/extra_results.h"
#include "likeness/run_frame.h"
#include "likeness/signature_expand.h"
#include "likeness/walk.h"
#include "outside/bitmill/bitmill.h"

namespace {

int ReportThroughHitGate(void*, const char* path, double score, const SignatureEntry& entry) {
    return HitGate(path, score, entry);
}

// The extra results go out with path and score only; the first stop ends
// the report, not the run.
void ReportExtraResults(const ExtraResults& extra) {
    SignatureEntry noDetail = {};
    for (unsigned i = 0; i < extra.count; ++i) {
        if (extra.items[i].path && !HitGate(extra.items[i].path, extra.items[i].score, noDetail)) {
            break;
        }
    }
}

}  // namespace

int RunSearch(const char* sourcePath,
              const char* folder,
              int includeSubfolders,
              double rate,
              unsigned nextCount,
              int forms) {
    if (!folder) {
        return 0;
    }
    const SignatureParams& params = RunParams();
    // The source's signatures and comparison form are a few kilobytes each.
    static SearchSource source;
    if (!PrepareSource(sourcePath, params, &source)) {
        return 0;
    }
    if (!CountCandidates(source, folder, includeSubfolders)) {
        return 0;
    }
    ReferenceSignature* reference = static_cast<ReferenceSignature*>(RasMalloc(sizeof(ReferenceSignature)));
    if (!reference) {
        return 0;
    }
    BuildReference(source.entry, params, reference);

    unsigned total = static_cast<unsigned>(RunTotal());
    ExtraResults extra;
    OpenExtraResults(&extra, nextCount < total ? nextCount : total);

    WalkRequest request = {
        &source, reference, includeSubfolders, forms, rate, CandidateHitSink{ReportThroughHitGate, nullptr}, &extra};
    int result = WalkFolders(request, folder);
    if (result) {
        ReportExtraResults(extra);
    }
    FreeExtraResults(&extra);
    RasFree(reference);
    return result;
}
