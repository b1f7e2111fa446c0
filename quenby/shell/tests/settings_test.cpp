/*
 * Checks the settings through their whole life: defaults, single text lines, the key and value
 * scanners, and whole files written and read back. Lines are applied one by one on top of the
 * values already in the structure, so a reader must be given defaults first, and a line that
 * cannot be used leaves its field as it was. File tests work in a temporary folder of their own.
 * Saving goes through a second file with ".new" added to the name, which must be gone after a
 * successful save.
 */
#include "quenby/shell/settings.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "quenby/shell/settings_scan.h"
#include "testsupport/test_support.h"

namespace {

AppSettings Defaults(int japanese = 0) {
    AppSettings settings;
    // The fill pattern makes a field that ResetSettings forgets show up as a wrong value. It also
    // gives each structure the same bytes between fields, should there be some, which the memcmp
    // comparisons below rely on.
    memset(&settings, 0x5A, sizeof settings);
    ResetSettings(&settings, japanese);
    return settings;
}

TEST(ResetSettings, GivesTheDefaults) {
    AppSettings s = Defaults();
    EXPECT_EQ(0, s.mainMaximum);
    EXPECT_EQ(0, s.useJapanese);
    EXPECT_EQ(1, s.beautyZoomOut);
    EXPECT_EQ(-1, s.zrsdSaveDrive);
    EXPECT_EQ(100, s.mainX);
    EXPECT_EQ(100, s.mainY);
    EXPECT_EQ(660, s.mainW);
    EXPECT_EQ(560, s.mainH);
    EXPECT_EQ(0, s.srcMaximum);
    EXPECT_EQ(1, s.expandOpenDir);
    EXPECT_EQ(1, s.srcChooserSortOrdUp);
    EXPECT_EQ(0, s.srcChooserSortType);
    EXPECT_EQ(0, s.srcPictViewSize);
    EXPECT_EQ(100, s.srcX);
    EXPECT_EQ(100, s.srcY);
    EXPECT_EQ(500, s.srcW);
    EXPECT_EQ(400, s.srcH);
    // The Japanese interface makes Japanese the dialog's default too.
    EXPECT_EQ(1, Defaults(1).useJapanese);
}

// The pointer to member lets one table check different fields, each row naming the field its line
// should change or leave alone.
struct LineCase {
    const char* line;
    int32_t AppSettings::*field;
    int32_t expected;
};

// Each line is applied to the defaults; mainX starts at 100, mainMaximum
// at 0 (False), beautyZoomOut at 1 (True).
const LineCase kLineCases[] = {
    {"mainX=200", &AppSettings::mainX, 200},
    {"mainx = 200", &AppSettings::mainX, 200},
    {"  MAINX\t=\t200\r\n", &AppSettings::mainX, 200},
    {"mainX,200", &AppSettings::mainX, 200},
    {"mainX 200 junk", &AppSettings::mainX, 200},
    {"mainX=+200", &AppSettings::mainX, 100},
    {"mainX=12a", &AppSettings::mainX, 100},
    {"mainX=-5", &AppSettings::mainX, -5},
    {"mainX=-", &AppSettings::mainX, 100},
    {"mainX=--5", &AppSettings::mainX, 100},
    {"mainX=", &AppSettings::mainX, 100},
    {"mainX", &AppSettings::mainX, 100},
    {"mainX=2147483647", &AppSettings::mainX, 2147483647},
    {"mainX=-2147483648", &AppSettings::mainX, INT32_MIN},
    {"mainX=2147483648", &AppSettings::mainX, 100},
    {"mainX=99999999999", &AppSettings::mainX, 100},
    {"\"mainX\"=7", &AppSettings::mainX, 7},
    {"'mainX' = 7", &AppSettings::mainX, 7},
    {"\"main X\"=7", &AppSettings::mainX, 100},
    {"\"mainX=7", &AppSettings::mainX, 100},
    {"mainXX=7", &AppSettings::mainX, 100},
    {"[Geometry]", &AppSettings::mainX, 100},
    {"[mainX]=7", &AppSettings::mainX, 100},
    {"mainMaximum=TRUE", &AppSettings::mainMaximum, 1},
    {"mainMaximum=true", &AppSettings::mainMaximum, 1},
    {"mainMaximum=yes", &AppSettings::mainMaximum, 0},
    {"mainMaximum=1", &AppSettings::mainMaximum, 0},
    {"mainMaximum=Truer", &AppSettings::mainMaximum, 0},
    {"beautyZoomOut=False", &AppSettings::beautyZoomOut, 0},
    {"beautyZoomOut=", &AppSettings::beautyZoomOut, 1},
    {"srcChooserSortOrdUp=True", &AppSettings::srcChooserSortOrdUp, 1},
    {"srcChooserSortOrdUp=0", &AppSettings::srcChooserSortOrdUp, 0},
    {"zrsdSaveDrive=3", &AppSettings::zrsdSaveDrive, 3},
    {"srcH=333", &AppSettings::srcH, 333},
    {"", &AppSettings::mainX, 100},
    {" = , \t", &AppSettings::mainX, 100},
};

// A value is taken whole or not at all: "12a" and 2147483648, one above the 32-bit maximum, both
// leave mainX at 100 instead of being cut or clamped. True and False are matched in either case,
// but "yes", "1" and "Truer" change nothing. Each row starts from fresh defaults, so rows cannot
// affect each other.
TEST(ApplySettingsLine, ReadsTolerantly) {
    for (const LineCase& c : kLineCases) {
        AppSettings s = Defaults();
        ApplySettingsLine(c.line, &s);
        EXPECT_EQ(c.expected, s.*(c.field)) << "line: " << c.line;
    }
}

// The first line moves the field away from its default of 1. Without it, a result of 1 could not
// tell a kept value from a reset to the default or from "True" read as 1.
TEST(ApplySettingsLine, AnInvalidIntegerKeepsTheLastValidValue) {
    AppSettings s = Defaults();
    ApplySettingsLine("srcChooserSortOrdUp=0", &s);
    ApplySettingsLine("srcChooserSortOrdUp=True", &s);
    EXPECT_EQ(0, s.srcChooserSortOrdUp);
}

// The returned position is the index just after the token, past a closing quote if there is one:
// for "a b" in quotes the token is 3 characters long, but scanning goes on at 5. An unclosed quote
// runs to the line end, and a line without a token gives -1.
TEST(ScanSettingsKey, ReportsTheTokenAndWhereScanningGoesOn) {
    struct Case {
        const char* line;
        const char* token;
        int next;
    };
    const Case cases[] = {
        {"key=value", "key", 3}, {"  key value", "key", 5}, {"\"a b\"=1", "a b", 5},
        {"'a\"b'x", "a\"b", 5},  {"\"open", "open", 5},     {"\"open\r\n", "open", 5},
        {"=,key", "key", 5},     {" \t\r\n", nullptr, -1},  {"", nullptr, -1},
    };
    for (const Case& c : cases) {
        SettingsToken token = {};
        int length = static_cast<int>(strlen(c.line));
        int next = ScanSettingsKey(c.line, length, 0, &token);
        EXPECT_EQ(c.next, next) << c.line;
        if (c.token) {
            EXPECT_EQ(std::string(c.token), std::string(c.line + token.start, token.length)) << c.line;
        }
    }
    // The value scanner does not take quotes apart.
    SettingsToken token = {};
    // Scanning starts at 1, after the key. The value begins at the quote at index 2 and ends at
    // the space at index 4, so the quote stays in the token and the "w" is left out.
    const char line[] = "k \"v w\"";
    ASSERT_EQ(4, ScanSettingsValue(line, 7, 1, &token));
    EXPECT_EQ("\"v", std::string(line + token.start, token.length));
}

class SettingsFile : public ::testing::Test {
  protected:
    // Must stay declared before path_, because members are initialised in declaration order and
    // path_ is built from this folder.
    TempDir dir_;
    std::string path_ = dir_.Child("Quenby.ini");
};

TEST_F(SettingsFile, MissingFileKeepsTheDefaults) {
    AppSettings s = Defaults();
    EXPECT_EQ(0, ReadSettingsFile(path_.c_str(), &s));
    AppSettings d = Defaults();
    EXPECT_EQ(0, memcmp(&d, &s, sizeof s));
}

TEST_F(SettingsFile, WritesTheSectionAndAllSeventeenKeysInOrder) {
    AppSettings s = Defaults();
    s.mainMaximum = 1;
    s.mainX = -7;
    // This field is written as a number, unlike the flags written as True or False, although it
    // also holds 0 or 1 here.
    s.srcChooserSortOrdUp = 0;
    ASSERT_EQ(1, WriteSettingsFile(path_.c_str(), s));
    const std::string expected =
        "[Geometry]\r\n"
        "mainMaximum=True\r\n"
        "beautyZoomOut=True\r\n"
        "useJapanese=False\r\n"
        "zrsdSaveDrive=-1\r\n"
        "mainX=-7\r\n"
        "mainY=100\r\n"
        "mainW=660\r\n"
        "mainH=560\r\n"
        "srcMaximum=False\r\n"
        "expandOpenDir=True\r\n"
        "srcChooserSortOrdUp=0\r\n"
        "srcChooserSortType=0\r\n"
        "srcPictViewSize=0\r\n"
        "srcX=100\r\n"
        "srcY=100\r\n"
        "srcW=500\r\n"
        "srcH=400\r\n";
    EXPECT_EQ(expected, ReadFileBytes(path_));
    EXPECT_FALSE(FileExists(path_ + ".new"));
}

TEST_F(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    AppSettings s = Defaults();
    int32_t value = 1;
    // Walks the fields as one run of int32_t values from mainMaximum to srcH, so it depends on
    // these being the first and last of the run with nothing of another type between them. The
    // rising values make two swapped keys visible.
    for (int32_t* field = &s.mainMaximum; field <= &s.srcH; field++) {
        *field = value++;
    }
    // The file stores these five only as True or False, so a counting value such as 3 could not
    // come back unchanged.
    s.mainMaximum = 1;
    s.useJapanese = 0;
    s.beautyZoomOut = 1;
    s.srcMaximum = 0;
    s.expandOpenDir = 1;
    ASSERT_EQ(1, WriteSettingsFile(path_.c_str(), s));
    // Starts with useJapanese at 1 while the file says False, so the read has to change it.
    AppSettings back = Defaults(1);
    ASSERT_EQ(1, ReadSettingsFile(path_.c_str(), &back));
    EXPECT_EQ(0, memcmp(&s, &back, sizeof s));
}

// mainY is taken although it stands under another section, and the second mainX replaces the
// first. The malformed mainW leaves the default of 660.
TEST_F(SettingsFile, LaterLinesWinAndSectionsPlayNoPart) {
    ASSERT_TRUE(WriteFileBytes(path_,
                               "mainX=1\n"
                               "[Other]\n"
                               "mainY=22\r\n"
                               "[Geometry]\n"
                               "mainX=333\n"
                               "garbage line\n"
                               "\n"
                               "mainW=12a\n"));
    AppSettings s = Defaults();
    ASSERT_EQ(1, ReadSettingsFile(path_.c_str(), &s));
    EXPECT_EQ(333, s.mainX);
    EXPECT_EQ(22, s.mainY);
    EXPECT_EQ(660, s.mainW);
}

TEST_F(SettingsFile, ALongLineIsReadInPieces) {
    // 1023 bytes of padding fill the first piece; the key starts the second.
    std::string text = std::string(1023, 'x') + "mainH=77\nmainW=55\n";
    ASSERT_TRUE(WriteFileBytes(path_, text));
    AppSettings s = Defaults();
    ASSERT_EQ(1, ReadSettingsFile(path_.c_str(), &s));
    // The key is found because each piece is treated as a line of its own. mainW then shows that
    // normal line reading goes on afterwards.
    EXPECT_EQ(77, s.mainH);
    EXPECT_EQ(55, s.mainW);
}

TEST_F(SettingsFile, BinaryGarbageChangesNothing) {
    std::string garbage;
    for (int i = 0; i < 4096; i++) {
        // 131 is odd, so the low byte passes through all 256 values before repeating. The 4096
        // bytes therefore hold 16 rounds, with zero bytes and line ends among them.
        garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    }
    ASSERT_TRUE(WriteFileBytes(path_, garbage));
    AppSettings s = Defaults();
    ReadSettingsFile(path_.c_str(), &s);
    AppSettings d = Defaults();
    EXPECT_EQ(0, memcmp(&d, &s, sizeof s));
}

TEST_F(SettingsFile, AFailedSaveKeepsTheEarlierFile) {
    AppSettings s = Defaults();
    s.mainX = 4321;
    ASSERT_EQ(1, WriteSettingsFile(path_.c_str(), s));
    const std::string before = ReadFileBytes(path_);
    // The temporary file's place is taken by a folder: the save cannot
    // write it and must leave the earlier settings whole.
    dir_.MakeDir("Quenby.ini.new");
    s.mainX = 1;
    EXPECT_EQ(0, WriteSettingsFile(path_.c_str(), s));
    EXPECT_EQ(before, ReadFileBytes(path_));
}

// The header at offset 0 rules out appending to the old text, and the missing "something" shows
// that unknown lines are not carried over.
TEST_F(SettingsFile, SaveReplacesAnOlderFile) {
    ASSERT_TRUE(WriteFileBytes(path_, "mainX=1\nsomething long that the new file does not have\n"));
    AppSettings s = Defaults();
    ASSERT_EQ(1, WriteSettingsFile(path_.c_str(), s));
    std::string text = ReadFileBytes(path_);
    EXPECT_EQ(0u, text.find("[Geometry]\r\n"));
    EXPECT_EQ(std::string::npos, text.find("something"));
}

}  // namespace
