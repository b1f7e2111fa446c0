#include "quenby/shell/settings_location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The callback receives nothing but the folder, so its answer and its record live in globals that
// each test sets before the call.
std::vector<std::string> gEnsured;
int gEnsureAnswer = 1;

int RecordEnsure(const char* folder) {
    gEnsured.push_back(folder);
    return gEnsureAnswer;
}

struct LocationCase {
    const char* appData;
    const char* windowsFolder;
    int ensureAnswer;
    const char* expected;
    const char* ensured;  // the folder made sure of, or null
};

const LocationCase kLocationCases[] = {
    {"C:\\Data\\", "C:\\WINDOWS", 1, "C:\\Data\\Tamberlyworks\\Quenby.ini", "C:\\Data\\Tamberlyworks"},
    {"C:\\Data", "C:\\WINDOWS", 1, "C:\\Data\\Tamberlyworks\\Quenby.ini", "C:\\Data\\Tamberlyworks"},
    {"C:\\Data\\", "C:\\WINDOWS\\", 0, "C:\\WINDOWS\\Quenby.ini", "C:\\Data\\Tamberlyworks"},
    {"", "C:\\WINDOWS", 1, "C:\\WINDOWS\\Quenby.ini", nullptr},
    {"\\", "C:\\WINDOWS\\", 1, "C:\\WINDOWS\\Quenby.ini", nullptr},
    {"", "", 1, "", nullptr},
};

TEST(ComposeSettingsPath, PrefersTheMakersFolderInApplicationData) {
    for (const LocationCase& c : kLocationCases) {
        gEnsured.clear();
        gEnsureAnswer = c.ensureAnswer;
        char path[kSettingsPathSize];
        int found = ComposeSettingsPath(c.appData, c.windowsFolder, RecordEnsure, path, sizeof path);
        EXPECT_STREQ(c.expected, path) << c.appData;
        // The result is 0 only for the row without any folder, where the path must be an empty
        // string.
        EXPECT_EQ(c.expected[0] ? 1 : 0, found) << c.appData;
        if (c.ensured) {
            ASSERT_EQ(1u, gEnsured.size()) << c.appData;
            EXPECT_EQ(c.ensured, gEnsured[0]);
        } else {
            EXPECT_TRUE(gEnsured.empty()) << c.appData;
        }
    }
}

TEST(ComposeSettingsPath, AFolderTooLongForItsBufferIsNotUsed) {
    gEnsured.clear();
    gEnsureAnswer = 1;
    std::string longFolder = "C:\\" + std::string(kSettingsFolderSize, 'd');
    char path[kSettingsPathSize];
    EXPECT_EQ(1, ComposeSettingsPath(longFolder.c_str(), "C:\\W", RecordEnsure, path, sizeof path));
    EXPECT_STREQ("C:\\W\\Quenby.ini", path);
    EXPECT_TRUE(gEnsured.empty());
    // "C:\W\Quenby.ini" needs 16 bytes with its terminator, so 8 cannot hold even the fallback.
    // The result is then empty, not a cut path.
    char small[8];
    EXPECT_EQ(0, ComposeSettingsPath("C:\\Data", "C:\\W", RecordEnsure, small, sizeof small));
    EXPECT_STREQ("", small);
}

}  // namespace
