/*
 * Holds the state of the one run in progress and carries its calls out to the caller. StartRun has
 * to come first: it sets the callbacks and mode and clears what the last run left. The gates share
 * the stopped flag: a zero answer from a callback sets it, and each gate tests it before calling
 * out, so a stop lasts until the next StartRun.
 */
#include "likeness/run_frame.h"

namespace {

// One run at a time per process: the exports are not re-entrant.
struct RunState {
    LikenessHitProc hit;
    SignatureHitProc detailedHit;
    LikenessProgressProc progress;
    bool stopped;
    int total;
    int done;
    SignatureParams params;
};

RunState gRun = {nullptr, nullptr, nullptr, false, 0, 0, {LikenessModePower, kSignatureSide, kSignatureCells}};

// Chosen by the caller for every run to come, not reset by a run.
LikenessProblemProc gProblem = nullptr;

}  // namespace

int NormaliseMode(int mode) {
    return mode == LikenessModeNormal || mode == LikenessModePower ? mode : LikenessModePower;
}

void StartRun(LikenessHitProc hit, SignatureHitProc detailedHit, LikenessProgressProc progress, int mode) {
    gRun.hit = hit;
    gRun.detailedHit = detailedHit;
    gRun.progress = progress;
    gRun.stopped = false;
    gRun.done = 0;
    gRun.total = 0;
    gRun.params.mode = NormaliseMode(mode);
    gRun.params.side = kSignatureSide;
    gRun.params.pixelCount = kSignatureCells;
}

void SetProblemProc(LikenessProblemProc problem) {
    gProblem = problem;
}

const SignatureParams& RunParams() {
    return gRun.params;
}

bool RunStopped() {
    return gRun.stopped;
}

int RunTotal() {
    return gRun.total;
}

int RunDone() {
    return gRun.done;
}

void AddToRunTotal(int count) {
    gRun.total += count;
}

void AddToRunDone(int count) {
    gRun.done += count;
}

int ProgressGate(int total, int done) {
    if (!gRun.stopped && gRun.progress && gRun.progress(total, done) == 0) {
        gRun.stopped = true;
    }
    return !gRun.stopped;
}

int HitGate(const char* path, double score, const SignatureEntry& entry) {
    if (gRun.stopped) {
        return 0;
    }
    int answer;
    if (gRun.detailedHit) {
        // The grey blocks go out only when both the mode and the entry have them; flags go out
        // unchanged.
        bool hasGrey = gRun.params.mode == LikenessModePower && (entry.flags & kSignatureHasGrey);
        answer = gRun.detailedHit(path, score, entry.writeTime, entry.width, entry.height,
                                  static_cast<int>(entry.flags), entry.colour.palette, entry.colour.map,
                                  hasGrey ? entry.grey.palette : nullptr, hasGrey ? entry.grey.map : nullptr);
    } else {
        // With neither hit callback set the answer is 0, so the first hit to arrive here stops the
        // run.
        answer = gRun.hit ? gRun.hit(path, score) : 0;
    }
    if (answer == 0) {
        gRun.stopped = true;
    }
    return !gRun.stopped;
}

int ProblemGate(int kind, const char* path) {
    if (!gRun.stopped && gProblem && gProblem(kind, path ? path : "") == 0) {
        gRun.stopped = true;
    }
    return !gRun.stopped;
}

int QUENBY_CALL DecoderGate(void) {
    // Passes on the current counters without advancing them, so a long decode can be stopped
    // between two pictures.
    return ProgressGate(gRun.total, gRun.done);
}
