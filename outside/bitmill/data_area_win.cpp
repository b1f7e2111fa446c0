/*
 * Answers the data area's questions about folders and files through the ANSI Win32 calls, and does
 * its moves, copies and removals. Attributes carry most of the answers: existence, folder or file,
 * and the marks that stand in the way of replacing a file. Whether a folder can be written is
 * found by trying. No state is kept between calls, and failures are reported as false without the
 * reason.
 */
#include <windows.h>

#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include "outside/bitmill/data_area_platform.h"

namespace bitmill {

bool UserDataRoot(char* out, size_t size) {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0])
        return false;
    size_t length = strlen(path);
    // Stopping at three characters keeps the backslash of a drive root: "C:\" stays, while
    // "C:\data\" loses its last one.
    while (length > 3 && path[length - 1] == '\\')
        path[--length] = 0;
    if (length >= size)
        return false;
    memcpy(out, path, length + 1);
    return true;
}

bool PathExists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path must
    // be ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderIsWritable(const char* folder) {
    if (!IsFolder(folder))
        return false;
    // Folder attributes say nothing about writing: try it with a file that
    // goes when it is closed.
    char probe[MAX_PATH + 64];
    int written = snprintf(probe, sizeof(probe), "%s\\~bitmill%lu.tmp", folder, GetCurrentProcessId());
    if (written <= 0 || size_t(written) >= sizeof(probe))
        return false;
    // CREATE_NEW refuses to open an existing file, so the probe cannot overwrite or delete one
    // that has its name.
    HANDLE file = CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // A probe name already taken counts as writable; any other error means no.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

bool FolderIsOnLocalFixedDrive(const char* folder) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(folder, sizeof(full), full, nullptr);
    // A length of the buffer size or more means the path did not fit. Network paths such as
    // "\\srv\share" have no colon in second place and are refused here.
    if (length == 0 || length >= sizeof(full) || full[1] != ':')
        return false;
    // GetDriveTypeA wants the root with its backslash: "D:\pics" is asked as "D:\".
    char root[4] = {full[0], ':', '\\', 0};
    return GetDriveTypeA(root) == DRIVE_FIXED;
}

// The two halves of the FILETIME join into one count of 100 ns units: high 1 and low 2 give
// 4294967298.
bool FileWriteTime(const char* path, int64_t* time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    *time = int64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool MakeFolder(const char* folder) {
    return CreateDirectoryA(folder, nullptr) || IsFolder(folder);
}

bool RemoveEmptyFolder(const char* folder) {
    return RemoveDirectoryA(folder) != 0;
}

bool MoveFileReplacing(const char* from, const char* to) {
    // MOVEFILE_COPY_ALLOWED lets the move cross volumes, where a rename alone would fail.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

bool CopyFileReplacing(const char* from, const char* to) {
    // FALSE allows overwriting, but CopyFileA still fails on a read-only or hidden target, so its
    // marks must be cleared first.
    return CopyFileA(from, to, FALSE) != 0;
}

bool RemoveFile(const char* path) {
    return DeleteFileA(path) != 0;
}

bool MakeFileReplaceable(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    DWORD cleared = attributes & ~DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (cleared == attributes)
        return true;
    // When nothing is left, as for a file that was only read-only, FILE_ATTRIBUTE_NORMAL stands
    // for no attributes.
    return SetFileAttributesA(path, cleared ? cleared : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool MarkFileHidden(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it goes before the hidden mark is added.
    attributes &= ~DWORD(FILE_ATTRIBUTE_NORMAL);
    return SetFileAttributesA(path, attributes | FILE_ATTRIBUTE_HIDDEN) != 0;
}

// Only a to z are folded, so "c:\pics" equals "C:\Pics", while other bytes must match exactly.
bool PathPrefixEquals(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
        // Both strings end here, so nothing after the terminator is read.
        if (!x)
            return true;
    }
    return true;
}

}  // namespace bitmill
