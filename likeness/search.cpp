#include "likeness/search.h"

#include <string.h>

#include "common/char_index.h"
#include "common/file_replace.h"
#include "common/path_separator.h"
#include "likeness/cache_file.h"
#include "likeness/extra_results.h"
#include "likeness/run_frame.h"
#include "likeness/signature_expand.h"
#include "likeness/temp_file.h"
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

namespace {

// Removes a source alone in a temporary folder of its own: the picture, the
// cache its preparation saved, and the folder.
void RemoveTemporarySource(const char* sourcePath) {
    DeleteFileAt(sourcePath);
    int separator = FindLastSeparator(sourcePath);
    char folder[kPathBufferSize];
    if (separator <= 0 || separator >= kPathBufferSize) {
        return;
    }
    memcpy(folder, sourcePath, static_cast<size_t>(separator));
    folder[separator] = 0;
    char cachePath[kPathBufferSize];
    LocateCacheFile(folder, cachePath);
    if (cachePath[0]) {
        RasfileChkSetRWopt(cachePath, 0);
        DeleteFileAt(cachePath);
        // A cache kept in the data area leaves its empty folders there.
        int cacheSeparator = FindLastSeparator(cachePath);
        if (cacheSeparator > 0) {
            cachePath[cacheSeparator] = 0;
            RaschkDeleteDir(cachePath);
        }
    }
    RemoveEmptyFolder(folder);
}

int SearchFrom(const char* sourcePath,
               const char* folder,
               int includeSubfolders,
               double rate,
               unsigned nextCount,
               int forms,
               bool deleteSourceOnceRead) {
    if (!folder) {
        return 0;
    }
    const SignatureParams& params = RunParams();
    // The source's signatures and comparison form are a few kilobytes each.
    static SearchSource source;
    int prepared = PrepareSource(sourcePath, params, &source);
    if (deleteSourceOnceRead && sourcePath) {
        RemoveTemporarySource(sourcePath);
    }
    if (!prepared) {
        return 0;
    }
    if (!folder[0]) {
        // An empty folder string names no folder (listing it would list the
        // root of the file system): nothing to count, walk or cache.
        return 1;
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

}  // namespace

int RunSearch(const char* sourcePath,
              const char* folder,
              int includeSubfolders,
              double rate,
              unsigned nextCount,
              int forms) {
    return SearchFrom(sourcePath, folder, includeSubfolders, rate, nextCount, forms, false);
}

int RunSearchOfTemporarySource(const char* sourcePath,
                               const char* folder,
                               int includeSubfolders,
                               double rate,
                               unsigned nextCount,
                               int forms) {
    return SearchFrom(sourcePath, folder, includeSubfolders, rate, nextCount, forms, true);
}
