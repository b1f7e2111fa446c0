/*
 * Finds out what a path is by opening a listing for it, copying mode, write time and size from the
 * first entry and closing the listing at once.
 */
#include <string.h>

#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "folderkit/platform.h"

int QUENBY_CALL VexGetFileStatus(const char* path, VexFileStatus* status) {
    if (status) {
        memset(status, 0, sizeof(*status));
    }
    if (!path || !status || strlen(path) >= static_cast<size_t>(kPathBufferSize)) {
        return 0;
    }
    VexFindHandle handle = nullptr;
    VexFindData entry;
    if (VexFindFirstFile(&handle, path, &entry)) {
        VexFindClose(handle);
        status->mode = VexFindGetMode(&entry);
        status->writeTime = VexFindGetTimeWrite(&entry);
        status->size = static_cast<int32_t>(VexFindGetFileSizeLow(&entry));
        return 1;
    }
    // Reached only when the listing found nothing, as for "/" on POSIX, whose last component is
    // empty. Time and size keep their zeros.
    if (IsFixedDriveRoot(path)) {
        status->mode = 2;
        return 1;
    }
    return 0;
}
