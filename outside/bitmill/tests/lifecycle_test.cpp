/*
 * Checks that the library can be started twice, shut down, started again and shut down twice in a
 * row, and that its file filter is a well-formed list of text pairs.
 */
#include <string.h>

#include <string>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"

namespace {

TEST(LifeCycle, InitialiseTwiceThenEpilogue) {
    EXPECT_NE(BitMillInitialize(1, "launch", "C:\\program\\"), 0);
    EXPECT_EQ(BitMillUseSpecialLib(1), 1);
    EXPECT_NE(BitMillInitialize(1, "launch", "C:\\program\\"), 0);
    BitMillEpilogue();
    // Decoding and a later start still work.
    EXPECT_NE(BitMillInitialize(1, nullptr, nullptr), 0);
    BitMillEpilogue();
    BitMillEpilogue();
}

TEST(LifeCycle, FileSpecIsAFilterOfPairs) {
    const char* filter = BitMillFileSpecEnd();
    ASSERT_NE(filter, nullptr);
    // Pairs of texts, closed by an empty text.
    int texts = 0;
    bool sawJpeg = false;
    // Each step skips a text and its zero byte; a zero found there is the empty text that ends the
    // list.
    for (const char* p = filter; *p; p += strlen(p) + 1) {
        ++texts;
        if (strstr(p, "*.jpg"))
            sawJpeg = true;
        // Stops the walk early if the closing empty text is missing.
        ASSERT_LT(texts, 100);
    }
    EXPECT_EQ(texts % 2, 0);
    EXPECT_GE(texts, 2);
    EXPECT_TRUE(sawJpeg);
}

}  // namespace
