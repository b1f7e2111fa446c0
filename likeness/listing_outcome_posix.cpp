/*
 * Answers false every time, so a listing without entries counts as unreadable.
 */
#include "likeness/listing_outcome.h"

bool ListingFoundNothing() {
    return false;
}
