#pragma once

// What a run goes past without failing for it, told to a problem callback.
// The engine's own interface: the command line links the engine and listens;
// likeness.dll keeps exactly its two exports and tells nobody.

#include "likeness/likeness.h"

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
// it is set again; null (the start) tells nobody.
void SetProblemProc(LikenessProblemProc problem);
