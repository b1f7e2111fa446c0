#include "quenby/lists/same_file.h"

// No drive letters here: no path lies on a CD-ROM drive by its name.
unsigned SystemDriveType(const char*) {
    return 0;
}
