#pragma once

// The similarity engine: finds the pictures of a folder tree that look like a
// source picture (LKLikeness), or groups of mutually similar pictures
// (LKLikenessAll). Both run synchronously on the calling thread and report
// only through the callbacks passed in; one run at a time per process.

#include "common/callconv.h"

#if defined(_WIN32)
#if defined(LIKENESS_BUILDING)
#define LIKENESS_API __declspec(dllexport)
#else
#define LIKENESS_API __declspec(dllimport)
#endif
#else
#define LIKENESS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Run modes; any other value is taken as LikenessModePower.
enum {
    LikenessModeNormal = 2,  // colour signature only
    LikenessModePower = 4,   // colour and brightness-equalised grey signature
};

// One picture with its score in per cent. The path belongs to whoever built
// the array.
typedef struct LikenessMatch {
    char* path;
    double score;
} LikenessMatch;

// Every callback answers nonzero to go on and zero to stop the run. Strings
// and arrays handed to a callback are valid only during the call.
typedef int(QUENBY_CALL* LikenessHitProc)(const char* path, double score);
typedef int(QUENBY_CALL* LikenessProgressProc)(int total, int done);
typedef int(QUENBY_CALL* LikenessGroupProc)(const char* referencePath, int count, LikenessMatch* items);

// Reports through hit every picture of folder (and its sub-folders when
// includeSubfolders is nonzero) whose score against sourcePath is at least
// rate, then the best nextCount pictures below the rate, best first.
// Answers 1 when the run went through, 0 when the source cannot be prepared,
// a callback stopped the run or a step failed.
LIKENESS_API int QUENBY_CALL LKLikeness(const char* sourcePath,
                                        const char* folder,
                                        int includeSubfolders,
                                        double rate,
                                        unsigned nextCount,
                                        int includeRotations,
                                        LikenessHitProc hit,
                                        LikenessProgressProc progress,
                                        int mode);

// Reports through group every group of mutually similar pictures of folder.
// Answers 1 when the run went through and found at least one picture.
LIKENESS_API int QUENBY_CALL LKLikenessAll(const char* folder,
                                           int includeSubfolders,
                                           int includeRotations,
                                           LikenessGroupProc group,
                                           LikenessProgressProc progress,
                                           int mode);

#ifdef __cplusplus
}
#endif
