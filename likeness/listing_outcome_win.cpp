/*
 * Reads the thread's last error, so call it straight after the failed listing.
 */
#include <windows.h>

#include "likeness/listing_outcome.h"

bool ListingFoundNothing() {
    return GetLastError() == ERROR_FILE_NOT_FOUND;
}
