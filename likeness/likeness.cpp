/*
 * Checks the arguments of the exported calls and hands the work to the two searches. LKLikeness
 * stores its callbacks and mode through StartRun before RunSearch begins, while LKLikenessAll
 * passes them to RunSearchAll directly. Null arguments answer 0 before a run starts, so no
 * callback hears of them.
 */
#include "likeness/likeness.h"

#include "likeness/run_frame.h"
#include "likeness/search.h"
#include "likeness/search_all.h"
#include "likeness/similarity.h"

int QUENBY_CALL LKLikeness(const char* sourcePath,
                           const char* folder,
                           int includeSubfolders,
                           double rate,
                           unsigned nextCount,
                           int includeRotations,
                           LikenessHitProc hit,
                           LikenessProgressProc progress,
                           int mode) {
    if (!sourcePath || !folder || !hit || !progress) {
        return 0;
    }
    StartRun(hit, nullptr, progress, mode);
    // Any nonzero includeRotations becomes the turns flag alone; mirror images are not asked for
    // through this call.
    return RunSearch(sourcePath, folder, includeSubfolders, rate, nextCount, includeRotations ? kCompareTurns : 0);
}

int QUENBY_CALL LKLikenessAll(const char* folder,
                              int includeSubfolders,
                              int includeRotations,
                              LikenessGroupProc group,
                              LikenessProgressProc progress,
                              int mode) {
    if (!folder || !group || !progress) {
        return 0;
    }
    // The answer is passed on unchanged, so 0 can also mean that no picture was found.
    return RunSearchAll(folder, includeSubfolders, includeRotations ? kCompareTurns : 0, group, progress, mode);
}

int QUENBY_CALL LKSetProblemProc(LikenessProblemProc problem) {
    SetProblemProc(problem);
    return 1;
}
