#include <string.h>
#include <sys/stat.h>

#include "likeness/visited_folders.h"
#include "outside/bitmill/bitmill.h"

namespace {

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
    if (!visited || stat(folder, &info) != 0) {
        return 1;
    }
    for (int i = 0; i < visited->count; ++i) {
        if (visited->identities[i].device == info.st_dev && visited->identities[i].inode == info.st_ino) {
            return 0;
        }
    }
    if (visited->count == visited->capacity) {
        int capacity = visited->capacity ? visited->capacity * 2 : 16;
        FolderIdentity* grown = static_cast<FolderIdentity*>(RasMalloc(sizeof(FolderIdentity) * capacity));
        if (!grown) {
            return 1;
        }
        if (visited->count) {
            memcpy(grown, visited->identities, sizeof(FolderIdentity) * visited->count);
        }
        RasFree(visited->identities);
        visited->identities = grown;
        visited->capacity = capacity;
    }
    visited->identities[visited->count++] = FolderIdentity{info.st_dev, info.st_ino};
    return 1;
}
