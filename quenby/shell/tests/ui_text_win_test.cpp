/*
 * Sends Japanese text into a real window and reads it back, and checks at which buffer size
 * reading stops fitting. The fixture gives each test its own small popup window, which is never
 * shown.
 */
#include "quenby/shell/ui_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

class TextWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = getenv("DISPLAY");
        if (!display || !display[0]) {
            GTEST_SKIP() << "windows need an X display (DISPLAY unset)";
        }
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped, and then no window was made.
        if (window_) {
            DestroyWindow(window_);
        }
    }
    HWND window_ = nullptr;
};

TEST_F(TextWindow, JapaneseTextReachesTheWindowWholeAndComesBack) {
    ASSERT_EQ(1, SetWindowTextUtf8(window_, "すべての画像検索"));
    wchar_t wide[32] = {};
    GetWindowTextW(window_, wide, 32);
    // Comparing the wide characters themselves catches a wrong conversion on the way in that the
    // same mistake on the way out would hide.
    EXPECT_STREQ(L"\u3059\u3079\u3066\u306E\u753B\u50CF\u691C\u7D22", wide);
    char back[64];
    ASSERT_EQ(1, GetWindowTextUtf8(window_, back, sizeof back));
    EXPECT_STREQ("すべての画像検索", back);
}

TEST_F(TextWindow, ATextTooLongForTheBufferGivesAnEmptyOne) {
    ASSERT_EQ(1, SetWindowTextUtf8(window_, "画像検索"));
    // 12 bytes and the terminator do not fit in 12.
    char small[12];
    EXPECT_EQ(0, GetWindowTextUtf8(window_, small, sizeof small));
    EXPECT_STREQ("", small);
    char exact[13];
    EXPECT_EQ(1, GetWindowTextUtf8(window_, exact, sizeof exact));
    EXPECT_STREQ("画像検索", exact);
}

}  // namespace
