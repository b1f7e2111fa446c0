/*
 * Keeps a growing table of the device and inode numbers of entered folders, since these stay the
 * same whichever path or link leads to a folder.
 */
#include <string.h>
#include <sys/stat.h>

#include "likeness/visited_folders.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

namespace {

constexpr int kFirstVisitedCapacity = 16;

struct FolderIdentity {
    dev_t device;
    ino_t inode;
};

}  // namespace

struct VisitedFolders {
    FolderIdentity* identities;  // RasMalloc
    int count;
    int capacity;
};

VisitedFolders* OpenVisitedFolders() {
    VisitedFolders* visited = static_cast<VisitedFolders*>(RasMalloc(sizeof(VisitedFolders)));
    if (visited) {
        memset(visited, 0, sizeof *visited);
    }
    return visited;
}

void FreeVisitedFolders(VisitedFolders* visited) {
    if (visited) {
        RasFree(visited->identities);
        RasFree(visited);
    }
}

int EnterFolderOnce(VisitedFolders* visited, const char* folder) {
    struct stat info;
    // stat follows symbolic links, so a link gives the identity of the folder it leads to.
    if (!visited || stat(folder, &info) != 0) {
        return 1;
    }
    for (int i = 0; i < visited->count; ++i) {
        if (visited->identities[i].device == info.st_dev && visited->identities[i].inode == info.st_ino) {
            return 0;
        }
    }
    // When the table cannot grow, the folder still counts as new but goes unrecorded, so a later
    // visit is not noticed.
    if (!GrowRasterTable(&visited->identities, visited->count, &visited->capacity, kFirstVisitedCapacity)) {
        return 1;
    }
    visited->identities[visited->count++] = FolderIdentity{info.st_dev, info.st_ino};
    return 1;
}
