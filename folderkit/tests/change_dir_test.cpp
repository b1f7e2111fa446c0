/*
 * Runs the current-folder calls against real temporary folders. The current folder is shared by
 * the whole process, so tests that may move it record it first and then compare or restore it.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "testsupport/test_support.h"

namespace {

// Empty on failure and also when the answer is a needed size, because the buffer then holds no
// usable path.
std::string CurrentDirectory() {
    char buffer[1024];
    int length = VexGetCurrentDirectory(sizeof(buffer), buffer);
    return length > 0 && length < static_cast<int>(sizeof(buffer)) ? std::string(buffer) : std::string();
}

TEST(VexGetCurrentDirectory, AnswersTheSizeNeededWhenTooSmall) {
    std::string current = CurrentDirectory();
    ASSERT_FALSE(current.empty());
    char tiny[2];
    // The answer counts the terminator: for a current folder "/tmp" it is 5.
    EXPECT_EQ(static_cast<int>(current.size()) + 1, VexGetCurrentDirectory(sizeof(tiny), tiny));
}

TEST(VexAlreadyDirectory, AcceptsOnlyEnterableFolders) {
    TempDir dir;
    std::string sub = dir.MakeDir("sub");
    // An existing file must be refused like a missing name, so existence alone is not enough.
    ASSERT_TRUE(WriteFileBytes(dir.Child("file.txt"), "x"));
    std::string before = CurrentDirectory();
    EXPECT_EQ(1, VexAlreadyDirectory(sub.c_str()));
    EXPECT_EQ(0, VexAlreadyDirectory(dir.Child("file.txt").c_str()));
    EXPECT_EQ(0, VexAlreadyDirectory(dir.Child("missing").c_str()));
    EXPECT_EQ(0, VexAlreadyDirectory(nullptr));
    // One accepted and three refused paths have been tried by now; none may leave the process
    // elsewhere.
    EXPECT_EQ(before, CurrentDirectory());
}

TEST(VexChangeDiskAndDir, WritesBackTheNormalisedFolder) {
    TempDir dir;
    std::string x = dir.MakeDir("X");
    std::string y = dir.MakeDir("Y");
    std::string before = CurrentDirectory();

    char path[1024];
    // On POSIX this gives ".../X/../Y/": the ".." removes X and the trailing separator goes, which
    // leaves ".../Y".
    std::string given = x + kPathSeparator + ".." + kPathSeparator + "Y" + kPathSeparator;
    strcpy(path, given.c_str());
    ASSERT_EQ(1, VexChangeDiskAndDir(path));
    std::string expected = y;
#ifdef _WIN32
    // The drive letter comes back in lower case.
    expected[0] = static_cast<char>(tolower(expected[0]));
    EXPECT_TRUE(islower(static_cast<unsigned char>(path[0])));
#endif
    EXPECT_EQ(expected, path);
    EXPECT_EQ(before, CurrentDirectory());
}

TEST(VexChangeDiskAndDir, LeavesAMissingFolderAlone) {
    TempDir dir;
    char path[1024];
    std::string missing = dir.Child("missing");
    strcpy(path, missing.c_str());
    EXPECT_EQ(0, VexChangeDiskAndDir(path));
#ifdef _WIN32
    missing[0] = static_cast<char>(tolower(missing[0]));
#endif
    // After a refusal the buffer must still hold the given path, not a normalised one.
    EXPECT_EQ(missing, path);
    EXPECT_EQ(0, VexChangeDiskAndDir(nullptr));
}

TEST(VexChangeDiskAndDir, TakesALeadingDotFromTheCurrentFolder) {
    TempDir dir;
    std::string sub = dir.MakeDir("sub");
    std::string before = CurrentDirectory();
    ASSERT_EQ(1, VexSetCurrentDirectory(dir.path().c_str()));
    // Read back instead of using dir.path(), since the system may spell the folder differently,
    // for example with symbolic links resolved.
    std::string current = CurrentDirectory();
    char path[1024];
    std::string given = std::string(".") + kPathSeparator + "sub";
    strcpy(path, given.c_str());
    int result = VexChangeDiskAndDir(path);
    // Restored before the assertion, because a failing ASSERT leaves the test at once and the
    // process would stay in the temporary folder.
    VexSetCurrentDirectory(before.c_str());
    ASSERT_EQ(1, result);
    std::string expected = current + kPathSeparator + "sub";
#ifdef _WIN32
    // The path began with ".", so folding its first character did not touch the drive letter that
    // came from the current folder. Both sides are lowered before comparing.
    expected[0] = static_cast<char>(tolower(expected[0]));
    path[0] = static_cast<char>(tolower(path[0]));
#endif
    EXPECT_EQ(expected, path);
}

}  // namespace
