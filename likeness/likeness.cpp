#include "likeness/likeness.h"

#include "likeness/run_frame.h"
#include "likeness/search.h"
#include "likeness/search_all.h"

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
    return RunSearch(sourcePath, folder, includeSubfolders, rate, nextCount, includeRotations);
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
    return RunSearchAll(folder, includeSubfolders, includeRotations, group, progress, mode);
}

int QUENBY_CALL LKSetProblemProc(LikenessProblemProc problem) {
    SetProblemProc(problem);
    return 1;
}
