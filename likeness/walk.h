#pragma once

#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "likeness/candidate.h"
#include "likeness/signature_types.h"

// The source picture of a search with its signatures. entry.name points at
// name.
struct SearchSource {
    char folder[kPathBufferSize];
    char name[kPathBufferSize];
    SignatureEntry entry;
};

// Splits the source path at its last separator and takes its signatures from
// the cache of its own folder, computing and caching them when needed.
// Answers 1 only when the source is a picture with its signatures.
int PrepareSource(const char* sourcePath, const SignatureParams& params, SearchSource* source);

// Adds the candidate files of folder (and of its sub-folders when asked) to
// the run's total, polling the progress gate after every entry. Answers 0
// when the run was stopped.
int CountCandidates(const SearchSource& source, const char* folder, int includeSubfolders);

// What a search walk compares and where its results go.
struct WalkRequest {
    const SearchSource* source;
    const ReferenceSignature* reference;
    int includeSubfolders;
    int includeRotations;
    double rate;
    CandidateHitSink sink;
    ExtraResults* extra;
};

// Walks folder: its files through its signature cache and the candidate
// evaluation, then its sub-folders depth first. Answers 0 when a step failed
// or the run was stopped.
int WalkFolders(const WalkRequest& request, const char* folder);

// The size of a listed file, as the cache compares it.
uint64_t ListedFileSize(const VexFindData& entry);

// The names a walk never treats as candidates: the cache file and the
// temporary files of its saves, the raster layer's folder marker, "." and
// "..", compared under the file system's rule.
bool IsExcludedName(const char* name);
