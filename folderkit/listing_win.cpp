/*
 * Leaves the listing to the system's find calls: the system's handle is itself the listing handle,
 * so nothing is allocated here, and each successful open needs one VexFindClose. The write time
 * conversion and the drive helpers used by the shared code are here too.
 */
#include <string.h>
#include <time.h>
#include <windows.h>

#include "common/ascii_case.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "folderkit/platform.h"

int QUENBY_CALL VexFindFirstFile(VexFindHandle* handle, const char* pattern, VexFindData* entry) {
    if (handle) {
        *handle = nullptr;
    }
    if (!handle || !pattern || !entry || strlen(pattern) >= static_cast<size_t>(kPathBufferSize)) {
        return 0;
    }
    HANDLE found = FindFirstFileA(pattern, entry);
    // INVALID_HANDLE_VALUE is not null, so it is not passed on; *handle stays null, which is what
    // the other calls test for.
    if (found == INVALID_HANDLE_VALUE) {
        return 0;
    }
    *handle = found;
    return 1;
}

int QUENBY_CALL VexFindNextFile(VexFindHandle handle, VexFindData* entry) {
    if (!handle || !entry) {
        return 0;
    }
    return FindNextFileA(handle, entry) ? 1 : 0;
}

int QUENBY_CALL VexFindClose(VexFindHandle handle) {
    if (!handle) {
        return 0;
    }
    return FindClose(handle) ? 1 : 0;
}

// The file time goes through local time and back through the runtime's
// mktime, so the stamp equals what the runtime's stat call reports.
int QUENBY_CALL VexFindGetTimeWrite(const VexFindData* entry) {
    if (!entry) {
        return 0;
    }
    const FILETIME& utc = entry->ftLastWriteTime;
    if (utc.dwLowDateTime == 0 && utc.dwHighDateTime == 0) {
        return -1;
    }
    FILETIME local;
    SYSTEMTIME fields;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields)) {
        return -1;
    }
    // This bounds the local year only. Dates in 2038 after January 19 pass here and are stopped by
    // the stamp check below.
    if (fields.wYear < 1970 || fields.wYear > 2038) {
        return -1;
    }
    struct tm calendar = {};
    // struct tm counts years from 1900 and months from 0, so September 2020 is stored as 120 and
    // 8.
    calendar.tm_year = fields.wYear - 1900;
    calendar.tm_mon = fields.wMonth - 1;
    calendar.tm_mday = fields.wDay;
    calendar.tm_hour = fields.wHour;
    calendar.tm_min = fields.wMinute;
    calendar.tm_sec = fields.wSecond;
    // -1 lets mktime work out whether daylight saving applies on that date.
    calendar.tm_isdst = -1;
    long long stamp = static_cast<long long>(mktime(&calendar));
    if (stamp < 0 || stamp > 0x7fffffffLL) {
        return -1;
    }
    return static_cast<int>(stamp);
}

int IsFixedDriveRoot(const char* path) {
    size_t length = strlen(path);
    // The length is tested first, so path[1] and path[2] are read only where they exist. "c:" and
    // "c:\" pass, "c:/" and "c:\temp" do not.
    bool bareDrive = (length == 2 || (length == 3 && path[2] == '\\')) && path[1] == ':';
    if (!bareDrive) {
        return 0;
    }
    char root[4] = {path[0], ':', '\\', 0};
    return GetDriveTypeA(root) == DRIVE_FIXED ? 1 : 0;
}

void FoldDriveLetter(char* path) {
    path[0] = FoldAscii(path[0]);
}
