// The source-image page of the real program: the source picture with its
// size and date, the thumbnail cache on a second showing, files dropped on
// the source view, and the open-picture dialog driven with real keys.

#include <gtest/gtest.h>
#include <stdio.h>
#include <utime.h>

#include <string>

#include "quenby/shell/date_text.h"
#include "quenby/shell/size_text.h"
#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/dropped_files.h"
#include "quenby/tests/gui/gui_harness.h"
#include "quenby_test_config.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kSourceView = 1008;
constexpr int kPixelSizeText = 1003;
constexpr int kFileSizeText = 1004;
constexpr int kDateText = 1005;
constexpr int kReferenceButton = 1235;
constexpr int kFileNameCombo = 0x47c;

const gui::Rgb kRed = {220, 20, 20};
const gui::Rgb kBlue = {20, 20, 220};

std::string Plain(int width, int height, gui::Rgb colour) {
    Rgb pixel = {static_cast<uint8_t>(colour.r), static_cast<uint8_t>(colour.g), static_cast<uint8_t>(colour.b)};
    return BmpBytes(width, height, [pixel](int, int) { return pixel; });
}

// Sets access and write time alike, in seconds since 1970. Tests use it to fix the date the page
// shows, or to make a rewritten file look unchanged.
bool SetWriteTime(const std::string& path, long stamp) {
    utimbuf times = {static_cast<time_t>(stamp), static_cast<time_t>(stamp)};
    return utime(path.c_str(), &times) == 0;
}

// The expected text comes from the program's own formatter, so the tests check which size is
// shown, not how it is written. DateText does the same for dates.
std::string SizeText(uint32_t bytes) {
    char text[32];
    FormatSizeText(text, sizeof text, bytes, 0);
    return text;
}

std::string DateText(long stamp) {
    char text[kDateTextSize];
    FormatDateText(static_cast<int32_t>(stamp), text, sizeof text);
    return text;
}

// A picture of the demo folder made at build time (a photograph-like JPEG).
std::string DemoPicture(const char* name) {
    return std::string(QUENBY_BINARY_DIR) + "\\gui-pictures\\" + name;
}

// Polls the program's own top-level windows for a visible dialog with exactly this title, and
// returns null when the wait runs out. Windows of other programs with the same title are not
// considered.
HWND FindProcessDialog(const gui::Program& program, const std::string& title) {
    HWND found = nullptr;
    gui::WaitUntil([&] {
        found = nullptr;
        for (HWND window : program.TopWindows()) {
            if (gui::ClassOf(window) == "#32770" && IsWindowVisible(window) && gui::TextOf(window) == title) {
                found = window;
            }
        }
        return found != nullptr;
    });
    return found;
}

bool WaitForPlace(HWND dialog, int x, int y) {
    return gui::WaitUntil([&] {
        RECT rect = gui::ScreenRectOf(dialog);
        return rect.left == x && rect.top == y;
    });
}

// Starts the program on a given source and reads the page back. Handles are looked up anew through
// Panel, Page and FindView, because the page is made again when the tab changes and an old handle
// would then be dead. The lookups follow mainWindow, so a test that starts another program only
// has to reassign that.
class SourcePage : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        gui::RemoveSettingsFile();
    }
    // Settings written by WriteSettings or by the program itself should not outlive the test.
    void TearDown() override { gui::RemoveSettingsFile(); }

    void Launch(const std::string& source, const char* japanese = "False") {
        mainWindow = gui::StartQuenby(program, {"launch", source, japanese});
        ASSERT_NE(nullptr, mainWindow);
        // The main window can exist before its page does, and most helpers below need the page and
        // its view.
        ASSERT_TRUE(gui::WaitUntil([&] { return FindView() != nullptr; }));
        gui::WaitForIdle(mainWindow);
    }

    HWND Panel() const { return gui::SearchPanelOf(mainWindow); }
    HWND Page() const {
        HWND panel = Panel();
        return panel ? gui::FindDescendant(panel, "#32770", nullptr) : nullptr;
    }
    // A missing window at any level gives null, which lets callers poll while the page is being
    // built.
    HWND FindView() const {
        HWND page = Page();
        HWND placeholder = page ? GetDlgItem(page, kSourceView) : nullptr;
        return placeholder ? gui::FindDescendant(placeholder, "QuenbySrcViewClass", nullptr) : nullptr;
    }
    std::string PageText(int id) const { return gui::TextOf(GetDlgItem(Page(), id)); }

    // Pixels of the source view in the colour.
    int ViewPixels(gui::Rgb colour) {
        // Painting should be finished before the capture, or the count could come from a
        // half-drawn view.
        gui::WaitForIdle(mainWindow);
        return gui::CountPixels(gui::CaptureClient(FindView()), colour, 16);
    }

    void ClickTab(int tab) { ASSERT_TRUE(gui::ClickTab(GetDlgItem(Panel(), gui::kTabControlId), tab)); }

    // A real click on the source view.
    void ClickView(int x, int y, int button) {
        ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(FindView(), x, y), button));
    }

    // Tests call this before Launch. The section header is added here, while each line passed in
    // needs its own line ending.
    void WriteSettings(const std::string& lines) {
        std::string path = gui::SettingsFilePath();
        // The result is ignored since the folder may already exist; if it could not be made, the
        // write below fails the test.
        CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);
        ASSERT_TRUE(WriteFileBytes(path, "[Geometry]\r\n" + lines));
    }

    TempDir dir;
    gui::Program program;
    HWND mainWindow = nullptr;
};

TEST_F(SourcePage, ShowsThePictureWithItsSizeAndDate) {
    std::string path = dir.Child("wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Plain(300, 200, kRed)));
    ASSERT_TRUE(SetWriteTime(path, 1023456789));
    Launch(path);
    EXPECT_EQ("Image search - " + path, gui::TextOf(mainWindow));
    EXPECT_EQ("300 x 200", PageText(kPixelSizeText));
    // A row takes 300 * 3 = 900 bytes, already a multiple of 4 and so without padding; 54 bytes of
    // headers bring the file to 180054.
    EXPECT_EQ(SizeText(54 + 900 * 200), PageText(kFileSizeText));
    EXPECT_EQ(DateText(1023456789), PageText(kDateText));
    // Reduced to 104 x 69, drawn unscaled.
    int red = ViewPixels(kRed);
    // Scaling the width to 104 gives a height of 200 * 104 / 300, cut to 69. That makes 7176
    // pixels, give or take 173, about one row and one column.
    EXPECT_NEAR(104 * 69, red, 104 + 69);
    gui::SaveScreenshot(mainWindow, "wide");
}

TEST_F(SourcePage, TheJapaneseInterfaceHasItsOwnTexts) {
    std::string path = dir.Child("wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Plain(300, 200, kRed)));
    Launch(path, "True");
    EXPECT_EQ("画像検索 - " + path, gui::TextOf(mainWindow));
    EXPECT_EQ("300 × 200", PageText(kPixelSizeText));
    gui::SaveScreenshot(mainWindow, "japanese");
    // The first program is ended before the second starts, and mainWindow then moves to the second
    // so that the page helpers read from it.
    ASSERT_TRUE(program.CloseWindowAndWait(mainWindow));

    gui::Program second;
    gui::LaunchOptions options;
    options.arguments = {"launch", dir.Child("gone.bmp"), "True"};
    ASSERT_TRUE(second.Start(options));
    mainWindow = second.WaitForWindow("QuenbyClass");
    ASSERT_NE(nullptr, mainWindow);
    ASSERT_TRUE(gui::WaitUntil([&] { return FindView() != nullptr; }));
    EXPECT_EQ("？ × ？", PageText(kPixelSizeText));
}

TEST_F(SourcePage, ASmallPictureIsNotReduced) {
    std::string path = dir.Child("small.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Plain(50, 20, kRed)));
    Launch(path);
    EXPECT_EQ("50 x 20", PageText(kPixelSizeText));
    EXPECT_EQ(50 * 20, ViewPixels(kRed));
}

TEST_F(SourcePage, AMissingSourceShowsQuestionMarksAndNoSize) {
    Launch(dir.Child("gone.bmp"));
    // A source that was named but does not exist shows question marks; a launch without a source,
    // tested below, leaves all three texts empty.
    EXPECT_EQ("? x ?", PageText(kPixelSizeText));
    EXPECT_EQ("", PageText(kFileSizeText));
    EXPECT_EQ("", PageText(kDateText));
    EXPECT_EQ(0, ViewPixels(kRed));
}

TEST_F(SourcePage, WithoutASourceThePageShowsNoPictureData) {
    for (const char* language : {"False", "True"}) {
        gui::Program program;
        mainWindow = gui::StartQuenby(program, {"launch", "", language});
        ASSERT_NE(nullptr, mainWindow) << language;
        ASSERT_TRUE(gui::WaitUntil([&] { return FindView() != nullptr; }));
        for (int id : {kPixelSizeText, kFileSizeText, kDateText}) {
            EXPECT_EQ("", PageText(id)) << language << " " << id;
        }
        // Back from the other tab, the page is made anew.
        ClickTab(1);
        ClickTab(0);
        ASSERT_TRUE(gui::WaitUntil([&] { return FindView() != nullptr; }));
        EXPECT_EQ("", PageText(kPixelSizeText)) << language;
        gui::SaveScreenshot(mainWindow, std::string("no-source-") + language);
        ASSERT_TRUE(program.CloseWindowAndWait(mainWindow));
    }
}

TEST_F(SourcePage, AChosenSourceThatIsGoneShowsNoSizeOfTheOneBefore) {
    std::string path = dir.Child("source.bmp");
    std::string picture = Plain(120, 80, kRed);
    ASSERT_TRUE(WriteFileBytes(path, picture));
    Launch(path);
    // A size must be showing first, or the empty text at the end would prove nothing.
    ASSERT_EQ(SizeText(static_cast<uint32_t>(picture.size())), PageText(kFileSizeText));
    ASSERT_TRUE(gui::PostDroppedFiles(FindView(), {dir.Child("gone.bmp")}, POINT{10, 10}));
    // The file size is read only after the pixel text has changed, which shows that the new source
    // has been taken in.
    ASSERT_TRUE(gui::WaitUntil([&] { return PageText(kPixelSizeText) == "? x ?"; }));
    EXPECT_EQ("", PageText(kFileSizeText));
}

// Shown again after a tab switch, the picture comes from the folder's
// thumbnail cache: a file changed behind the cache's back (same size and
// write time) still shows its first look.
TEST_F(SourcePage, TheSecondShowingDecodesNothing) {
    std::string path = dir.Child("source.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Plain(120, 80, kRed)));
    ASSERT_TRUE(SetWriteTime(path, 1100000000));
    Launch(path);
    // 120 x 80 reduces to about 104 x 69, or 7176 pixels, so 5000 tells a drawn picture from an
    // empty view with room to spare.
    ASSERT_GT(ViewPixels(kRed), 5000);
    EXPECT_TRUE(FileExists(dir.Child("ZR.ZRSN")));

    // The same dimensions give the same file size, and the stamp is put back next, so neither
    // value tells the two files apart.
    ASSERT_TRUE(WriteFileBytes(path, Plain(120, 80, kBlue)));
    ASSERT_TRUE(SetWriteTime(path, 1100000000));
    ClickTab(1);
    ClickTab(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return FindView() != nullptr; }));
    EXPECT_GT(ViewPixels(kRed), 5000);
    EXPECT_EQ(0, ViewPixels(kBlue));
}

TEST_F(SourcePage, ADropTakesTheFirstFile) {
    std::string first = dir.Child("first.bmp"), second = dir.Child("second.bmp"), third = dir.Child("third.bmp");
    ASSERT_TRUE(WriteFileBytes(dir.Child("start.bmp"), Plain(30, 30, kRed)));
    // Only the first file is blue and 40 x 30, so title, size text and colour each show which file
    // was taken.
    ASSERT_TRUE(WriteFileBytes(first, Plain(40, 30, kBlue)));
    ASSERT_TRUE(WriteFileBytes(second, Plain(60, 60, kRed)));
    ASSERT_TRUE(WriteFileBytes(third, Plain(70, 70, kRed)));
    Launch(dir.Child("start.bmp"));
    ASSERT_TRUE(gui::PostDroppedFiles(FindView(), {first, second, third}, POINT{20, 20}));
    // After a drop the title is the bare path, without the words that precede it at launch.
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::TextOf(mainWindow) == first; })) << gui::TextOf(mainWindow);
    EXPECT_EQ("40 x 30", PageText(kPixelSizeText));
    EXPECT_EQ(40 * 30, ViewPixels(kBlue));
    EXPECT_EQ(0, ViewPixels(kRed));
    gui::SaveScreenshot(mainWindow, "dropped");
}

TEST_F(SourcePage, ADroppedPathTooLongForTheSourceIsIgnored) {
    std::string start = dir.Child("start.bmp");
    ASSERT_TRUE(WriteFileBytes(start, Plain(30, 30, kRed)));
    Launch(start);
    std::string title = gui::TextOf(mainWindow);
    // The file is never created; the length of its path, 3 + 1100 + 4 = 1107 characters, is what
    // counts.
    std::string tooLong = "C:\\" + std::string(1100, 'x') + ".bmp";
    ASSERT_TRUE(gui::PostDroppedFiles(FindView(), {tooLong}, POINT{20, 20}));
    // Nothing is expected to change, so there is no text to poll for; the test lets the window
    // settle and then compares.
    gui::WaitForIdle(mainWindow);
    EXPECT_EQ(title, gui::TextOf(mainWindow));
    EXPECT_EQ("30 x 30", PageText(kPixelSizeText));
    EXPECT_TRUE(program.Running());
}

TEST_F(SourcePage, ThePictureChosenWithRealKeysBecomesTheSource) {
    // With no settings the dialog goes to 100, 100, so finding it at 120, 90 shows that these
    // values were used.
    WriteSettings("srcX=120\r\nsrcY=90\r\nsrcW=860\r\nsrcH=520\r\n");
    std::string start = dir.Child("start.bmp"), chosen = dir.Child("chosen.bmp");
    ASSERT_TRUE(WriteFileBytes(start, Plain(30, 30, kRed)));
    ASSERT_TRUE(WriteFileBytes(chosen, Plain(64, 48, kBlue)));
    Launch(start);
    HWND reference = GetDlgItem(Page(), kReferenceButton);
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(reference, 10, 5)));
    HWND dialog = FindProcessDialog(program, "Source image");
    ASSERT_NE(nullptr, dialog);
    // The dialog is placed from the settings a moment after it shows.
    EXPECT_TRUE(WaitForPlace(dialog, 120, 90));
    gui::SaveScreenshot(dialog, "dialog");
    HWND combo = GetDlgItem(dialog, kFileNameCombo);
    // The combo box holds the field for typing as a child; its handle is needed for the click that
    // gives it the focus.
    HWND edit = combo ? gui::FindDescendant(combo, "Edit", nullptr) : nullptr;
    ASSERT_NE(nullptr, edit);
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(edit, 5, 5)));
    // Selects whatever name is already there, so that the typing replaces it.
    ASSERT_TRUE(gui::PressKeys("ctrl+a"));
    // A bare name works only if the dialog stands in the folder of start.bmp.
    ASSERT_TRUE(gui::TypeText("chosen.bmp"));
    ASSERT_TRUE(gui::PressKeys("Return"));
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::TextOf(mainWindow) == chosen; })) << gui::TextOf(mainWindow);
    EXPECT_EQ("64 x 48", PageText(kPixelSizeText));
    EXPECT_EQ(64 * 48, ViewPixels(kBlue));
}

TEST_F(SourcePage, CancellingTheDialogStillStoresItsPlace) {
    std::string start = dir.Child("start.bmp");
    ASSERT_TRUE(WriteFileBytes(start, Plain(30, 30, kRed)));
    Launch(start);
    std::string title = gui::TextOf(mainWindow);
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(GetDlgItem(Page(), kReferenceButton), 10, 5)));
    HWND dialog = FindProcessDialog(program, "Source image");
    ASSERT_NE(nullptr, dialog);
    // This is the place used when no settings exist, and the dialog takes it shortly after it
    // appears. Moving the dialog before that could let the program's own placement overwrite the
    // new one.
    ASSERT_TRUE(WaitForPlace(dialog, 100, 100));
    SetWindowPos(dialog, nullptr, 210, 150, 880, 540, SWP_NOZORDER);
    gui::WaitForIdle(dialog);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(title, gui::TextOf(mainWindow));
    // The settings are read only after the program has ended, so that whatever it stores on
    // closing is in the file.
    ASSERT_TRUE(program.CloseWindowAndWait(mainWindow));
    std::string settings = ReadFileBytes(gui::SettingsFilePath());
    EXPECT_NE(std::string::npos, settings.find("srcX=210")) << settings;
    EXPECT_NE(std::string::npos, settings.find("srcY=150")) << settings;
    // srcW and srcH hold width and height, not the far edges: 880 rather than 210 + 880 = 1090.
    EXPECT_NE(std::string::npos, settings.find("srcW=880")) << settings;
    EXPECT_NE(std::string::npos, settings.find("srcH=540")) << settings;
}

// The text of a message box: its static control that carries text.
std::string MessageText(HWND box) {
    // Goes through the static children in turn, passing the last one found as the starting point.
    // A static control without text, such as one that holds an icon, is skipped; with no text
    // anywhere the result is empty.
    for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
         child = FindWindowExA(box, child, "Static", nullptr)) {
        std::string text = gui::TextOf(child);
        if (!text.empty()) {
            return text;
        }
    }
    return std::string();
}

TEST_F(SourcePage, AClickOpensThePictureWithItsProgram) {
    // A source that is gone: the shell cannot open it, and says so.
    std::string gone = dir.Child("gone.bmp");
    Launch(gone);
    ClickView(30, 30, 1);
    HWND box = FindProcessDialog(program, "Open File");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(gone + " could not execute.", MessageText(box));
    gui::SaveScreenshot(box, "open-failed");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !IsWindow(box); }));
}

TEST_F(SourcePage, ARightClickOffersTheSourceMenu) {
    std::string path = dir.Child("source.bmp");
    ASSERT_TRUE(WriteFileBytes(path, Plain(30, 30, kRed)));
    Launch(path);
    // Right-clicks the view and waits for the menu. It is needed twice, because the first menu is
    // closed before an item is chosen.
    auto openMenu = [&]() -> HWND {
        ClickView(40, 40, 3);
        return gui::WaitForMenu(program);
    };
    HWND menu = openMenu();
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "source-menu");
    EXPECT_TRUE(gui::CloseMenu(menu));

    // Its first item, Delete, asks the shell to send the file to the
    // recycle bin; the shell asks first, and No keeps it.
    menu = openMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(gui::ChooseInMenu(menu, 0));
    HWND confirm = FindProcessDialog(program, "Confirm file deletion");
    ASSERT_NE(nullptr, confirm);
    HWND no = gui::FindDescendant(confirm, "Button", "&No");
    ASSERT_NE(nullptr, no);
    PostMessageW(no, BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !IsWindow(confirm); }));
    EXPECT_TRUE(FileExists(path));
}

TEST_F(SourcePage, APhotographShowsWhole) {
    // A copy, so that the thumbnail cache is written beside it and not in
    // the build folder.
    std::string photograph = dir.Child("sunset.jpg");
    ASSERT_TRUE(CopyFileA(DemoPicture("sunset.jpg").c_str(), photograph.c_str(), FALSE));
    Launch(photograph);
    EXPECT_EQ("640 x 480", PageText(kPixelSizeText));
    // The 104 x 78 thumbnail leaves the rest of the view in the face colour.
    gui::Image view = gui::CaptureClient(FindView());
    // A photograph has no single colour to count, so its surroundings are counted instead: 640 x
    // 480 reduced to a width of 104 is 78 high and covers 8112 pixels. The count may be off by up
    // to 400.
    int face = gui::CountPixels(view, gui::SystemColour(COLOR_BTNFACE), 0);
    EXPECT_NEAR(view.width * view.height - 104 * 78, face, 400);
    gui::SaveScreenshot(mainWindow, "photograph");
}

}  // namespace
