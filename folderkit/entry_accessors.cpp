/*
 * Gives access to single fields of a find record. The name and time accessors return pointers into
 * the caller's record, so these last only as long as it does and show new values once another
 * entry is read into it.
 */
#include "folderkit/folderkit.h"

char* QUENBY_CALL VexFindGetFname(VexFindData* entry) {
    return entry ? entry->cFileName : nullptr;
}

int QUENBY_CALL VexFindGetMode(const VexFindData* entry) {
    if (!entry) {
        return 0;
    }
    return (entry->dwFileAttributes & VEX_ATTRIBUTE_FOLDER) ? 2 : 1;
}

int QUENBY_CALL VexFindChkAttribute(const VexFindData* entry, int options) {
    if (!entry) {
        return 0;
    }
    // No other bit of options is looked at; without this one, files and folders both pass.
    if (options & VEX_CHECK_FOLDERS) {
        return (entry->dwFileAttributes & VEX_ATTRIBUTE_FOLDER) ? 1 : 0;
    }
    return 1;
}

// The full size is high * 4294967296 + low: a file of 5368709120 bytes has high 1 and low
// 1073741824.
uint32_t QUENBY_CALL VexFindGetFileSizeLow(const VexFindData* entry) {
    return entry ? entry->nFileSizeLow : 0;
}

uint32_t QUENBY_CALL VexFindGetFileSizeHigh(const VexFindData* entry) {
    return entry ? entry->nFileSizeHigh : 0;
}

VexFileTime* QUENBY_CALL VexFindGetCreateTimePtr(VexFindData* entry) {
    return entry ? &entry->ftCreationTime : nullptr;
}

VexFileTime* QUENBY_CALL VexFindGetLastWriteTimePtr(VexFindData* entry) {
    return entry ? &entry->ftLastWriteTime : nullptr;
}

int QUENBY_CALL VexFindFirstFileEx(VexFindHandle* handle, const char* pattern, VexFindData* entry) {
    return VexFindFirstFile(handle, pattern, entry);
}
