/*
 * Checks the helpers that read a number from typed text and bring it into range, and those that
 * turn two counts into a progress text and a bar position. An empty field and an unreadable one
 * are tested apart, since they do not give the same result everywhere. Numbers above a maximum
 * come back as that maximum.
 */
#include "quenby/shell/search_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScanLeadingInteger, ReadsAsPercentD) {
    const struct {
        const char* text;
        int found;
        int value;
    } cases[] = {
        {"70", 1, 70},
        {"  -3", 1, -3},
        {"+12abc", 1, 12},
        {"\t150%", 1, 150},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"- 5", 0, 0},
        {"99999999999", 1, 2147483647},
        {"-99999999999", 1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // A row that finds no number expects 0, which is also the starting value, so a scan that
        // leaves the output alone passes as well as one that stores 0.
        int value = 0;
        EXPECT_EQ(c.found, ScanLeadingInteger(c.text, &value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(CheckNumberFieldText, ReplacesOutOfRangeNumbers) {
    const struct {
        const char* text;
        int maximum;
        const char* replacement;  // nullptr: the text stays
    } cases[] = {
        {"150", 100, "100"},       {"-3", 100, "0"},          {"100", 100, nullptr},
        {"0", 100, nullptr},       {"", 100, nullptr},        {"abc", 100, nullptr},
        {"40000", 32768, "32768"}, {"32768", 32768, nullptr}, {"-1", 32768, "0"},
    };
    for (const auto& c : cases) {
        char replacement[16] = "";
        int replaced = CheckNumberFieldText(c.text, c.maximum, replacement, sizeof(replacement));
        EXPECT_EQ(c.replacement != nullptr, replaced != 0) << c.text;
        if (c.replacement) {
            EXPECT_STREQ(c.replacement, replacement) << c.text;
        }
    }
}

// An empty field gives 70 from both functions. Text without a number gives 70 for the rate, but
// the caller's second argument, here 5, for the next count.
TEST(RunValues, RateAndNextCountFromTheFields) {
    EXPECT_EQ(70, RateFromFieldText(""));
    EXPECT_EQ(70, RateFromFieldText("x"));
    EXPECT_EQ(100, RateFromFieldText("250"));
    EXPECT_EQ(0, RateFromFieldText("-8"));
    EXPECT_EQ(85, RateFromFieldText("85"));

    EXPECT_EQ(70, NextCountFromFieldText("", 5));
    EXPECT_EQ(5, NextCountFromFieldText("none", 5));
    EXPECT_EQ(12, NextCountFromFieldText("12", 5));
    EXPECT_EQ(32768, NextCountFromFieldText("40000", 5));
    // A negative count taken as unsigned is huge, so it becomes the maximum.
    EXPECT_EQ(32768, NextCountFromFieldText("-1", 5));
}

// The position runs from 0 to 10000 and is rounded: 2 of 3 is 6666.7 and gives 6667. In the last
// row done times 10000 does not fit in 32 bits.
TEST(Progress, TextAndBarPosition) {
    const struct {
        int total;
        int done;
        const char* text;
        int position;
    } cases[] = {
        {10, 3, "3 / 10", 3000},
        {7, 0, "0 / 7", 0},
        {0, 0, "0 / 0", 0},
        {3, 2, "2 / 3", 6667},
        {5, 5, "5 / 5", 10000},
        {0, 4, "4 / 0", 10000},
        {2000000000, 1999999999, "1999999999 / 2000000000", 10000},
    };
    for (const auto& c : cases) {
        char text[32];
        FormatProgressText(c.total, c.done, text, sizeof(text));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(c.position, ProgressBarPosition(c.total, c.done)) << c.text;
    }
}

}  // namespace
