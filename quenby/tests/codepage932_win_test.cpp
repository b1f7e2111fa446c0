#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include "common/char_index.h"
#include "quenby/shell/settings_location.h"
#include "quenby/shell/startup_values.h"

namespace {

// The build's code page 932 run sets QUENBY_EXPECT_CP932: there the
// locale must have given code page 932.
#define REQUIRE_CODE_PAGE_932()                                                  \
    do {                                                                         \
        if (GetACP() != 932) {                                                   \
            if (getenv("QUENBY_EXPECT_CP932")) {                                 \
                FAIL() << "the Japanese locale gave code page " << GetACP();     \
            }                                                                    \
            GTEST_SKIP() << "needs the system code page 932, have " << GetACP(); \
        }                                                                        \
    } while (0)

int EnsureAnyFolder(const char*) {
    return 1;
}

// Run under a Japanese locale, where the system code page is 932 (the
// program's manifest would make it UTF-8, so this program has none);
// skipped where the code page is another.
TEST(ParseCommandLineCodePage932, CutsAtTheRealBackslashNotATrailByte) {
    REQUIRE_CODE_PAGE_932();
    // "C:\pics\表.jpg": 表 is 0x95 0x5C in Shift-JIS, its trail byte a
    // backslash; "C:\ソ\a.jpg": ソ is 0x83 0x5C.
    const char* argv[] = {"C:\\\x95\x5C\\quenby.exe", "x", "C:\\\x83\x5C\\a\x95\x5C.jpg", "True"};
    StartupValues values;
    ParseCommandLine(4, argv, &values);
    EXPECT_STREQ("C:\\\x95\x5C\\", values.programFolder);
    EXPECT_STREQ("C:\\\x83\x5C", values.searchFolder);

    const char* noFolder[] = {"q.exe", "x", "\x95\x5C.jpg"};
    ParseCommandLine(3, noFolder, &values);
    EXPECT_STREQ("\x95\x5C.jpg", values.searchFolder);
}

TEST(SettingsCodePage932, ATrailByteBackslashIsNoTrailingBackslash) {
    REQUIRE_CODE_PAGE_932();
    EXPECT_EQ(1, IsDoubleBytePair("\x95\x5C", 0, 2));
    EXPECT_EQ(0, IsDoubleBytePair("\x95\x5C", 0, 1));
    EXPECT_EQ(0, IsDoubleBytePair("a\\", 0, 2));
    char path[kSettingsPathSize];
    ASSERT_EQ(1, ComposeSettingsPath("C:\\\x95\x5C", "C:\\W", EnsureAnyFolder, path, sizeof path));
    EXPECT_STREQ("C:\\\x95\x5C\\Tamberlyworks\\Quenby.ini", path);
    ASSERT_EQ(1, ComposeSettingsPath("C:\\\x95\x5C\\", "C:\\W", EnsureAnyFolder, path, sizeof path));
    EXPECT_STREQ("C:\\\x95\x5C\\Tamberlyworks\\Quenby.ini", path);
}

}  // namespace
