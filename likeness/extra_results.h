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

// The position at which a score joins a list sorted highest first: a score
// equal to a kept one goes before the one the bisection meets.
unsigned FindDescendingPosition(const LikenessMatch* items, unsigned count, double score);

// Allocates room for capacity matches; with capacity 0, or when the room
// cannot be had, the list keeps nothing. Answers the capacity in effect.
unsigned OpenExtraResults(ExtraResults* list, unsigned capacity);

// Offers a candidate: kept when the list has room or the score beats the
// lowest kept one, which then falls out.
void OfferExtraResult(ExtraResults* list, const char* path, double score);

// Frees the kept paths and the array.
void FreeExtraResults(ExtraResults* list);
