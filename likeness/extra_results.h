#pragma once

#include "likeness/likeness.h"

// The best candidates below the rate, kept sorted by score, highest first.
// Each kept path is a copy owned by the list (RasMalloc); a slot whose copy
// could not be made has a null path.
struct ExtraResults {
    LikenessMatch* items;
    unsigned capacity;
    unsigned count;
};

// The position at which a score joins a list of count scores sorted highest
// first, scoreAt(i) giving the i-th: a score equal to a kept one goes before
// the one the bisection meets.
template <typename ScoreAt>
unsigned BisectDescending(unsigned count, double score, ScoreAt scoreAt) {
    int lo = 0;
    int hi = static_cast<int>(count) - 1;
    int pos = 0;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        pos = mid;
        double kept = scoreAt(static_cast<unsigned>(mid));
        if (score > kept) {
            hi = mid - 1;
        } else if (score < kept) {
            lo = mid + 1;
            pos = lo;
        } else {
            break;
        }
    }
    return static_cast<unsigned>(pos);
}

inline unsigned FindDescendingPosition(const LikenessMatch* items, unsigned count, double score) {
    return BisectDescending(count, score, [items](unsigned i) { return items[i].score; });
}

// Allocates room for capacity matches; with capacity 0, or when the room
// cannot be had, the list keeps nothing. Answers the capacity in effect.
unsigned OpenExtraResults(ExtraResults* list, unsigned capacity);

// Offers a candidate: kept when the list has room or the score beats the
// lowest kept one, which then falls out.
void OfferExtraResult(ExtraResults* list, const char* path, double score);

// Frees the kept paths and the array.
void FreeExtraResults(ExtraResults* list);
