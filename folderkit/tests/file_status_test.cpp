/*
 * Checks VexGetFileStatus on files, folders, patterns and roots. Where zeros are expected the
 * record starts out as Garbage(), so a zero found afterwards was written by the call. SetWriteTime
 * gives a file a fixed time, which lets the stamp be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "folderkit/folderkit.h"
#include "testsupport/test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/time.h>
#endif

namespace {

bool SetWriteTime(const std::string& path, long long secondsSince1970) {
#ifdef _WIN32
    // Write access to the attributes is enough to set times, and OPEN_EXISTING makes a missing
    // file fail instead of creating it.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // File times count 100-nanosecond ticks from 1601, which is 11644473600 seconds before 1970.
    // 1600000000 becomes 132444736000000000 ticks, split into two 32-bit halves below.
    long long ticks = (secondsSince1970 + 11644473600LL) * 10000000LL;
    FILETIME time = {static_cast<DWORD>(ticks & 0xffffffff), static_cast<DWORD>(ticks >> 32)};
    bool ok = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return ok;
#else
    // utimes takes the access time first and the write time second; both get the same moment.
    struct timeval times[2] = {{static_cast<time_t>(secondsSince1970), 0}, {static_cast<time_t>(secondsSince1970), 0}};
    return utimes(path.c_str(), times) == 0;
#endif
}

// No field is 0 and 7 is not a defined mode, so a field the call left untouched stands out.
VexFileStatus Garbage() {
    return VexFileStatus{7, 7, 7};
}

TEST(VexGetFileStatus, DescribesFilesAndFolders) {
    TempDir dir;
    std::string file = dir.Child("photo.jpg");
    ASSERT_TRUE(WriteFileBytes(file, std::string(1234, 'x')));
    ASSERT_TRUE(SetWriteTime(file, 1600000000));
    // The only .png in the folder, so the pattern below has one possible match whatever the
    // listing order; its 5 bytes tell it from photo.jpg.
    ASSERT_TRUE(WriteFileBytes(dir.Child("other.png"), "12345"));

    VexFileStatus status = Garbage();
    ASSERT_EQ(1, VexGetFileStatus(file.c_str(), &status));
    EXPECT_EQ(1, status.mode);
    EXPECT_EQ(1600000000, status.writeTime);
    EXPECT_EQ(1234, status.size);

    // Refilled so that results of the previous call cannot satisfy the next checks.
    status = Garbage();
    ASSERT_EQ(1, VexGetFileStatus(dir.path().c_str(), &status));
    EXPECT_EQ(2, status.mode);

    // A pattern reports its first match.
    status = Garbage();
    ASSERT_EQ(1, VexGetFileStatus(dir.Child("*.png").c_str(), &status));
    EXPECT_EQ(5, status.size);
}

TEST(VexGetFileStatus, ZeroesTheRecordWhenNotFound) {
    TempDir dir;
    const std::string paths[] = {dir.Child("missing.jpg"), dir.Child("*.gif"), dir.Child(std::string(1100, 'y')), ""};
    for (const std::string& path : paths) {
        VexFileStatus status = Garbage();
        EXPECT_EQ(0, VexGetFileStatus(path.c_str(), &status)) << path;
        EXPECT_EQ(0, status.mode);
        EXPECT_EQ(0, status.writeTime);
        EXPECT_EQ(0, status.size);
    }
    // With a null record the call must skip the zeroing and still answer 0.
    EXPECT_EQ(0, VexGetFileStatus(nullptr, nullptr));
}

#ifdef _WIN32
TEST(VexGetFileStatus, FixedDriveRootIsAFolder) {
    const char* roots[] = {"c:\\", "C:"};
    for (const char* root : roots) {
        VexFileStatus status = Garbage();
        ASSERT_EQ(1, VexGetFileStatus(root, &status)) << root;
        EXPECT_EQ(2, status.mode);
        EXPECT_EQ(0, status.writeTime);
        EXPECT_EQ(0, status.size);
    }
    VexFileStatus status = Garbage();
    // Assumes that the machine running the test has no fixed disk at q:.
    EXPECT_EQ(0, VexGetFileStatus("q:\\", &status));
    EXPECT_EQ(0, status.mode);
}
#else
TEST(VexGetFileStatus, FileSystemRootIsAFolder) {
    VexFileStatus status = Garbage();
    // The listing refuses "/", so the answer comes from IsFixedDriveRoot; that is why the time is
    // 0 and not the folder's own.
    ASSERT_EQ(1, VexGetFileStatus("/", &status));
    EXPECT_EQ(2, status.mode);
    EXPECT_EQ(0, status.writeTime);
}

TEST(VexGetFileStatus, NamesDifferingInCaseAreDifferentFiles) {
    TempDir dir;
    // The sizes 1 and 2 show which file was found. Both can exist only on a case-sensitive file
    // system.
    ASSERT_TRUE(WriteFileBytes(dir.Child("a.jpg"), "1"));
    ASSERT_TRUE(WriteFileBytes(dir.Child("A.jpg"), "22"));
    VexFileStatus status;
    ASSERT_EQ(1, VexGetFileStatus(dir.Child("a.jpg").c_str(), &status));
    EXPECT_EQ(1, status.size);
    ASSERT_EQ(1, VexGetFileStatus(dir.Child("A.jpg").c_str(), &status));
    EXPECT_EQ(2, status.size);
    // A name without wildcards is looked up exactly as given; ignoring case is left to patterns.
    EXPECT_EQ(0, VexGetFileStatus(dir.Child("A.JPG").c_str(), &status));
}
#endif

}  // namespace
