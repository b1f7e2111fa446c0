#include "cli/file_facts.h"

#include <windows.h>

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t kIntervalsBefore1970 = 116444736000000000LL;

uint64_t Join(DWORD high, DWORD low) {
    return static_cast<uint64_t>(high) << 32 | low;
}

}  // namespace

bool ReadFileFacts(const std::string& path, FileFacts* facts) {
    *facts = FileFacts();
    // Opened for no access at all: only its facts are read, and a file that
    // another program has open is still seen.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    bool read = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!read || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    facts->there = true;
    facts->bytes = Join(information.nFileSizeHigh, information.nFileSizeLow);
    int64_t intervals = static_cast<int64_t>(
        Join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime));
    facts->writeTime = (intervals - kIntervalsBefore1970) * 100;
    facts->volume = information.dwVolumeSerialNumber;
    facts->index = Join(information.nFileIndexHigh, information.nFileIndexLow);
    return true;
}
