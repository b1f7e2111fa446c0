/*
 * Runs the exported functions against a real log in the Windows folder. The log's path belongs to
 * the process and not to a test, so the test of the unnamed state has to run before any other test
 * in the same process names a log. The other tests call diaristInit themselves.
 */
#include "diarist/diarist.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

// Each test names its own log in the Windows folder and removes it at the end.
class DiaristTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs that overlap in time from sharing a file.
        name = "quenby-diarist-" + std::to_string(GetCurrentProcessId());
        char folder[MAX_PATH];
        GetWindowsDirectoryA(folder, MAX_PATH);
        logPath = JoinPath(folder, name + ".log");
        DeleteFileA(logPath.c_str());
    }
    void TearDown() override {
        // A test may leave the log read-only, and DeleteFileA would then refuse it.
        SetFileAttributesA(logPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(logPath.c_str());
    }
    std::string name;
    std::string logPath;
};

TEST_F(DiaristTest, NothingIsWrittenBeforeTheLogIsNamed) {
    EXPECT_EQ(0, diaristWrite("early"));
    EXPECT_EQ(0, diaristDelete());
    EXPECT_FALSE(FileExists(logPath));
}

TEST_F(DiaristTest, AppendsLines) {
    // The 5 stands for the backslash and ".log" around the name.
    EXPECT_EQ(static_cast<int>(name.size()) + 5, diaristInit(name.c_str()));
    EXPECT_EQ(1, diaristWrite("first line"));
    EXPECT_EQ(1, diaristWrite(""));
    EXPECT_EQ(1, diaristWrite("third"));
    // The log is opened in text mode, so each "\n" reaches the file as "\r\n"; the empty text
    // gives the blank line.
    EXPECT_EQ("first line\r\n\r\nthird\r\n", ReadFileBytes(logPath));
}

TEST_F(DiaristTest, DeletesEvenAReadOnlyLog) {
    diaristInit(name.c_str());
    // Naming the log does not create the file, so there is nothing to delete yet.
    EXPECT_EQ(-1, diaristDelete());
    ASSERT_EQ(1, diaristWrite("x"));
    ASSERT_TRUE(SetFileAttributesA(logPath.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(0, diaristDelete());
    EXPECT_FALSE(FileExists(logPath));
    EXPECT_EQ(-1, diaristDelete());
}

TEST_F(DiaristTest, RefusesANameThatDoesNotFit) {
    diaristInit(name.c_str());
    // 1100 characters exceed the path buffer of 1024 bytes whatever the folder is.
    EXPECT_EQ(0, diaristInit(std::string(1100, 'n').c_str()));
    // The first name was valid, so the 0 here shows that the refused one cleared it.
    EXPECT_EQ(0, diaristWrite("lost"));
}

TEST_F(DiaristTest, WritesTheScreenColourDepth) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    diaristInit(name.c_str());
    EXPECT_EQ(1, diaristSysInfoWrite());
    EXPECT_EQ("BitsPerPixel : " + std::to_string(bits) + "\r\n", ReadFileBytes(logPath));
}

}  // namespace
