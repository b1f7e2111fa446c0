/*
 * Runs the two exported searches on small bitmaps written to temporary folders and checks what
 * reaches the callbacks. The callbacks take no context, so results land in one shared record: a
 * test resets it before a run and reads it afterwards. The answer 1 stands for a run that went
 * through, 0 for one that was refused, stopped or had nothing to search. The last test also points
 * the system's temporary folder at a folder of its own, to watch what a run leaves there while it
 * works.
 */
#include "likeness/likeness.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <filesystem>

#include "likeness/tests/picture_files.h"
#include "likeness/tests/search_fixture.h"
#include "testsupport/test_support.h"

TEST(LKLikeness, OtherModesBehaveAsPower) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("other.bmp"), QuartersBmp(64, 48));
    WriteFileBytes(dir.Child("grey.bmp"), SolidBmp(64, 64, {100, 100, 100}));
    ResetRecord();
    ASSERT_EQ(
        1, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 0.0, 0, 1, RecordHit, RecordProgress, 4));
    auto power = Record().hits;
    ResetRecord();
    ASSERT_EQ(
        1, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 0.0, 0, 1, RecordHit, RecordProgress, 2));
    // Mode 2 has to give other scores on these pictures. Otherwise the loop below could not tell a
    // mode that behaves as mode 4 from one that behaves as mode 2.
    EXPECT_NE(power, Record().hits) << "normal mode scores differently";
    for (int mode : {0, 1, 3, 7}) {
        ResetRecord();
        ASSERT_EQ(1, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 0.0, 0, 1, RecordHit,
                                RecordProgress, mode));
        EXPECT_EQ(power, Record().hits) << "mode " << mode;
    }
}

TEST(LKLikeness, NextCountKeepsAtMostTheCandidates) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("a.bmp"), SolidBmp(64, 64, {10, 200, 10}));
    WriteFileBytes(dir.Child("b.bmp"), SolidBmp(64, 64, {200, 10, 10}));
    ResetRecord();
    ASSERT_EQ(1, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 100.0, 50, 0, RecordHit,
                            RecordProgress, 4));
    // The source lies in the searched folder too but is no hit: the two solid pictures fill the
    // list although there is room for 50. They come in through the next count alone, as the second
    // run with a count of 0 shows.
    ASSERT_EQ(2u, Record().hits.size());
    EXPECT_GE(Record().hits[0].second, Record().hits[1].second) << "best first";
    ResetRecord();
    ASSERT_EQ(1, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 100.0, 0, 0, RecordHit,
                            RecordProgress, 4));
    EXPECT_TRUE(Record().hits.empty());
}

TEST(LKLikeness, MissingCallbacksAreRefused) {
    TempDir dir;
    WriteFileBytes(dir.Child("source.bmp"), QuartersBmp(64, 64));
    EXPECT_EQ(
        0, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 0.0, 0, 0, nullptr, RecordProgress, 4));
    EXPECT_EQ(0, LKLikeness(dir.Child("source.bmp").c_str(), dir.path().c_str(), 0, 0.0, 0, 0, RecordHit, nullptr, 4));
    EXPECT_EQ(0, LKLikenessAll(dir.path().c_str(), 0, 0, nullptr, RecordProgress, 4));
}

namespace {

int gFilesCounted;

// Stops the run at the first file it counts.
int QUENBY_CALL StopAtAnyCount(int total, int) {
    // A total of 0 answers 1 and lets the run go on; the first total above 0 is kept and answered
    // with 0.
    gFilesCounted = total;
    return total == 0;
}

}  // namespace

TEST(LKLikenessAll, AnEmptyFolderStringFindsNothing) {
    ResetRecord();
    gFilesCounted = 0;
    // An empty folder followed by a separator would name the root. The callback stops at the first
    // counted file, so a failing test ends at once instead of walking the whole disk.
    EXPECT_EQ(0, LKLikenessAll("", 1, 0, RecordGroup, StopAtAnyCount, 4));
    EXPECT_TRUE(Record().groups.empty());
    EXPECT_EQ(0, gFilesCounted) << "the root of the file system was listed";
}

TEST(LKLikenessAll, NoPictureOnePictureTwoIdentical) {
    TempDir dir;
    ResetRecord();
    EXPECT_EQ(0, LKLikenessAll(dir.path().c_str(), 1, 0, RecordGroup, RecordProgress, 4)) << "no pictures";
    EXPECT_TRUE(Record().groups.empty());

    std::string sub = dir.MakeDir("sub");
    WriteFileBytes(JoinPath(sub, "one.bmp"), QuartersBmp(64, 64));
    ResetRecord();
    EXPECT_EQ(1, LKLikenessAll(dir.path().c_str(), 1, 0, RecordGroup, RecordProgress, 4));
    EXPECT_TRUE(Record().groups.empty());
    // A single picture is counted and done, (1, 1), and the run succeeds, but there is nothing to
    // group it with.
    EXPECT_EQ(std::make_pair(1, 1), Record().progress.back());

    WriteFileBytes(JoinPath(sub, "two.bmp"), QuartersBmp(64, 64));
    ResetRecord();
    EXPECT_EQ(1, LKLikenessAll(dir.path().c_str(), 1, 0, RecordGroup, RecordProgress, 2));
    ASSERT_EQ(1u, Record().groups.size());
    // Two pictures make one group of a reference and one member; the reference is not repeated
    // among the members.
    ASSERT_EQ(1u, Record().groups[0].members.size());
    EXPECT_EQ(100.0, Record().groups[0].members[0].second);
    // Which of the two identical pictures becomes the reference is left open, so the names are
    // sorted before they are compared.
    std::vector<std::string> names = {NameOf(Record().groups[0].reference),
                                      NameOf(Record().groups[0].members[0].first)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"one.bmp", "two.bmp"}), names);
    // Both names have seven characters, so the expected length of the path holds whichever is the
    // reference.
    EXPECT_EQ(JoinPath(sub, names[0]).size(), Record().groups[0].reference.size()) << "full paths";
}

TEST(LKLikenessAll, TurnedPictureGroupsWithRotations) {
    TempDir dir;
    WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("b.bmp"), QuartersBmpTurned(64, 64));
    ResetRecord();
    EXPECT_EQ(1, LKLikenessAll(dir.path().c_str(), 0, 1, RecordGroup, RecordProgress, 4));
    ASSERT_EQ(1u, Record().groups.size());
    // A perfect match found by turning is lowered by the rotation factor: 100 x 0.98 = 98.
    EXPECT_GE(Record().groups[0].members[0].second, 98.0);
}

TEST(LKLikenessAll, StopAtTheFirstCallEndsWithNothing) {
    TempDir dir;
    WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("b.bmp"), QuartersBmp(64, 64));
    ResetRecord();
    Record().callsBeforeStop = 0;
    EXPECT_EQ(0, LKLikenessAll(dir.path().c_str(), 0, 0, RecordGroup, RecordProgress, 4));
    // No further progress call may follow the one that asked for the stop.
    EXPECT_EQ(1, Record().calls);
}

namespace {

// The system's temporary folder moved to a folder of the test, for the life
// of the object.
class TemporaryFolderAt {
  public:
    explicit TemporaryFolderAt(const std::string& folder) {
        for (const char* name : kNames) {
            const char* old = getenv(name);
            saved_.push_back(old ? old : "");
            // Tells a variable that was unset from one that was empty, so that the destructor can
            // unset it again.
            had_.push_back(old != nullptr);
            Set(name, folder.c_str());
        }
    }
    ~TemporaryFolderAt() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            Set(kNames[i], had_[i] ? saved_[i].c_str() : nullptr);
        }
    }

  private:
#ifdef _WIN32
    static constexpr const char* kNames[] = {"TMP", "TEMP"};
    static void Set(const char* name, const char* value) {
        // Windows keeps the process environment and the C runtime's copy apart: GetTempPathA reads
        // the first, getenv the second, so both are set. A null value removes the variable from
        // the first, an empty string from the second.
        SetEnvironmentVariableA(name, value);
        _putenv_s(name, value ? value : "");
    }
#else
    // The variable MakeTemporaryFolder asks for first.
    static constexpr const char* kNames[] = {"TMPDIR"};
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
#endif
    std::vector<std::string> saved_;
    std::vector<bool> had_;
};

// Set before the run, since the progress callback has no parameter to receive the folder.
std::string gTemporaryFolder;
int gCallsWithWhitePicture = 0;

// Notes every progress call of the count or the walk (a file counted)
// during which the white reference picture, a file "LK..." of the temporary
// folder, is still there.
int QUENBY_CALL LookForWhitePicture(int total, int done) {
    for (const auto& entry : std::filesystem::directory_iterator(gTemporaryFolder)) {
        if (total == 0 && done == 0) {
            break;  // still preparing the source, or nothing counted yet
        }
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        if (entry.path().filename().string().rfind("LK", 0) == 0) {
            ++gCallsWithWhitePicture;
        }
    }
    // Passed on so that the calls are still recorded and callsBeforeStop still takes effect.
    return RecordProgress(total, done);
}

}  // namespace

// However the run ends, even by the process being killed in its midst, the
// white picture is gone: it goes with the folder of its own it was made in,
// and that folder's cache, as soon as its signature is taken, before the
// count and the walk.
TEST(LKLikenessAll, TheWhiteReferencePictureIsGoneBeforeTheWalk) {
    TempDir temporary, dir;
    WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("b.bmp"), QuartersBmp(64, 64));
    // Declared after the two folders, so it is destroyed first and the variables are back before
    // the folder they name goes away.
    TemporaryFolderAt moved(temporary.path());
    gTemporaryFolder = temporary.path();
    // The second run is stopped early, to show that the picture is gone on that way out too.
    for (int stopAfter : {-1, 6}) {
        gCallsWithWhitePicture = 0;
        ResetRecord();
        Record().callsBeforeStop = stopAfter;
        LKLikenessAll(dir.path().c_str(), 0, 0, RecordGroup, LookForWhitePicture, 4);
        // Without this the next check would also hold for a run that never called back.
        EXPECT_GT(Record().calls, 0);
        EXPECT_EQ(0, gCallsWithWhitePicture) << stopAfter;
        // Neither the picture nor a cache of its own stays behind.
        for (const auto& entry : std::filesystem::directory_iterator(temporary.path())) {
            ADD_FAILURE() << entry.path();
        }
    }
}
