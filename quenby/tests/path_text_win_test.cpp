// Paths in the program's windows under the system code pages 1252 and 932:
// a path is 8-bit text in the system code page, and the bytes of some names
// happen to be valid UTF-8 too. This program has no manifest (the
// program's own would make the code page UTF-8); the build runs it once
// under each code page and QUENBY_EXPECT_CP names the one it must have.

#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <string>

#include "common/wide_text.h"
#include "quenby/shell/search_run.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/ui_text.h"

namespace {

constexpr int kFolderField = 1237;

// "C:\" and the bytes C3 B1, which as UTF-8 would be "ñ".
const char kFolder[] = "C:\\\xC3\xB1";

struct CodePageCase {
    UINT codePage;
    const wchar_t* folderShown;  // kFolder as the code page reads it
    const wchar_t* missing;      // a character the code page lacks
};

const CodePageCase kCases[] = {
    // Code page 1252 has no "Ā", but "A" comes close.
    {1252, L"C:\\\u00C3\u00B1", L"C:\\\u0100"},
    // Half-width katakana "ﾃｱ"; Shift-JIS has no "€".
    {932, L"C:\\\uFF83\uFF71", L"C:\\\u20AC"},
};

const CodePageCase* CaseOfThisCodePage() {
    for (const CodePageCase& c : kCases) {
        if (c.codePage == GetACP()) {
            return &c;
        }
    }
    return nullptr;
}

// A window holding the search panel's folder field, as the panel holds it.
class PathText : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* expected = getenv("QUENBY_EXPECT_CP");
        if (expected && static_cast<UINT>(atoi(expected)) != GetACP()) {
            FAIL() << "the locale gave code page " << GetACP() << ", not " << expected;
        }
        codePage_ = CaseOfThisCodePage();
        if (!codePage_) {
            GTEST_SKIP() << "needs code page 1252 or 932, have " << GetACP();
        }
        const char* display = getenv("DISPLAY");
        if (!display || !display[0]) {
            GTEST_SKIP() << "windows need an X display (DISPLAY unset)";
        }
        panel_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, panel_);
        field_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 300, 20, panel_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFolderField)), nullptr, nullptr);
        ASSERT_NE(nullptr, field_);
    }
    void TearDown() override {
        if (panel_) {
            DestroyWindow(panel_);
        }
    }

    std::wstring Shown(HWND window) const {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        return text;
    }

    const CodePageCase* codePage_ = nullptr;
    HWND panel_ = nullptr;
    HWND field_ = nullptr;
};

TEST_F(PathText, TheStartFolderShowsInTheCodePageAndComesBackWhole) {
    StartupValues values = {};
    strcpy(values.searchFolder, kFolder);
    SetStartupValues(values);
    InitSearchRun(panel_);
    EXPECT_EQ(codePage_->folderShown, Shown(field_));
    char back[1024] = "?";
    ASSERT_EQ(1, GetDlgItemPathText(panel_, kFolderField, back, sizeof back));
    EXPECT_STREQ(kFolder, back);
}

TEST_F(PathText, AFolderTheCodePageCannotNameIsNoFolder) {
    SetWindowTextW(field_, codePage_->missing);
    char back[1024] = "?";
    EXPECT_EQ(0, GetDlgItemPathText(panel_, kFolderField, back, sizeof back));
    EXPECT_STREQ("", back);
}

TEST_F(PathText, ATitleJoinsAProgramTextAndAPath) {
    std::string path = std::string(kFolder) + "\\a.jpg";
    ASSERT_EQ(1, SetWindowTextWithPath(panel_, "画像検索", path.c_str()));
    EXPECT_EQ(std::wstring(L"\u753B\u50CF\u691C\u7D22 - ") + codePage_->folderShown + L"\\a.jpg", Shown(panel_));
    ASSERT_EQ(1, SetWindowTextWithPath(panel_, nullptr, path.c_str()));
    EXPECT_EQ(std::wstring(codePage_->folderShown) + L"\\a.jpg", Shown(panel_));
}

TEST(CodePageText, APathsBytesAreReadInTheCodePageAlone) {
    const CodePageCase* codePage = CaseOfThisCodePage();
    if (!codePage) {
        GTEST_SKIP() << "needs code page 1252 or 932, have " << GetACP();
    }
    wchar_t wide[64];
    ASSERT_GT(CodePageTextToWide(kFolder, wide, 64), 0);
    EXPECT_STREQ(codePage->folderShown, wide);
    char back[64] = "?";
    ASSERT_EQ(1, WideToCodePageText(wide, back, sizeof back));
    EXPECT_STREQ(kFolder, back);
    // No near character in its place: that would be another folder.
    EXPECT_EQ(0, WideToCodePageText(codePage->missing, back, sizeof back));
}

}  // namespace
