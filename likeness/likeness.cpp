#include "likeness/likeness.h"

#include "likeness/run_frame.h"

int QUENBY_CALL LKLikeness(const char* sourcePath,
                           const char* folder,
                           int includeSubfolders,
                           double rate,
                           unsigned nextCount,
                           int includeRotations,
                           LikenessHitProc hit,
                           LikenessProgressProc progress,
                           int mode) {
    (void)sourcePath, (void)folder, (void)includeSubfolders, (void)rate, (void)nextCount, (void)includeRotations;
    StartRun(hit, nullptr, progress, mode);
    return 0;
}

int QUENBY_CALL LKLikenessAll(const char* folder,
                              int includeSubfolders,
                              int includeRotations,
                              LikenessGroupProc group,
                              LikenessProgressProc progress,
                              int mode) {
    (void)folder, (void)includeSubfolders, (void)includeRotations, (void)group;
    StartRun(nullptr, nullptr, progress, mode);
    return 0;
}
