/*
 * Answers the data area's questions about folders and files with stat, statfs and plain descriptor
 * calls, and does its moves, copies and removals. Failures come back as false, without the reason.
 * The functions share no state, so each answer holds only for the moment of the call. A move tries
 * a rename first and falls back on the copy, which in turn cleans up after itself when it fails.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "outside/bitmill/data_area_platform.h"

namespace bitmill {

bool UserDataRoot(char* out, size_t size) {
    const char* cache = getenv("XDG_CACHE_HOME");
    int written;
    // A relative XDG_CACHE_HOME is ignored and HOME used instead, so the root does not depend on
    // the current directory.
    if (cache && cache[0] == '/') {
        written = snprintf(out, size, "%s", cache);
    } else {
        const char* home = getenv("HOME");
        if (!home || !*home)
            return false;
        written = snprintf(out, size, "%s/.cache", home);
    }
    // snprintf returns the length it wanted to write, so a value of size or more means the path
    // was cut.
    if (written <= 0 || size_t(written) >= size)
        return false;
    // Trailing slashes go, but a lone "/" stays: "/x//" becomes "/x".
    while (written > 1 && out[written - 1] == '/')
        out[--written] = 0;
    return true;
}

bool PathExists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

bool IsFolder(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderIsWritable(const char* folder) {
    struct stat st;
    struct statvfs vfs;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (statvfs(folder, &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return false;
    // The permission bits count even for a superuser, who may write anywhere:
    // a folder nobody may write in is treated as read-only.
    return (st.st_mode & 0222) != 0 && access(folder, W_OK) == 0;
}

bool FolderIsOnLocalFixedDrive(const char* folder) {
    struct statfs fs;
    if (statfs(folder, &fs) != 0)
        return false;
    // The unsigned cast lets magic numbers with the top bit set match where f_type is a signed
    // 32-bit value.
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969:      // NFS
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x517B:      // SMB
        case 0x9660:      // ISO 9660
        case 0x15013346:  // UDF
            return false;
        // Any file system not listed counts as local.
        default:
            return true;
    }
}

// The time is in nanoseconds: 3 s and 5 ns give 3000000005.
bool FileWriteTime(const char* path, int64_t* time) {
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    *time = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool MakeFolder(const char* folder) {
    // mkdir also fails when the folder is already there, which counts as success here.
    return mkdir(folder, 0777) == 0 || IsFolder(folder);
}

bool RemoveEmptyFolder(const char* folder) {
    return rmdir(folder) == 0;
}

bool CopyFileReplacing(const char* from, const char* to) {
    int in = open(from, O_RDONLY);
    if (in < 0)
        return false;
    int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) {
        close(in);
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t got = read(in, buffer, sizeof(buffer));
        if (got == 0)
            break;
        // A short write counts as a failure, as on a full disk.
        if (got < 0 || write(out, buffer, size_t(got)) != got) {
            ok = false;
            break;
        }
    }
    close(in);
    // Some write errors show up only at close, so its result decides too.
    if (close(out) != 0)
        ok = false;
    // A partial copy must not stay behind, where it would pass for a complete file.
    if (!ok)
        unlink(to);
    return ok;
}

bool MoveFileReplacing(const char* from, const char* to) {
    if (rename(from, to) == 0)
        return true;
    // Only a move between file systems is worth a copy; other rename errors are final.
    if (errno != EXDEV)
        return false;
    // The source is removed only after the whole copy succeeded.
    return CopyFileReplacing(from, to) && unlink(from) == 0;
}

bool RemoveFile(const char* path) {
    return unlink(path) == 0;
}

bool MakeFileReplaceable(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    if (st.st_mode & S_IWUSR)
        return true;
    return chmod(path, st.st_mode | S_IWUSR) == 0;
}

bool MarkFileHidden(const char*) {
    // Hidden files are a matter of the name here; the cache keeps its name.
    return true;
}

bool PathPrefixEquals(const char* a, const char* b, size_t count) {
    return strncmp(a, b, count) == 0;
}

}  // namespace bitmill
