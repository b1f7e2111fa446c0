#include "common/char_index.h"

#include <gtest/gtest.h>

#include "common/path_separator.h"

namespace {

struct CharIndexCase {
    const char* text;
    int count;
    char ch;
    int first;
    int expected;
};

TEST(FindCharIndex, FindsFirstAndLastWithinCount) {
    const CharIndexCase cases[] = {
        {"a/b/c", -1, '/', 1, 1}, {"a/b/c", -1, '/', 0, 3}, {"a/b/c", 3, '/', 0, 1},
        {"a/b/c", 1, '/', 1, -1}, {"abc", -1, '/', 1, -1},  {"abc", -1, '/', 0, -1},
        {"", -1, '/', 0, -1},     {"/", -1, '/', 0, 0},     {"ab/", 0, '/', 0, -1},
    };
    for (const CharIndexCase& c : cases) {
        EXPECT_EQ(c.expected, FindCharIndex(c.text, c.count, c.ch, c.first))
            << c.text << " count " << c.count << " first " << c.first;
    }
}

TEST(FindCharIndex, NullTextHasNoOccurrence) {
    EXPECT_EQ(-1, FindCharIndex(nullptr, 10, 'a', 1));
}

TEST(FindLastSeparator, SplitsAtTheLastSeparator) {
    std::string path = std::string("dir") + kPathSeparator + "sub" + kPathSeparator + "name.jpg";
    EXPECT_EQ(7, FindLastSeparator(path.c_str()));
    EXPECT_EQ(-1, FindLastSeparator("name.jpg"));
}

#ifndef _WIN32
TEST(FindCharIndex, Utf8NamesAreSearchedByByte) {
    // "写真/ä.jpg": the multi-byte characters hold no byte equal to '/'.
    const char* name = "\xe5\x86\x99\xe7\x9c\x9f/\xc3\xa4.jpg";
    EXPECT_EQ(6, FindCharIndex(name, -1, '/', 1));
    EXPECT_EQ(6, FindCharIndex(name, -1, '/', 0));
}
#else
TEST(FindCharIndex, StepsOverShiftJisTrailBytes) {
    // 0x95 0x5C is one Shift-JIS character whose trail byte is a backslash.
    const char* folder = "c:\\\x95\x5c";
    const char* path = "c:\\\x95\x5c\\a";
    const CharIndexCase cases[] = {
        {folder, -1, '\\', 0, 2},
        {path, -1, '\\', 1, 2},
        {path, -1, '\\', 0, 5},
        // A lead byte in the last counted position stands alone.
        {"ab\x95", -1, '\\', 0, -1},
        // Cut after the lead byte, the trail byte is outside the count.
        {path, 4, '\\', 0, 2},
    };
    for (const CharIndexCase& c : cases) {
        EXPECT_EQ(c.expected, FindCharIndexInCodePage(c.text, c.count, c.ch, c.first, 932))
            << "count " << c.count << " first " << c.first;
    }
    // In a single-byte code page the same bytes are two characters.
    EXPECT_EQ(4, FindCharIndexInCodePage(folder, -1, '\\', 0, 1252));
}
#endif

}  // namespace
