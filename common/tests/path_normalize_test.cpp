/*
 * Checks path normalising on text alone and then against the real current folder. Paths are
 * written with '/' and passed through NativePath where the separator matters, so the same cases
 * serve both platforms. The limits are tested on both sides where an exact value counts.
 */
#include "common/path_normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/native_path.h"

namespace {

struct NormalizeCase {
    const char* path;
    const char* currentDir;
    const char* expected;  // nullptr: refused
};

// The cases cover the three kinds of root, which ".." must not remove, and paths without a root,
// where a surplus ".." is dropped. "a//b" keeps its empty middle component, since shortening runs
// is the work of AbsoluteNormalPath.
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
        ASSERT_EQ(1, NormalizePath(path.c_str(), current.c_str(), out, sizeof(out))) << c.path;
        EXPECT_EQ(NativePath(c.expected), out) << c.path;
    }
}

TEST(NormalizePath, RefusesWhatDoesNotFit) {
    std::string manyComponents;
    // 513 components are one more than the list holds, so Split refuses the path; the trailing
    // separator adds no component.
    for (int i = 0; i < 513; i++) {
        manyComponents += "a/";
    }
    std::string longComponent = "c:/" + std::string(512, 'x');
    char out[1024];
    EXPECT_EQ(0, NormalizePath(NativePath(manyComponents).c_str(), "", out, sizeof(out)));
    EXPECT_EQ(0, NormalizePath(NativePath(longComponent).c_str(), "", out, sizeof(out)));
    // The result would have nine characters whether or not '/' is the platform's separator, so
    // five bytes cannot hold it.
    EXPECT_EQ(0, NormalizePath("c:/abcdef", "", out, 5));
    // 511 bytes is the longest component accepted, one less than in the refused path above.
    EXPECT_EQ(1, NormalizePath(NativePath("c:/" + std::string(511, 'x')).c_str(), "", out, sizeof(out)));
}

TEST(AbsoluteNormalPath, OneSpellingForEveryWayOfTypingAFolder) {
    char current[1024];
    ASSERT_EQ(1, AbsolutePath(".", current, sizeof(current)));
    char expected[1024];
    // On POSIX the absolute form of "." still ends in "/.", so it is normalised before it serves
    // as the expected spelling.
    ASSERT_EQ(1, NormalizePath(current, nullptr, expected, sizeof(expected)));
    std::string here = expected;
    // "x//..//" needs its runs shortened first: otherwise ".." would remove the empty component
    // and leave "x" standing. No folder "x" has to exist.
    const char* spellings[] = {".", "./", "x/..", "./x/../.", "x//..//"};
    for (const char* spelling : spellings) {
        char out[1024];
        ASSERT_EQ(1, AbsoluteNormalPath(NativePath(spelling).c_str(), out, sizeof(out))) << spelling;
        EXPECT_EQ(here, out) << spelling;
    }
    char out[1024];
    ASSERT_EQ(1, AbsoluteNormalPath(NativePath("pics/./a").c_str(), out, sizeof(out)));
    EXPECT_EQ(NativePath(here + "/pics/a"), out);
    // However many "..", the result stays at or below the root.
    std::string climb;
    // Once the root is reached, further ".." components change nothing, so the final "ro" must
    // still end the result.
    for (int i = 0; i < 40; ++i) {
        climb += "../";
    }
    ASSERT_EQ(1, AbsoluteNormalPath(NativePath(climb + "ro").c_str(), out, sizeof(out)));
    EXPECT_EQ(std::string::npos, std::string(out).find("..")) << out;
    EXPECT_EQ("ro", std::string(out).substr(std::string(out).size() - 2));
    EXPECT_EQ(0, AbsoluteNormalPath("", out, sizeof(out)));
    EXPECT_EQ(0, AbsoluteNormalPath(".", out, 3));
}

}  // namespace
