/*
 * Tests where the cache file of a picture folder is kept, how it moves between that folder and a
 * central data area, and how emptied folders are removed. The fixture asks for the top of the area
 * before each test, and on POSIX it first redirects the area to a temporary folder through the
 * environment. RasPDgetAppDir supplies a folder's place in the area and a move option;
 * RasfileNameWithChkMove applies such an option to a pair of files, with the chosen file first.
 * RaschkDeleteDir then clears away what the move left empty.
 */
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "common/path_separator.h"
#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "testsupport/test_support.h"

namespace {

// Points the data area at a folder of the test (POSIX: XDG_CACHE_HOME; on
// Windows the data area stays under the prefix's application data folder).
class DataArea : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef _WIN32
        // The old value is copied before setenv, which may invalidate the pointer from getenv. The
        // flag keeps a variable that was unset apart from one set to empty text.
        const char* old = getenv("XDG_CACHE_HOME");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("XDG_CACHE_HOME", cacheRoot_.path().c_str(), 1);
#endif
        char top[kPathBufferSize];
        // Asked for only after the variable is set, so that it names the redirected area. A
        // failure here keeps the test body from running.
        ASSERT_EQ(RasPDgetZrsdTopDirName(top), 1);
        top_ = top;
    }
    void TearDown() override {
#ifndef _WIN32
        // Runs before the fixture's members are destroyed, so the environment no longer names the
        // temporary folder when cacheRoot_ goes.
        if (hadOld_)
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
#endif
    }

    TempDir cacheRoot_;
    TempDir pictures_;
    // Top of the data area without a trailing separator; the tests add one themselves when they
    // build or compare paths.
    std::string top_;
    std::string old_;
    bool hadOld_ = false;
};

// Makes folder the current folder for the life of the object.
class CurrentFolder {
  public:
    // saved_ is initialised before the body changes the folder, so it holds the old one. The
    // current folder belongs to the whole process, and tests therefore keep these objects in small
    // scopes.
    explicit CurrentFolder(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(saved_); }

  private:
    std::filesystem::path saved_;
};

// Lets the tests write paths with forward slashes; where the separator is already a slash the text
// is unchanged.
std::string NativePath(std::string path) {
    for (char& c : path) {
        if (c == '/')
            c = kPathSeparator;
    }
    return path;
}

std::string PlaceOf(const std::string& folder) {
    // Starts empty so that a call that writes nothing gives an empty place. The return value and
    // move option are ignored, as only the place matters to the callers.
    char dataFolder[kPathBufferSize] = "";
    int moveOption = 0;
    RasPDgetAppDir(dataFolder, folder.c_str(), &moveOption);
    return dataFolder;
}

TEST_F(DataArea, EveryWayOfTypingAFolderGivesOnePlaceInsideTheArea) {
    std::string deep = pictures_.MakeDir("a") + kPathSeparator + "b" + kPathSeparator + "c";
    std::filesystem::create_directories(deep);
    std::string ro = pictures_.MakeDir("ro");
    std::string place = PlaceOf(ro);
    // The separator is part of the comparison, so a sibling folder whose name merely begins like
    // the top would not pass.
    ASSERT_EQ(top_ + kPathSeparator, place.substr(0, top_.size() + 1));
    {
        CurrentFolder here(deep);
        // Three steps up from a/b/c reach the folder that holds ro. The second spelling adds
        // single dots and a trailing slash, which must not change the place.
        EXPECT_EQ(place, PlaceOf(NativePath("../../../ro")));
        EXPECT_EQ(place, PlaceOf(NativePath("./../.././../ro/")));
        // Climbing past the root ends at the root, still inside the area.
        std::string climb;
        // Thirty steps are meant to exceed the depth of the test folder, so the path climbs past
        // the root.
        for (int i = 0; i < 30; ++i)
            climb += "../";
        std::string high = PlaceOf(NativePath(climb + "ro"));
        EXPECT_EQ(top_ + kPathSeparator, high.substr(0, top_.size() + 1)) << high;
        EXPECT_EQ(std::string::npos, high.find("..")) << high;
    }
    // The same relative name in two folders names two folders.
    std::string fromA, fromB;
    {
        CurrentFolder here(pictures_.Child("a"));
        fromA = PlaceOf("sub");
    }
    {
        CurrentFolder here(deep);
        fromB = PlaceOf("sub");
    }
    EXPECT_NE(fromA, fromB);
    // A relative name must give the same place as the full path it stands for. This test never
    // creates sub, so the answer cannot rest on the folder being there.
    EXPECT_EQ(PlaceOf(JoinPath(pictures_.Child("a"), "sub")), fromA);
}

TEST_F(DataArea, TopLiesUnderTheUsersDataFolder) {
#ifndef _WIN32
    // Only POSIX can check the whole path, because only there does the fixture choose the root.
    EXPECT_EQ(top_, cacheRoot_.path() + "/Tamberlyworks/ZRSD");
#else
    EXPECT_NE(top_.find("\\Tamberlyworks\\ZRSD"), std::string::npos);
#endif
}

TEST_F(DataArea, AWritableLocalFolderKeepsItsOwnCache) {
    // The buffer and option start with values that cannot be right answers, so the checks below
    // show that both were written.
    char dataFolder[kPathBufferSize] = "unchanged";
    int moveOption = -1;
    // Nonzero means the folder can hold its own cache; option 1 then says a cache found in the
    // data area may be moved there.
    EXPECT_NE(RasPDgetAppDir(dataFolder, pictures_.path().c_str(), &moveOption), 0);
    // The data folder still names the folder's place in the data area, so a
    // cache kept there can be brought back.
    std::string place = dataFolder;
    EXPECT_EQ(place.compare(0, top_.size(), top_), 0);
    EXPECT_GT(place.size(), top_.size());
    EXPECT_EQ(moveOption, 1);
}

#ifndef _WIN32
TEST_F(DataArea, AReadOnlyFolderHasItsCacheInTheDataArea) {
    std::string folder = pictures_.MakeDir("cd");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    char dataFolder[kPathBufferSize];
    int moveOption = -1;
    EXPECT_EQ(RasPDgetAppDir(dataFolder, folder.c_str(), &moveOption), 0);
    // The folder's absolute path is appended as it is, its leading slash serving as separator:
    // /t/cd is kept under the top as t/cd.
    EXPECT_EQ(std::string(dataFolder), top_ + folder);
    EXPECT_EQ(moveOption, 2);  // the folder's own file can only be copied
    // Gives back write permission before the fixture is torn down. The checks above use EXPECT, so
    // this line is reached even when one of them fails.
    chmod(folder.c_str(), 0755);
}
#endif

TEST_F(DataArea, CacheMovesToTheChosenPlaceAndTheEmptyDataFolderGoes) {
    std::string folder = pictures_.path();
    char dataFolder[kPathBufferSize];
    int moveOption = 0;
    ASSERT_NE(RasPDgetAppDir(dataFolder, folder.c_str(), &moveOption), 0);
    std::string inData = std::string(dataFolder) + kPathSeparator + "ZR.ZRLK";
    std::string inFolder = JoinPath(folder, "ZR.ZRLK");
    // A cache left in the data area earlier.
    ASSERT_EQ(RasPDcreateAppDirFromFname(inData.c_str()), 1);
    ASSERT_TRUE(WriteFileBytes(inData, "cache"));
    EXPECT_EQ(RasfileNameWithChkMove(inFolder.c_str(), inData.c_str(), 1), 1);
    EXPECT_EQ(ReadFileBytes(inFolder), "cache");
    EXPECT_FALSE(FileExists(inData));
    // The move takes only the file away, so the empty folder has to be removed by a call of its
    // own.
    EXPECT_EQ(RaschkDeleteDir(dataFolder), 1);
    EXPECT_FALSE(FileExists(dataFolder));
    // Nothing to move is a success too.
    EXPECT_EQ(RasfileNameWithChkMove(inFolder.c_str(), inData.c_str(), 1), 1);
    EXPECT_EQ(ReadFileBytes(inFolder), "cache");
}

TEST_F(DataArea, CopyLeavesTheOtherFileAndANewerChosenFileStays) {
    std::string other = pictures_.Child("ZR.ZRLK");
    ASSERT_TRUE(WriteFileBytes(other, "old"));
    std::string chosen = top_ + kPathSeparator + "x" + kPathSeparator + "ZR.ZRLK";
    // Option 2 copies. Nothing here creates the folder x beforehand, so the call has to cope with
    // its absence.
    EXPECT_EQ(RasfileNameWithChkMove(chosen.c_str(), other.c_str(), 2), 1);
    EXPECT_EQ(ReadFileBytes(chosen), "old");
    EXPECT_TRUE(FileExists(other));
    // Option 0 moves nothing.
    std::string third = pictures_.Child("third");
    EXPECT_EQ(RasfileNameWithChkMove(third.c_str(), other.c_str(), 0), 1);
    EXPECT_FALSE(FileExists(third));
}

// Moves a file's write time an hour into the past.
void MakeOlder(const std::string& path) {
#ifdef _WIN32
    // An ASSERT in this helper leaves only the helper, not the test that called it.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME time;
    GetFileTime(file, nullptr, nullptr, &time);
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // File times count units of 100 nanoseconds, so an hour is 3600 * 10000000. The joined 64-bit
    // value lets the subtraction borrow from the high half.
    value.QuadPart -= 36000000000ull;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
#else
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // utimensat sets both times, so the access time is passed back unchanged and only the write
    // time moves by 3600 seconds.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec -= 3600;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
#endif
}

TEST_F(DataArea, AnOlderFileNeverReplacesANewerOne) {
    std::string chosen = pictures_.Child("ZR.ZRLK");
    std::string other = top_ + kPathSeparator + "old" + kPathSeparator + "ZR.ZRLK";
    ASSERT_EQ(RasPDcreateAppDirFromFname(other.c_str()), 1);
    ASSERT_TRUE(WriteFileBytes(other, "older"));
    // An hour's gap makes the order certain; two files written in quick succession could carry the
    // same time.
    MakeOlder(other);
    ASSERT_TRUE(WriteFileBytes(chosen, "newer"));
    EXPECT_EQ(RasfileNameWithChkMove(chosen.c_str(), other.c_str(), 1), 1);
    EXPECT_EQ(ReadFileBytes(chosen), "newer");
    EXPECT_FALSE(FileExists(other));  // the stale copy goes
    // The other way round the newer file comes in.
    ASSERT_TRUE(WriteFileBytes(other, "newest"));
    // Ages the file that won the first round, so that the one just written is clearly the newer.
    MakeOlder(chosen);
    EXPECT_EQ(RasfileNameWithChkMove(chosen.c_str(), other.c_str(), 1), 1);
    EXPECT_EQ(ReadFileBytes(chosen), "newest");
    EXPECT_FALSE(FileExists(other));
}

#ifdef _WIN32
TEST_F(DataArea, NetworkFoldersHaveTheirCacheInTheDataArea) {
    char dataFolder[kPathBufferSize];
    int moveOption = -1;
    EXPECT_EQ(RasPDgetAppDir(dataFolder, "\\\\server\\share\\pics", &moveOption), 0);
    // The two leading separators of a network path become one level named UNC, and a drive letter
    // below loses its colon, so both are valid folder names inside the area.
    EXPECT_EQ(std::string(dataFolder), top_ + "\\UNC\\server\\share\\pics");
    // A trailing separator leaves no empty level.
    RasPDgetAppDir(dataFolder, "C:\\pics\\", &moveOption);
    EXPECT_EQ(std::string(dataFolder), top_ + "\\C\\pics");
}
#endif

TEST_F(DataArea, DeleteDirNeverLeavesTheDataArea) {
    // An empty folder outside the data area stays.
    std::string outside = pictures_.MakeDir("empty");
    EXPECT_EQ(RaschkDeleteDir(outside.c_str()), 0);
    EXPECT_TRUE(FileExists(outside));
    // The top itself is refused as well, not only folders outside it.
    EXPECT_EQ(RaschkDeleteDir(top_.c_str()), 0);
    // A folder in the data area that still holds a file stays.
    std::string file = top_ + kPathSeparator + "a" + kPathSeparator + "b" + kPathSeparator + "ZR.ZRLK";
    ASSERT_EQ(RasPDcreateAppDirFromFname(file.c_str()), 1);
    ASSERT_TRUE(WriteFileBytes(file, "x"));
    std::string folderB = top_ + kPathSeparator + "a" + kPathSeparator + "b";
    EXPECT_EQ(RaschkDeleteDir(folderB.c_str()), 0);
    EXPECT_TRUE(FileExists(file));
    // Once empty it goes, with its empty parent, but the top stays.
    ASSERT_EQ(remove(file.c_str()), 0);
    // Removal climbs from b to its parent a, which is now empty too, and stops below the top.
    EXPECT_EQ(RaschkDeleteDir(folderB.c_str()), 1);
    EXPECT_FALSE(FileExists(top_ + kPathSeparator + "a"));
    EXPECT_TRUE(FileExists(top_));
}

TEST_F(DataArea, FoldersOfTheDataAreaBeginWithTheTopName) {
    char dataFolder[kPathBufferSize];
    int moveOption = 0;
    RasPDgetAppDir(dataFolder, pictures_.path().c_str(), &moveOption);
    // Compares just the length of the top name, since the folder's own part follows it.
    EXPECT_EQ(strncmp(dataFolder, top_.c_str(), top_.size()), 0);
}

TEST_F(DataArea, ReadWriteOptions) {
    std::string path = pictures_.Child("ZR.ZRLK");
    // A missing file counts as success, so callers need not check for it first.
    EXPECT_EQ(RasfileChkSetRWopt(path.c_str(), 0), 1);  // no file yet
    ASSERT_TRUE(WriteFileBytes(path, "x"));
#ifdef _WIN32
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(RasfileChkSetRWopt(path.c_str(), 0), 1);
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Option 0 clears both attributes at once; option 1 then hides the file again.
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    EXPECT_EQ(RasfileChkSetRWopt(path.c_str(), 1), 1);
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(RasfileChkSetRWopt(path.c_str(), 0), 1);
#else
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(RasfileChkSetRWopt(path.c_str(), 0), 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Option 0 must give the owner write permission back. For option 1 only the return value is
    // checked on this platform.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(RasfileChkSetRWopt(path.c_str(), 1), 1);
#endif
    // The file can be replaced afterwards.
    int handle = OpenRasFile(path.c_str(), 1);
    EXPECT_GE(handle, 0);
    CloseRasFile(handle);
}

}  // namespace
