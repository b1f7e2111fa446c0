#pragma once

// folderkit: file status, folder listing, current folder and path
// normalisation.

#include <stdint.h>

#include "common/callconv.h"

#ifdef _WIN32
#include <windows.h>
#ifdef FOLDERKIT_BUILD
#define FOLDERKIT_API __declspec(dllexport)
#else
#define FOLDERKIT_API __declspec(dllimport)
#endif
#else
#define FOLDERKIT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef _WIN32
// The listing calls fill the system's own find record.
typedef WIN32_FIND_DATAA VexFindData;
typedef FILETIME VexFileTime;
#else
// 100-nanosecond intervals since 1601-01-01 UTC, as two 32-bit halves.
typedef struct VexFileTime {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
} VexFileTime;

// The entry record of a listing: the same fields as on Windows.
typedef struct VexFindData {
    uint32_t dwFileAttributes;
    VexFileTime ftCreationTime;
    VexFileTime ftLastAccessTime;
    VexFileTime ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    char cFileName[260];
} VexFindData;
#endif

// An open listing; close it with VexFindClose.
typedef void* VexFindHandle;

// The attribute bit that marks a folder in VexFindData.dwFileAttributes.
#define VEX_ATTRIBUTE_FOLDER 0x10
// The attribute bit of an entry that is neither a folder nor a regular file
// (a device; on POSIX also a FIFO or a socket): opening it may block and
// reading it may never end. Its mode is 1 like a file's.
#define VEX_ATTRIBUTE_DEVICE 0x40
// VexFindChkAttribute option: only folders meet it.
#define VEX_CHECK_FOLDERS 1

// What VexGetFileStatus answers about a path.
typedef struct VexFileStatus {
    int32_t mode;       // 1 file, 2 folder, 0 not found
    int32_t writeTime;  // seconds since 1970-01-01 UTC, 0 for a drive root, -1 when not convertible
    int32_t size;       // low 32 bits of the size, 0 for a drive root
} VexFileStatus;

// 1 when the path (which may hold wildcards: the first match counts) exists,
// with its status; 0 otherwise. The record is zeroed first. The root of a
// fixed drive counts as a folder; other drive roots do not.
FOLDERKIT_API int QUENBY_CALL VexGetFileStatus(const char* path, VexFileStatus* status);

// Opens a listing of the names matching the pattern's last component ('*'
// and '?', letters in either case). 1 with the first entry and an open
// handle, or 0 with nothing open.
FOLDERKIT_API int QUENBY_CALL VexFindFirstFile(VexFindHandle* handle, const char* pattern, VexFindData* entry);
FOLDERKIT_API int QUENBY_CALL VexFindFirstFileEx(VexFindHandle* handle, const char* pattern, VexFindData* entry);
// Nonzero when a further entry was filled.
FOLDERKIT_API int QUENBY_CALL VexFindNextFile(VexFindHandle handle, VexFindData* entry);
FOLDERKIT_API int QUENBY_CALL VexFindClose(VexFindHandle handle);

// Entry accessors; each accepts null and then answers 0 or null.
FOLDERKIT_API char* QUENBY_CALL VexFindGetFname(VexFindData* entry);
FOLDERKIT_API int QUENBY_CALL VexFindGetMode(const VexFindData* entry);
FOLDERKIT_API int QUENBY_CALL VexFindChkAttribute(const VexFindData* entry, int options);
FOLDERKIT_API uint32_t QUENBY_CALL VexFindGetFileSizeLow(const VexFindData* entry);
FOLDERKIT_API uint32_t QUENBY_CALL VexFindGetFileSizeHigh(const VexFindData* entry);
FOLDERKIT_API VexFileTime* QUENBY_CALL VexFindGetCreateTimePtr(VexFindData* entry);
FOLDERKIT_API VexFileTime* QUENBY_CALL VexFindGetLastWriteTimePtr(VexFindData* entry);
// The last write time in seconds since 1970-01-01 UTC; -1 when it is zero,
// outside the years 1970 to 2038 or not convertible; 0 for null.
FOLDERKIT_API int QUENBY_CALL VexFindGetTimeWrite(const VexFindData* entry);

// As the system call: characters written, or the buffer size needed.
FOLDERKIT_API int QUENBY_CALL VexGetCurrentDirectory(int length, char* buffer);
FOLDERKIT_API int QUENBY_CALL VexSetCurrentDirectory(const char* path);
// 1 when the path is an existing folder that can be made current. The
// current folder is left as it was.
FOLDERKIT_API int QUENBY_CALL VexAlreadyDirectory(const char* path);
// Normalises the path in the buffer (at least 1024 bytes): "." and ".."
// resolved, a leading "." taken from the current folder, no trailing
// separator. 1 and the normalised path written back when it names an
// existing folder, else 0. On Windows the drive letter is lowered first,
// even when the call fails.
FOLDERKIT_API int QUENBY_CALL VexChangeDiskAndDir(char* path);

#ifdef __cplusplus
}
#endif
