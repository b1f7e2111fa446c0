/*
 * Checks the window helpers that write counts into a panel, make the list font and answer a memory
 * check. The counts go to real child controls whose text is read back, and fonts are judged by
 * their description and by the pixels they draw. Interface language, current tab page and made
 * fonts are shared by the whole process, so the tests set what they need first and put it back
 * afterwards.
 */
#include "quenby/shell/ui_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "quenby/shell/panel_ids.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/tab_pages.h"

namespace {

// Replaces all startup values, not just the language: the others become zero.
void UseInterfaceLanguage(int japanese) {
    StartupValues values = {};
    values.japanese = japanese;
    SetStartupValues(values);
}

// Converts to UTF-8 so that Japanese window texts can be compared with the plain string literals
// in the tests.
std::string WideTextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

// A panel with the control the service writes; message-only windows need
// no display.
class Panel : public ::testing::Test {
  protected:
    void SetUp() override {
        panel_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, panel_);
        for (int id : {kResultGroupBox, kGroupCountText}) {
            // For a child window the menu parameter carries the control id, which GetDlgItem later
            // looks up. The text "before" marks a control nobody has written to.
            HWND control = CreateWindowExW(0, L"STATIC", L"before", WS_CHILD, 0, 0, 10, 10, panel_,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            ASSERT_NE(nullptr, control);
        }
    }
    void TearDown() override {
        // The current page is cleared before the panel is destroyed, so that no handle to a dead
        // window stays registered as the page.
        SetCurrentTabPage(-1, nullptr);
        UseInterfaceLanguage(0);
        if (panel_) {
            DestroyWindow(panel_);
        }
    }
    std::string Text(int id) const { return WideTextOf(GetDlgItem(panel_, id)); }

    HWND panel_ = nullptr;
};

TEST_F(Panel, ResultCountReadsInTheInterfaceLanguage) {
    UseInterfaceLanguage(0);
    ShowResultCount(panel_, 12);
    EXPECT_EQ("Result images ( 12 files )", Text(kResultGroupBox));
    UseInterfaceLanguage(1);
    ShowResultCount(panel_, 0);
    EXPECT_EQ("検索結果画像 ( 0 ファイル )", Text(kResultGroupBox));
    // A null panel has no text to check; the call only has to return.
    ShowResultCount(nullptr, 3);
}

// The two cases that must not write come first, because "before" is lost with the first real
// write. Only page 1 accepts the count. Its text stays English in the Japanese interface too,
// unlike the result count.
TEST_F(Panel, GroupCountIsWrittenOnlyWhileTheSearchAllPageIsCurrent) {
    SetCurrentTabPage(0, panel_);
    ShowGroupCount(5);
    EXPECT_EQ("before", Text(kGroupCountText));
    SetCurrentTabPage(-1, nullptr);
    ShowGroupCount(5);
    EXPECT_EQ("before", Text(kGroupCountText));
    SetCurrentTabPage(1, panel_);
    ShowGroupCount(5);
    EXPECT_EQ("( 5 files )", Text(kGroupCountText));
    UseInterfaceLanguage(1);
    ShowGroupCount(0);
    EXPECT_EQ("( 0 files )", Text(kGroupCountText));
}

LOGFONTW Describe(HFONT font) {
    LOGFONTW description = {};
    GetObjectW(font, sizeof description, &description);
    return description;
}

// Asking twice in one language gives the same handle, and the other language gives a different
// one. Callers share these fonts, so they must not delete them one by one; DeleteListFonts ends
// them all.
TEST(MakeListFont, MakesOneSharedFontOfTheInterfaceLanguage) {
    UseInterfaceLanguage(0);
    HFONT english = MakeListFont();
    ASSERT_NE(nullptr, english);
    EXPECT_EQ(english, MakeListFont());
    LOGFONTW description = Describe(english);
    EXPECT_STREQ(L"MS Sans Serif", description.lfFaceName);
    EXPECT_EQ(12, description.lfHeight);
    EXPECT_EQ(6, description.lfWidth);
    EXPECT_EQ(FW_NORMAL, description.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, description.lfCharSet);

    UseInterfaceLanguage(1);
    HFONT japanese = MakeListFont();
    ASSERT_NE(nullptr, japanese);
    EXPECT_NE(english, japanese);
    description = Describe(japanese);
    // Every system this build runs on has "MS UI Gothic".
    EXPECT_STREQ(L"MS UI Gothic", description.lfFaceName);
    EXPECT_EQ(5, description.lfWidth);

    DeleteListFonts();
    // GetObjectType gives 0 for a handle that is no longer a GDI object, so both languages' fonts
    // must be gone, not just the current one.
    EXPECT_EQ(0, GetObjectType(japanese));
    EXPECT_EQ(0, GetObjectType(english));
    // A new font must be made instead of a remembered, deleted handle being returned. The handle's
    // value is not compared, as the system may use an old one again.
    HFONT again = MakeListFont();
    EXPECT_NE(nullptr, again);
    DeleteListFonts();
    UseInterfaceLanguage(0);
}

// The answer is a plain 1, not the value passed in: -1 gives 1 as well.
TEST(CheckMemory, ANonZeroValueAnswersOneWithoutABox) {
    EXPECT_EQ(1, CheckMemory(1));
    EXPECT_EQ(1, CheckMemory(-1));
}

// The pixels of a text drawn in the font (black on white, 64 x 16).
std::string Drawn(HFONT font, const wchar_t* text) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a one-colour bitmap and
    // would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 16);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all = {0, 0, 64, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, text, lstrlenW(text));
    std::string pixels;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 64; x++) {
            // One character per pixel, row by row, 1024 in all, so two drawings can be compared as
            // strings. Any shade other than pure white counts as drawn.
            pixels += GetPixel(dc, x, y) == RGB(255, 255, 255) ? '.' : '#';
        }
    }
    // The old objects go back in before the clean-up, since a bitmap still selected into a context
    // cannot be properly deleted. The font belongs to the caller and is left alone.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<int*>(found) = 1;
    // Returning 0 ends the enumeration, as one match is enough. The flag is reached through the
    // pointer passed as the last parameter.
    return 0;
}

bool HaveFontFamily(const wchar_t* face) {
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted = {};
    // With this character set the enumeration covers the named face in whatever character sets it
    // has.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    int found = 0;
    EnumFontFamiliesExW(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found != 0;
}

// Japanese file names in the grid draw as characters in both interface
// languages, not as the boxes of missing glyphs (what two private-use
// characters draw); and the title bar has the font of its buttons.
TEST(ListFont, JapaneseNamesDrawAsCharactersInBothLanguages) {
    const char* display = getenv("DISPLAY");
    if (!display || !display[0]) {
        GTEST_SKIP() << "needs an X display (DISPLAY unset)";
    }
    const wchar_t kJapanese[] = L"\u65E5\u672C";
    const wchar_t kMissing[] = L"\uE000\uE001";
    for (int japanese : {0, 1}) {
        UseInterfaceLanguage(japanese);
        HFONT font = MakeListFont();
        ASSERT_NE(nullptr, font);
        // A font without the Japanese glyphs would draw the same boxes for both texts, and the two
        // strings would be equal.
        EXPECT_NE(Drawn(font, kMissing), Drawn(font, kJapanese)) << "list font, Japanese interface " << japanese;
        DeleteListFonts();
    }
    UseInterfaceLanguage(0);
    // The title bar's buttons are glyphs of this font.
    EXPECT_TRUE(HaveFontFamily(L"Marlett"));
}

}  // namespace
