/*
 * Checks the cursor registry end to end: a lookup by a system flag and a name answers an id, and
 * that id is then used to ask about the entry or to set the cursor. Ids count up from 1 in the
 * order of first lookup, so many checks depend on the order of the calls before them. Each test
 * that runs gets a fresh table from InitCursors in SetUp and gives it up through FreeCursors in
 * TearDown. The hourglass file on disk is the one piece of state outside the process, and it
 * decides what the wait cursor becomes.
 */
#include "quenby/commands/cursors.h"

#include <gtest/gtest.h>

#include <string>

#include "quenby/resources/resource.h"
#include "testsupport/test_support.h"

namespace {

// The registry against this program's own cursor resources, linked into
// the test program. The hourglass file is made or removed per test.
class CursorRegistryTest : public ::testing::Test {
  protected:
    // A skip here leaves before InitCursors and drops the test body, but TearDown still runs.
    // FreeCursors is then called with no InitCursors before it, and the unset madeHourglass_ keeps
    // the existing file from being deleted.
    void SetUp() override {
        hadHourglass_ = FileExists(kHourglassCursorFile);
        if (hadHourglass_) {
            GTEST_SKIP() << "the prefix has its own " << kHourglassCursorFile;
        }
        InitCursors(GetModuleHandleW(nullptr), "");
    }
    void TearDown() override {
        FreeCursors();
        if (madeHourglass_) {
            DeleteFileA(kHourglassCursorFile);
        }
    }

    // Puts a cursor file in the hourglass's place (a .cur file loads through
    // the same call as an animated one).
    void MakeHourglass() {
        // The result is ignored because the call also fails when the directory is already there;
        // the checked write below shows whether the place is usable.
        CreateDirectoryA("c:\\windows\\cursors", nullptr);
        ASSERT_TRUE(WriteFileBytes(kHourglassCursorFile, ReadFileBytes(SourcePath("quenby/resources/doopen.cur"))));
        // Reached only when the write was reported as done, since a failed ASSERT returns from
        // this helper. TearDown deletes the file on the strength of this flag alone.
        madeHourglass_ = true;
    }

    bool hadHourglass_ = false;
    bool madeHourglass_ = false;
};

TEST_F(CursorRegistryTest, AResourceIsLoadedOnceWhateverTheCaseOfItsName) {
    // The first lookup fills an empty table, hence id 1. The other spellings must find that entry,
    // so the count stays 1 until a new name takes id 2.
    int id = GetCursorId(0, kDragCursorName);
    ASSERT_EQ(1, id);
    EXPECT_EQ(id, GetCursorId(0, "dodragcur"));
    EXPECT_EQ(id, GetCursorId(0, "DODRAGCUR"));
    EXPECT_EQ(1, CursorCount());
    EXPECT_EQ(0, IsSystemCursorEntry(id));
    EXPECT_EQ(2, GetCursorId(0, kOpenCursorName));
    EXPECT_EQ(2, CursorCount());
}

TEST_F(CursorRegistryTest, TheProgramsCursorsAre32By32WithTheHotSpotTopLeft) {
    for (const char* name : {kDragCursorName, kOpenCursorName}) {
        // Loads straight from the resources and bypasses the registry, so the registry's count
        // plays no part here.
        HCURSOR cursor = LoadCursorA(GetModuleHandleW(nullptr), name);
        ASSERT_NE(nullptr, cursor) << name;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info)) << name;
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(0u, info.xHotspot) << name;
        EXPECT_EQ(0u, info.yHotspot) << name;
        BITMAP mask = {};
        GetObject(info.hbmMask, sizeof mask, &mask);
        // A monochrome cursor has no colour bitmap and a mask of double height, 64 rows for a 32
        // by 32 cursor. The width is the measure that holds for both kinds.
        EXPECT_EQ(32, mask.bmWidth) << name;
        // GetIconInfo hands out new bitmaps that the caller must delete; the colour one is null
        // for a monochrome cursor.
        if (info.hbmColor) {
            DeleteObject(info.hbmColor);
        }
        DeleteObject(info.hbmMask);
    }
    EXPECT_NE(nullptr, LoadIconA(GetModuleHandleW(nullptr), kProgramIconName));
}

TEST_F(CursorRegistryTest, SystemCursorsAreFoundByTheirNumber) {
    int arrow = GetCursorId(1, IDC_ARROW);
    ASSERT_NE(0, arrow);
    EXPECT_EQ(1, IsSystemCursorEntry(arrow));
    // IDC_ARROW is the number 32512 carried in a pointer, so this is the same key again and must
    // not add an entry.
    EXPECT_EQ(arrow, GetCursorId(1, MAKEINTRESOURCEA(32512)));
    int hand = GetCursorId(1, IDC_HAND);
    EXPECT_NE(0, hand);
    EXPECT_NE(arrow, hand);
    EXPECT_EQ(2, CursorCount());
}

TEST_F(CursorRegistryTest, WithoutTheHourglassFileTheSystemWaitCursorIsRegistered) {
    int wait = GetCursorId(1, IDC_WAIT);
    ASSERT_NE(0, wait);
    EXPECT_EQ(1, IsSystemCursorEntry(wait));
    EXPECT_EQ(wait, GetCursorId(1, IDC_WAIT));
    EXPECT_EQ(1, CursorCount());
}

TEST_F(CursorRegistryTest, TheHourglassFileStandsInForTheWaitCursor) {
    // The file appears only after SetUp has called InitCursors, so the lookup itself has to notice
    // it.
    MakeHourglass();
    int wait = GetCursorId(1, IDC_WAIT);
    ASSERT_NE(0, wait);
    EXPECT_EQ(0, IsSystemCursorEntry(wait));
    EXPECT_EQ(wait, GetCursorId(1, IDC_WAIT));
    // The entry is kept under the file's path, so asking for that path as an ordinary name, in
    // capitals, finds it too.
    EXPECT_EQ(wait, GetCursorId(0, "C:\\WINDOWS\\CURSORS\\HOURGLAS.ANI"));
    EXPECT_EQ(1, CursorCount());
}

TEST_F(CursorRegistryTest, AnArrowReplacementFileStandsInForTheArrow) {
    MakeHourglass();
    InitCursors(GetModuleHandleW(nullptr), kHourglassCursorFile);
    int arrow = GetCursorId(1, IDC_ARROW);
    ASSERT_NE(0, arrow);
    EXPECT_EQ(0, IsSystemCursorEntry(arrow));
    // The wait cursor uses the same file, so it finds the same entry.
    EXPECT_EQ(arrow, GetCursorId(1, IDC_WAIT));
    // Starting again with a file that does not exist must drop the earlier replacement: the arrow
    // is a system entry once more.
    InitCursors(GetModuleHandleW(nullptr), "c:\\no\\such.cur");
    arrow = GetCursorId(1, IDC_ARROW);
    EXPECT_EQ(1, IsSystemCursorEntry(arrow));
}

TEST_F(CursorRegistryTest, UnknownCursorsGiveIdZeroAndChangeNothing) {
    EXPECT_EQ(0, GetCursorId(0, "NoSuchCursor"));
    EXPECT_EQ(0, GetCursorId(1, MAKEINTRESOURCEA(1)));
    EXPECT_EQ(0, GetCursorId(0, nullptr));
    EXPECT_EQ(0, CursorCount());
    HCURSOR before = GetCursor();
    // Id 0 is the failed lookup's answer and 5 lies past the empty table; both must return null
    // and leave the current cursor alone.
    EXPECT_EQ(nullptr, SetCursorById(0));
    EXPECT_EQ(nullptr, SetCursorById(5));
    EXPECT_EQ(before, GetCursor());
}

TEST_F(CursorRegistryTest, RestoreCursorPutsBackTheReplacedCursorOnce) {
    int arrow = GetCursorId(1, IDC_ARROW);
    int drag = GetCursorId(0, kDragCursorName);
    ASSERT_NE(0, arrow);
    ASSERT_NE(0, drag);
    // Uses up any cursor remembered from before, so that what follows depends only on this test's
    // own calls.
    RestoreCursor();
    SetCursorById(arrow);
    HCURSOR arrowCursor = GetCursor();
    // SetCursorById answers the cursor it replaced, here the arrow, and that is the one the next
    // RestoreCursor puts back.
    EXPECT_EQ(arrowCursor, SetCursorById(drag));
    EXPECT_NE(arrowCursor, GetCursor());
    RestoreCursor();
    EXPECT_EQ(arrowCursor, GetCursor());
    SetCursorById(arrow);
    RestoreCursor();
    // Nothing is remembered any more: a second restore keeps the cursor.
    SetCursor(LoadCursorA(GetModuleHandleW(nullptr), kOpenCursorName));
    HCURSOR current = GetCursor();
    RestoreCursor();
    EXPECT_EQ(current, GetCursor());
}

TEST_F(CursorRegistryTest, TheTableGrowsPastItsFirstCapacity) {
    const char* system[] = {IDC_ARROW,  IDC_IBEAM,  IDC_CROSS,   IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                            IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,      IDC_HAND,     IDC_APPSTARTING};
    int id = 0;
    for (const char* name : system) {
        id = GetCursorId(1, name);
        ASSERT_NE(0, id);
    }
    EXPECT_EQ(12, CursorCount());
    EXPECT_EQ(13, GetCursorId(0, kDragCursorName));
    // Growing must keep the old entries in their places: system[0] still answers 1 and system[11]
    // still answers 12.
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(i + 1, GetCursorId(1, system[i]));
    }
}

}  // namespace
