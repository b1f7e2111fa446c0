#include "common/ascii_case.h"

#include <gtest/gtest.h>

namespace {

struct FoldCase {
    const char* a;
    const char* b;
    int order;
};

// Only A to Z fold; bytes above 0x7F (the halves of double-byte characters)
// order as unsigned and are never folded, and a prefix sorts first.
TEST(AsciiCase, FoldsOnlyTheAsciiLettersAndOrdersBytesUnsigned) {
    const FoldCase cases[] = {
        {"Photo.JPG", "photo.jpg", 0},
        {"", "", 0},
        {"abc", "abd", -1},
        {"ABD", "abc", 1},
        {"ab", "abc", -1},
        {"abc", "AB", 1},
        {"[", "a", -1},
        {"[", "A", -1},
        {"\x82\x60", "\x82\x81", -1},
        {"\xC0", "\xE0", -1},
        {"a\xFF", "A\x01", 1},
        {"@", "`", -1},
    };
    for (const FoldCase& c : cases) {
        EXPECT_EQ(c.order, CompareIgnoringAsciiCase(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(-c.order, CompareIgnoringAsciiCase(c.b, c.a)) << c.b << " / " << c.a;
        EXPECT_EQ(c.order == 0 ? 1 : 0, EqualsIgnoringAsciiCase(c.a, c.b)) << c.a << " / " << c.b;
    }
}

TEST(AsciiCase, NullTextsAreNeverEqual) {
    EXPECT_EQ(0, EqualsIgnoringAsciiCase(nullptr, "a"));
    EXPECT_EQ(0, EqualsIgnoringAsciiCase("a", nullptr));
    EXPECT_EQ(0, EqualsIgnoringAsciiCase(nullptr, nullptr));
}

}  // namespace
