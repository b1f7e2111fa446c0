#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "folderkit/platform.h"
#include "folderkit/wildcard.h"

namespace {

// An open listing: the folder being read and the name pattern. A pattern
// without wildcards names one file, which needs no folder reading at all.
struct Listing {
    DIR* dir;
    char folder[kPathBufferSize];
    char namePattern[kPathBufferSize];
};

constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

VexFileTime ToFileTime(const struct timespec& when) {
    int64_t ticks = (static_cast<int64_t>(when.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + when.tv_nsec / 100;
    if (ticks < 0) {
        ticks = 0;
    }
    VexFileTime time;
    time.dwLowDateTime = static_cast<uint32_t>(ticks & 0xffffffffu);
    time.dwHighDateTime = static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
    return time;
}

// Fills the record from the status of path, taken relative to the folder
// open as folderFd (AT_FDCWD: as given), so that a long path needs no
// buffer; a dangling link is described by the link itself. False when the
// name vanished.
bool FillEntry(int folderFd, const char* path, const char* name, VexFindData* entry) {
    struct stat info;
    if (fstatat(folderFd, path, &info, 0) != 0 && fstatat(folderFd, path, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    memset(entry, 0, sizeof(*entry));
    if (S_ISDIR(info.st_mode)) {
        entry->dwFileAttributes = VEX_ATTRIBUTE_FOLDER;
    } else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        // A dangling link stays a file: opening it fails at once.
        entry->dwFileAttributes = 0x80;  // a plain file
    } else {
        entry->dwFileAttributes = VEX_ATTRIBUTE_DEVICE;
    }
    if (!(info.st_mode & S_IWUSR)) {
        entry->dwFileAttributes |= 0x01;  // read-only
    }
    // POSIX keeps no creation time; the status change time stands in for it.
    entry->ftCreationTime = ToFileTime(info.st_ctim);
    entry->ftLastAccessTime = ToFileTime(info.st_atim);
    entry->ftLastWriteTime = ToFileTime(info.st_mtim);
    uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    entry->nFileSizeLow = static_cast<uint32_t>(size & 0xffffffffu);
    entry->nFileSizeHigh = static_cast<uint32_t>(size >> 32);
    size_t nameLength = strlen(name);
    if (nameLength >= sizeof(entry->cFileName)) {
        return false;
    }
    memcpy(entry->cFileName, name, nameLength + 1);
    return true;
}

// Reads on until a name matches the pattern and can be described.
bool ReadNextMatch(Listing* listing, VexFindData* entry) {
    if (!listing->dir) {
        return false;
    }
    while (struct dirent* found = readdir(listing->dir)) {
        if (!MatchesWildcard(listing->namePattern, found->d_name)) {
            continue;
        }
        // Named within the open folder: an entry whose whole path is too
        // long for a path buffer is still listed, for the caller to judge.
        if (FillEntry(dirfd(listing->dir), found->d_name, found->d_name, entry)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int QUENBY_CALL VexFindFirstFile(VexFindHandle* handle, const char* pattern, VexFindData* entry) {
    if (handle) {
        *handle = nullptr;
    }
    size_t length = pattern ? strlen(pattern) : 0;
    if (!handle || !pattern || !entry || length == 0 || length >= static_cast<size_t>(kPathBufferSize)) {
        return 0;
    }
    const char* slash = strrchr(pattern, '/');
    const char* namePattern = slash ? slash + 1 : pattern;
    if (*namePattern == 0) {
        return 0;
    }
    Listing* listing = static_cast<Listing*>(calloc(1, sizeof(Listing)));
    if (!listing) {
        return 0;
    }
    if (!slash) {
        strcpy(listing->folder, ".");
    } else if (slash == pattern) {
        strcpy(listing->folder, "/");
    } else {
        memcpy(listing->folder, pattern, static_cast<size_t>(slash - pattern));
        listing->folder[slash - pattern] = 0;
    }
    strcpy(listing->namePattern, namePattern);

    bool found = false;
    if (!HasWildcard(namePattern)) {
        // One name: the file system's own rule decides, case and all.
        found = FillEntry(AT_FDCWD, pattern, namePattern, entry);
    } else {
        listing->dir = opendir(listing->folder);
        found = ReadNextMatch(listing, entry);
    }
    if (!found) {
        if (listing->dir) {
            closedir(listing->dir);
        }
        free(listing);
        return 0;
    }
    *handle = listing;
    return 1;
}

int QUENBY_CALL VexFindNextFile(VexFindHandle handle, VexFindData* entry) {
    if (!handle || !entry) {
        return 0;
    }
    return ReadNextMatch(static_cast<Listing*>(handle), entry) ? 1 : 0;
}

int QUENBY_CALL VexFindClose(VexFindHandle handle) {
    if (!handle) {
        return 0;
    }
    Listing* listing = static_cast<Listing*>(handle);
    if (listing->dir) {
        closedir(listing->dir);
    }
    free(listing);
    return 1;
}

int QUENBY_CALL VexFindGetTimeWrite(const VexFindData* entry) {
    if (!entry) {
        return 0;
    }
    uint64_t ticks =
        (static_cast<uint64_t>(entry->ftLastWriteTime.dwHighDateTime) << 32) | entry->ftLastWriteTime.dwLowDateTime;
    if (ticks == 0) {
        return -1;
    }
    int64_t seconds = static_cast<int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
    if (seconds < 0 || seconds > 0x7fffffffLL) {
        return -1;
    }
    time_t when = static_cast<time_t>(seconds);
    struct tm local;
    if (!localtime_r(&when, &local) || local.tm_year + 1900 < 1970 || local.tm_year + 1900 > 2038) {
        return -1;
    }
    return static_cast<int>(seconds);
}

int IsFixedDriveRoot(const char* path) {
    return strcmp(path, "/") == 0 ? 1 : 0;
}

void FoldDriveLetter(char*) {}
