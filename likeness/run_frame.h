#pragma once

#include "likeness/likeness.h"
#include "likeness/signature_types.h"

// The detailed hit callback of a search-all run's first pass: a hit with the
// candidate's stored signature. The grey blocks are null outside power mode;
// all blocks are null when the run is not in detailed mode.
typedef int(QUENBY_CALL* SignatureHitProc)(const char* path,
                                           double score,
                                           int writeTime,
                                           int width,
                                           int height,
                                           int flags,
                                           const uint8_t* colourPalette,
                                           const uint8_t* colourMap,
                                           const uint8_t* greyPalette,
                                           const uint8_t* greyMap);

// Any mode but normal or power is taken as power.
int NormaliseMode(int mode);

// Resets the run state for a new run: stores the callbacks, clears the
// stopped flag and the counters, and builds the run's signature params.
void StartRun(LikenessHitProc hit, SignatureHitProc detailedHit, LikenessProgressProc progress, int mode);

// The problem callback of the runs that follow; it outlives StartRun.
void SetProblemProc(LikenessProblemProc problem);

const SignatureParams& RunParams();
bool RunStopped();
int RunTotal();
int RunDone();
void AddToRunTotal(int count);
void AddToRunDone(int count);

// The gates through which a run calls its caller. Each answers 1 to go on
// and 0 once the run is stopped; after the first zero answer of a callback
// no callback is called again.
int ProgressGate(int total, int done);
int HitGate(const char* path, double score, const SignatureEntry& entry);
// Tells the problem callback, when one is set, of a problem the run goes
// past (a LikenessProblem kind and its path).
int ProblemGate(int kind, const char* path);
// Handed to the raster layer's loader, which polls it while decoding.
int QUENBY_CALL DecoderGate(void);
