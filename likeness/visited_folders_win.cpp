/*
 * Turns the check off: one shared static object is the handle, so nothing needs freeing.
 */
#include "likeness/visited_folders.h"

struct VisitedFolders {
    int unused;
};

VisitedFolders* OpenVisitedFolders() {
    static VisitedFolders none;
    return &none;
}

void FreeVisitedFolders(VisitedFolders*) {}

int EnterFolderOnce(VisitedFolders*, const char*) {
    return 1;
}
