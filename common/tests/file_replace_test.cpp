/*
 * Checks replacing, deleting and temporary names: a replacement uses up its source and a failed
 * one leaves the target alone, a file can be deleted twice, and a name is built whole or not at
 * all.
 */
#include "common/file_replace.h"

#include <gtest/gtest.h>

#include "testsupport/test_support.h"

TEST(ReplaceFileWith, TargetTakesTheSourceAndTheSourceGoes) {
    TempDir dir;
    std::string target = dir.Child("target"), source = dir.Child("source");
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    ASSERT_TRUE(WriteFileBytes(source, "new"));
    ASSERT_EQ(1, ReplaceFileWith(target.c_str(), source.c_str()));
    EXPECT_EQ("new", ReadFileBytes(target));
    EXPECT_FALSE(FileExists(source));

    // A missing target is made; a missing source changes nothing.
    std::string fresh = dir.Child("fresh");
    // The first replacement took the source away, so it has to be written again.
    ASSERT_TRUE(WriteFileBytes(source, "again"));
    ASSERT_EQ(1, ReplaceFileWith(fresh.c_str(), source.c_str()));
    EXPECT_EQ("again", ReadFileBytes(fresh));
    EXPECT_EQ(0, ReplaceFileWith(target.c_str(), dir.Child("missing").c_str()));
    EXPECT_EQ("new", ReadFileBytes(target));
}

TEST(DeleteFileAt, GoneWhetherOrNotItWasThere) {
    TempDir dir;
    std::string path = dir.Child("file");
    ASSERT_TRUE(WriteFileBytes(path, "x"));
    EXPECT_EQ(1, DeleteFileAt(path.c_str()));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(1, DeleteFileAt(path.c_str()));
}

TEST(TemporaryPathBeside, NamesAFileBesideThePathOrNothingWhenItDoesNotFit) {
    // Sixteen bytes are enough for "dir/a.ini.new", which needs 14 with its terminator.
    char temporary[16];
    ASSERT_EQ(1, TemporaryPathBeside("dir/a.ini", temporary, sizeof temporary));
    EXPECT_STREQ("dir/a.ini.new", temporary);
    // "dir/abcdefg.ini" and ".new" need 20 bytes.
    EXPECT_EQ(0, TemporaryPathBeside("dir/abcdefg.ini", temporary, sizeof temporary));
    // The buffer still held the name from the first call, so an empty text shows that the failed
    // call cleared it.
    EXPECT_STREQ("", temporary);
    EXPECT_EQ(0, TemporaryPathBeside(nullptr, temporary, sizeof temporary));
}
