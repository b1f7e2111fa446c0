#include "quenby/commands/picture_types.h"

#include <gtest/gtest.h>

namespace {

// A filter of the raster layer's form: description, patterns, ..., "".
const char kFilter[] =
    "Picture files (*.bmp;*.jpg;*.png)\0*.bmp;*.jpg;*.jpeg;*.png\0"
    "Animations\0*.gif\0"
    "All files (*.*)\0*.*\0";

TEST(IsListedPictureFile, OnlyListedExtensionsOpen) {
    const struct {
        const char* path;
        int listed;
    } cases[] = {
        {"C:\\pics\\a.jpg", 1},
        {"C:\\pics\\a.JPEG", 1},  // ASCII case ignored
        {"C:\\pics\\a.Png", 1},
        {"C:\\pics\\anim.gif", 1},  // a later pair counts too
        {"C:\\pics\\evil.hta", 0},  // "*.*" names nothing
        {"C:\\pics\\run.bat", 0},
        {"C:\\pics\\tool.js", 0},
        {"C:\\pics\\photo.jpg.exe", 0},
        {"C:\\pics\\photo.jpg.", 0},       // a trailing dot has no extension
        {"C:\\pics\\photo.jpg ", 0},       // nor is a blank part of one
        {"C:\\pics.jpg\\noextension", 0},  // only the file name counts
        {"C:\\pics\\a.jp", 0},
        {"C:\\pics\\a.jpgg", 0},
        {"C:\\pics\\a.*", 0},
        {"C:\\pics\\.png", 1},
        {"a.bmp", 1},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.listed, IsListedPictureFile(c.path, kFilter)) << c.path;
}

TEST(IsListedPictureFile, AbsentArgumentsAreRefused) {
    EXPECT_EQ(0, IsListedPictureFile(nullptr, kFilter));
    EXPECT_EQ(0, IsListedPictureFile("C:\\a.jpg", nullptr));
    EXPECT_EQ(0, IsListedPictureFile("C:\\a.jpg", "\0"));
}

}  // namespace
