/*
 * Checks that WideText holds the UTF-16 form of a UTF-8 text, and null for null.
 */
#include "common/wide_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, ConvertsUtf8AndRefusesNull) {
    WideText wide("検索 a.jpg");
    ASSERT_NE(nullptr, wide.get());
    EXPECT_STREQ(L"\u691C\u7D22 a.jpg", wide.get());
    WideText none(nullptr);
    EXPECT_EQ(nullptr, none.get());
}

}  // namespace
