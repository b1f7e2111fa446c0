/*
 * Checks how the command line is split into the program's folder, a launch argument, a source
 * picture, the folder to search and the interface language, and how the result is then kept for
 * the whole process. Parsing fills a StartupValues that the caller owns; the global getters see it
 * only after SetStartupValues.
 */
#include "quenby/shell/startup_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandLineCase {
    const char* name;
    int argc;
    // Unused places are null; argc tells how many count.
    const char* argv[5];
    const char* programFolder;
    const char* launchArgument;
    const char* sourcePath;
    const char* searchFolder;
    int japanese;
};

const CommandLineCase kCommandLineCases[] = {
    {"japanese with TRUE",
     4,
     {"C:\\App\\quenby.exe", "x", "C:\\pics\\a.jpg", "TRUE"},
     "C:\\App\\",
     "x",
     "C:\\pics\\a.jpg",
     "C:\\pics",
     1},
    {"english with yes",
     4,
     {"C:\\App\\quenby.exe", "x", "C:\\pics\\a.jpg", "yes"},
     "C:\\App\\",
     "x",
     "C:\\pics\\a.jpg",
     "C:\\pics",
     0},
    {"true in any case", 4, {"q.exe", "", "a.jpg", "tRuE"}, "", "", "a.jpg", "a.jpg", 1},
    {"launch argument only", 2, {"C:\\App\\quenby.exe", "launch"}, "C:\\App\\", "launch", "", "", 0},
    {"no arguments at all", 1, {"C:\\App\\quenby.exe"}, "C:\\App\\", "", "", "", 0},
    {"source without a backslash", 3, {"C:\\App\\quenby.exe", "x", "a.jpg"}, "C:\\App\\", "x", "a.jpg", "a.jpg", 0},
    {"further arguments are ignored",
     5,
     {"C:\\q.exe", "x", "C:\\a\\b.png", "True", "more"},
     "C:\\",
     "x",
     "C:\\a\\b.png",
     "C:\\a",
     1},
    {"a file in a drive root", 3, {"C:\\q.exe", "x", "C:\\b.png"}, "C:\\", "x", "C:\\b.png", "C:", 0},
};

// The program folder keeps its final backslash, but the search folder loses it: "C:\b.png" gives
// "C:". A source without a backslash becomes the search folder unchanged. Only "true", in any
// case, selects Japanese; "yes" does not.
TEST(ParseCommandLine, TakesTheArgumentsApart) {
    for (const CommandLineCase& c : kCommandLineCases) {
        StartupValues values;
        ParseCommandLine(c.argc, c.argv, &values);
        EXPECT_STREQ(c.programFolder, values.programFolder) << c.name;
        EXPECT_STREQ(c.launchArgument, values.launchArgument) << c.name;
        EXPECT_STREQ(c.sourcePath, values.sourcePath) << c.name;
        EXPECT_STREQ(c.searchFolder, values.searchFolder) << c.name;
        EXPECT_EQ(c.japanese, values.japanese) << c.name;
    }
}

// The field size includes the terminator, so size - 1 characters fit and size characters do not.
// An argument that is too long is dropped whole, not cut, and the ones after it keep their
// meaning: "True" still counts.
TEST(ParseCommandLine, AnArgumentLongerThanItsFieldCountsAsAbsent) {
    std::string longLaunch(kLaunchArgumentSize, 'L');
    std::string fittingLaunch(kLaunchArgumentSize - 1, 'L');
    std::string longPath = "C:\\" + std::string(kStartPathSize, 'p');
    const char* argv[] = {"C:\\q.exe", longLaunch.c_str(), longPath.c_str(), "True"};
    StartupValues values;
    ParseCommandLine(4, argv, &values);
    EXPECT_STREQ("", values.launchArgument);
    EXPECT_STREQ("", values.sourcePath);
    EXPECT_STREQ("", values.searchFolder);
    EXPECT_EQ(1, values.japanese);

    const char* fitting[] = {"C:\\q.exe", fittingLaunch.c_str()};
    ParseCommandLine(2, fitting, &values);
    EXPECT_EQ(fittingLaunch, values.launchArgument);
}

TEST(StartupValues, TheProcessKeepsWhatStartUpSet) {
    const char* argv[] = {"C:\\App\\quenby.exe", "opaque launch", "C:\\p\\s.jpg", "true"};
    StartupValues values;
    ParseCommandLine(4, argv, &values);
    SetStartupValues(values);
    EXPECT_EQ(1, IsJapaneseInterface());
    EXPECT_STREQ("opaque launch", LaunchArgument());
    EXPECT_STREQ("C:\\App\\", ProgramFolder());
    EXPECT_STREQ("C:\\p", GetStartupValues().searchFolder);
    // The stored values outlive this test, so they are zeroed for the tests that follow.
    StartupValues cleared = {};
    SetStartupValues(cleared);
    EXPECT_EQ(0, IsJapaneseInterface());
}

}  // namespace
