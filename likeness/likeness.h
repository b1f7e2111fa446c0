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

// The kinds of trouble a run goes past without failing for it. The problem
// callback hears of each as the run meets it; the run's result and its
// other callbacks are the same whether or not one is set.
enum {
    // A file that could not be opened, or whose name or first bytes say it
    // is a picture but which could not be decoded (damaged, cut short,
    // empty). Files that are simply no pictures are no problem.
    LikenessProblemUnreadableFile = 1,
    // A folder whose entries could not be listed; it was not searched.
    LikenessProblemUnreadableFolder = 2,
    // A file or folder whose path does not fit 1,024 bytes; it was left out.
    LikenessProblemLongPath = 3,
    // A folder's signature cache file could not be written; the results
    // stand, but the folder's pictures are decoded again next time.
    LikenessProblemCacheNotSaved = 4,
};

// kind is one of the problems above; path (valid only during the call) is
// the file or folder concerned, for a cache its cache file. Answers as the
// other callbacks do: zero stops the run.
typedef int(QUENBY_CALL* LikenessProblemProc)(int kind, const char* path);

// Sets the callback told of the problems of every run that follows, until
// it is set again; null (the start) tells nobody. Answers 1.
LIKENESS_API int QUENBY_CALL LKSetProblemProc(LikenessProblemProc problem);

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
