#include "quenby/lists/same_file.h"

// No drive letters here, so no path is taken for a CD-ROM drive.
bool WriteTimesMatch(const char*, int a, int b) {
    return a == b;
}
