/*
 * Checks NormalizePath with a table of paths it must resolve and a few inputs it must refuse. The
 * table is written with forward slashes, and both the input and the expected result pass through
 * NativePath, so the two sides of a comparison use the same separator. The result arrives in the
 * caller's buffer, with 1 for success and 0 for a refusal.
 */
#include "folderkit/path_normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "folderkit/tests/native_path.h"

namespace {

struct NormalizeCase {
    const char* path;
    const char* currentDir;
    const char* expected;  // nullptr: refused
};

TEST(NormalizePath, ResolvesComponents) {
    const NormalizeCase cases[] = {
        {"c:/a/./b/../c", "", "c:/a/c"},
        {"c:/a/", "", "c:/a"},
        {"c:/", "", "c:"},
        {"c:/a/b/../../..", "", "c:"},
        {"c:/../x", "", "c:/x"},
        {"a/../../b", "", "b"},
        {"a//b", "", "a//b"},
        {"/a/b/..", "", "/a"},
        {"/..", "", "/"},
        {"/", "", "/"},
        {"//server/share/../x", "", "//server/x"},
        {"//server", "", "//server"},
        {"./x", "c:/work", "c:/work/x"},
        {"../x", "c:/work/sub", "c:/work/x"},
        {"./x", "/", "/x"},
        {".", "/home/u", "/home/u"},
        {"..", "/", "/"},
    };
    for (const NormalizeCase& c : cases) {
        char out[1024];
        std::string path = NativePath(c.path);
        std::string current = NativePath(c.currentDir);
        // Ends the test at a refusal, so out is compared only after a call that answered 1.
        ASSERT_EQ(1, NormalizePath(path.c_str(), current.c_str(), out, sizeof(out))) << c.path;
        EXPECT_EQ(NativePath(c.expected), out) << c.path;
    }
}

TEST(NormalizePath, RefusesWhatDoesNotFit) {
    std::string manyComponents;
    // 513 times "a/" leaves 1025 characters without the last slash, more than out can hold.
    for (int i = 0; i < 513; i++) {
        manyComponents += "a/";
    }
    // At 515 characters this would fit out, so the refusal comes from the length of the one
    // component: 512 characters fail, the 511 further down pass.
    std::string longComponent = "c:/" + std::string(512, 'x');
    char out[1024];
    EXPECT_EQ(0, NormalizePath(NativePath(manyComponents).c_str(), "", out, sizeof(out)));
    EXPECT_EQ(0, NormalizePath(NativePath(longComponent).c_str(), "", out, sizeof(out)));
    EXPECT_EQ(0, NormalizePath("c:/abcdef", "", out, 5));
    EXPECT_EQ(1, NormalizePath(NativePath("c:/" + std::string(511, 'x')).c_str(), "", out, sizeof(out)));
}

}  // namespace
