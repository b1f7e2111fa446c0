#include "likeness/likeness.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(std::make_pair(1, 1), Record().progress.back());

    WriteFileBytes(JoinPath(sub, "two.bmp"), QuartersBmp(64, 64));
    ResetRecord();
    EXPECT_EQ(1, LKLikenessAll(dir.path().c_str(), 1, 0, RecordGroup, RecordProgress, 2));
    ASSERT_EQ(1u, Record().groups.size());
    ASSERT_EQ(1u, Record().groups[0].members.size());
    EXPECT_EQ(100.0, Record().groups[0].members[0].second);
    std::vector<std::string> names = {NameOf(Record().groups[0].reference),
                                      NameOf(Record().groups[0].members[0].first)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"one.bmp", "two.bmp"}), names);
    EXPECT_EQ(JoinPath(sub, names[0]).size(), Record().groups[0].reference.size()) << "full paths";
}

TEST(LKLikenessAll, TurnedPictureGroupsWithRotations) {
    TempDir dir;
    WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("b.bmp"), QuartersBmpTurned(64, 64));
    ResetRecord();
    EXPECT_EQ(1, LKLikenessAll(dir.path().c_str(), 0, 1, RecordGroup, RecordProgress, 4));
    ASSERT_EQ(1u, Record().groups.size());
    EXPECT_GE(Record().groups[0].members[0].second, 98.0);
}

TEST(LKLikenessAll, StopAtTheFirstCallEndsWithNothing) {
    TempDir dir;
    WriteFileBytes(dir.Child("a.bmp"), QuartersBmp(64, 64));
    WriteFileBytes(dir.Child("b.bmp"), QuartersBmp(64, 64));
    ResetRecord();
    Record().callsBeforeStop = 0;
    EXPECT_EQ(0, LKLikenessAll(dir.path().c_str(), 0, 0, RecordGroup, RecordProgress, 4));
    EXPECT_EQ(1, Record().calls);
}
