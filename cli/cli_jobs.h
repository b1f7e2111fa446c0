#pragma once

#include "likeness/likeness.h"

// Computes the signatures that a run over folder (and its sub-folders when
// asked) would compute, on several worker threads, and writes them into the
// folders' cache files exactly as the run would: the same folders in the
// same order, the same entries, saved the same way. The run that follows
// then finds every picture cached, and its output and the cache files are
// those of a run that computed everything itself. Pictures of one folder
// are shared among the workers as well.
//
// Everything but the computing happens on the calling thread, which also
// calls progress(signatures to compute so far, computed so far) after each
// batch; a zero answer or a true stop() (polled by the workers between
// pictures) ends the preparation, and the run computes what is left. With
// workers below 2 nothing is done. A picture whose computing fails (the
// raster layer gave nothing) is left to the run, and so is everything the
// run would meet after it. Answers 0 when it was stopped, else 1.
int PrepareSignatures(const char* folder,
                      int includeSubfolders,
                      int mode,
                      unsigned workers,
                      LikenessProgressProc progress,
                      bool (*stop)());

// The number of workers --jobs gives by default: one per core.
unsigned DefaultWorkerCount();
