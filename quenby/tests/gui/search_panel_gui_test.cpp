/*
 * Drives the search panel of the running program through window handles, control ids and messages,
 * and judges it by the text its controls show. SetUp fills a temporary folder with pictures;
 * Launch starts the program on it and sets mainWindow and panel. The other helpers look controls
 * up under panel, so a test must launch first, or assign both handles itself when it starts its
 * own program. The program answers in its own time, so an action is usually followed by polling
 * for the expected text.
 */
#include <gtest/gtest.h>

#include <string>

#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/gui_harness.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

namespace {

// Control ids of the search panel.

constexpr int kSearchTimeoutMs = 60000;

// A picture of stripes and a square; phase shifts the stripes.
std::string PatternPicture(int phase) {
    return BmpBytes(64, 64, [phase](int x, int y) {
        // The stripes are 8 pixels wide and repeat every 16, so phases 0 to 15 give different
        // pictures: with phase 0 column 8 is yellow, with phase 8 it is blue.
        bool stripe = ((x + phase) / 8) % 2 == 0;
        bool square = x > 20 && x < 44 && y > 20 && y < 44;
        if (square) {
            return Rgb{220, 40, 40};
        }
        return stripe ? Rgb{30, 60, 200} : Rgb{240, 240, 80};
    });
}

std::string OtherPicture() {
    return BmpBytes(64, 64, [](int x, int y) {
        // The largest coordinate is 63, so 63 * 4 = 252 still fits a byte.
        return Rgb{static_cast<uint8_t>(x * 4), 90, static_cast<uint8_t>(y * 4)};
    });
}

// The program on a folder of pictures, with its search panel at hand.
class SearchPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        // Stored values of an earlier run must not reach this one. Removing the file also lets a
        // test take its presence as proof that this run wrote it.
        gui::RemoveSettingsFile();
        ASSERT_TRUE(WriteFileBytes(dir.Child("source.bmp"), PatternPicture(0)));
        ASSERT_TRUE(WriteFileBytes(dir.Child("copy.bmp"), PatternPicture(0)));
        ASSERT_TRUE(WriteFileBytes(dir.Child("other.bmp"), OtherPicture()));
    }

    // The third argument picks the interface language: "False" gives English texts, "True"
    // Japanese. A failed ASSERT returns only from the function it stands in, which has to return
    // void, as this helper does.
    void Launch(const char* language = "False") {
        mainWindow = gui::StartQuenby(program, {"launch", dir.Child("source.bmp"), language});
        ASSERT_NE(nullptr, mainWindow);
        panel = gui::SearchPanelOf(mainWindow);
    }

    HWND Control(int id) const { return GetDlgItem(panel, id); }
    std::string TextOf(int id) const { return gui::TextOf(Control(id)); }

    // Large enough that a run lasts while the test stops it.
    void AddManyPictures(int count) {
        std::string folder = dir.MakeDir("many");
        for (int i = 0; i < count; i++) {
            // i % 16 runs through every phase; from p16.bmp on the pictures repeat, so 400 files
            // hold 25 copies of each pattern.
            ASSERT_TRUE(WriteFileBytes(JoinPath(folder, "p" + std::to_string(i) + ".bmp"), PatternPicture(i % 16)));
        }
    }

    // Posting returns at once, so the test can go on to watch the run. One button both starts and
    // stops, so what a press does depends on the state it arrives in.
    void PressStartStop() { PostMessageA(Control(gui::kStartStopId), BM_CLICK, 0, 0); }

    bool WaitForStatus(const std::string& text, int timeoutMs = kSearchTimeoutMs) {
        // The text is read anew on each poll and must match exactly, so a test passes the wording
        // of the language it launched with.
        return gui::WaitUntil([&] { return TextOf(gui::kStatusLineId) == text; }, timeoutMs);
    }

    void RunSearchToTheEnd() {
        PressStartStop();
        ASSERT_TRUE(WaitForStatus("Image search completion")) << TextOf(gui::kStatusLineId);
        // The status is awaited first: the caption already reads Start before the run begins, so
        // waiting for it alone could succeed too early.
        ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStartStopId) == "Start"; }));
    }

    void ClickTab(int tab) { ASSERT_TRUE(gui::ClickTab(Control(gui::kTabControlId), tab)); }

    TempDir dir;
    gui::Program program;
    HWND mainWindow = nullptr;
    HWND panel = nullptr;
};

TEST_F(SearchPanelTest, StartListsTheHits) {
    Launch();
    EXPECT_EQ("Start", TextOf(gui::kStartStopId));
    EXPECT_EQ("No data", TextOf(gui::kStatusLineId));
    EXPECT_EQ("Result images ( 0 files )", TextOf(gui::kResultBoxId));
    gui::SaveScreenshot(mainWindow, "before");

    // Zero allows no extra results below the rate, so only pictures that reach it are listed.
    gui::SetText(Control(gui::kNextCountFieldId), "0");
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(Control(gui::kStartStopId), 10, 5)));
    ASSERT_TRUE(WaitForStatus("Image search completion")) << TextOf(gui::kStatusLineId);
    // The copy reaches the rate; the other picture does not, and the source
    // itself is not compared.
    EXPECT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kResultBoxId) == "Result images ( 1 files )"; }))
        << TextOf(gui::kResultBoxId);
    // The thumbnail cache that showing the source wrote beside it is no
    // candidate.
    EXPECT_TRUE(FileExists(dir.Child("ZR.ZRSN")));
    EXPECT_EQ("2 / 2", TextOf(gui::kProgressTextId));
    EXPECT_EQ("Start", TextOf(gui::kStartStopId));
    gui::SaveScreenshot(mainWindow, "after");
}

TEST_F(SearchPanelTest, WithoutAFolderStartAsksForOneOnBothTabs) {
    const struct {
        const char* language;
        const char* start;
        const char* asked;
    } cases[] = {
        {"False", "Start", "Choose the folder to search with Reference."},
        {"True", "検索開始", "「参照」で探す場所を選んでください。"},
    };
    for (const auto& c : cases) {
        for (int tab : {0, 1}) {
            // No source picture: no folder either.
            gui::Program program;
            // The local program hides the fixture's member, giving each of the four combinations
            // its own; mainWindow and panel are reassigned because the helpers read them.
            mainWindow = gui::StartQuenby(program, {"launch", "", c.language});
            ASSERT_NE(nullptr, mainWindow) << c.language << " tab " << tab;
            panel = gui::SearchPanelOf(mainWindow);
            ASSERT_EQ("", TextOf(gui::kFolderFieldId));
            ClickTab(tab);
            ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(Control(gui::kStartStopId), 10, 5)));
            EXPECT_TRUE(WaitForStatus(c.asked, 10000))
                << c.language << " tab " << tab << ": " << TextOf(gui::kStatusLineId);
            EXPECT_EQ(c.start, TextOf(gui::kStartStopId));
            EXPECT_EQ("0 / 0", TextOf(gui::kProgressTextId));
            gui::SaveScreenshot(mainWindow, "no-folder-" + std::string(c.language) + "-tab" + std::to_string(tab));
            ASSERT_TRUE(program.CloseWindowAndWait(mainWindow));
        }
    }
}

// The rate is held to 0 to 100 and the next count to 0 to 32768: 150 becomes 100, 40000 becomes
// 32768, negative numbers become 0, and 85 and 12 stay. The change alone must trigger this, as no
// key is pressed and no run started.
TEST_F(SearchPanelTest, NumberFieldsAreCheckedAsTheyChange) {
    Launch();
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } cases[] = {
        {gui::kRateFieldId, "150", "100"},   {gui::kRateFieldId, "-3", "0"},
        {gui::kRateFieldId, "85", "85"},     {gui::kNextCountFieldId, "40000", "32768"},
        {gui::kNextCountFieldId, "-7", "0"}, {gui::kNextCountFieldId, "12", "12"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(gui::SetText(Control(c.id), c.typed));
        EXPECT_TRUE(gui::WaitUntil([&] { return TextOf(c.id) == c.shown; }, 3000))
            << c.typed << " shows " << TextOf(c.id);
    }
}

// A run started with both fields empty puts 70 into each of them, so they are read after the run.
TEST_F(SearchPanelTest, EmptyFieldsRunWithSeventy) {
    Launch();
    gui::SetText(Control(gui::kRateFieldId), "");
    gui::SetText(Control(gui::kNextCountFieldId), "");
    RunSearchToTheEnd();
    EXPECT_EQ("70", TextOf(gui::kRateFieldId));
    EXPECT_EQ("70", TextOf(gui::kNextCountFieldId));
    // With 70 extra results allowed, the picture below the rate is listed too.
    EXPECT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kResultBoxId) == "Result images ( 2 files )"; }))
        << TextOf(gui::kResultBoxId);
}

TEST_F(SearchPanelTest, StopEndsTheRunWithTheCancelText) {
    AddManyPictures(400);
    Launch();
    PressStartStop();
    // The second press waits for the Stop caption, since it could otherwise arrive before the
    // button has changed its meaning.
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStartStopId) == "Stop"; }, 10000));
    // Read once without polling, so the program must set this status no later than the caption.
    EXPECT_EQ("During the image search", TextOf(gui::kStatusLineId));
    PressStartStop();
    EXPECT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStartStopId) == "Start"; }, 3000));
    ASSERT_TRUE(WaitForStatus("Cancel to execute Command ."));
    gui::SaveScreenshot(mainWindow, "stopped");
}

TEST_F(SearchPanelTest, EnterInTheRateFieldStartsAndStops) {
    AddManyPictures(400);
    Launch();
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(Control(gui::kRateFieldId), 5, 5)));
    ASSERT_TRUE(gui::PressKeys("Return"));
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStartStopId) == "Stop"; }, 10000));
    ASSERT_TRUE(gui::PressKeys("Return"));
    ASSERT_TRUE(WaitForStatus("Cancel to execute Command ."));
    EXPECT_EQ("Start", TextOf(gui::kStartStopId));
}

TEST_F(SearchPanelTest, EnterOnTheFirstFocusStarts) {
    Launch();
    // Clicking the panel's background activates the window; the focus is
    // where the panel put it, on Start.
    RECT status = gui::ScreenRectOf(Control(gui::kStatusLineId));
    ASSERT_TRUE(gui::ClickAt(POINT{status.right - 20, status.top - 4}));
    ASSERT_TRUE(gui::PressKeys("Return"));
    EXPECT_TRUE(WaitForStatus("Image search completion")) << TextOf(gui::kStatusLineId);
}

// The two tabs keep separate hits: the count goes from 1 to 0 on the other tab and back to 1
// without a second run.
TEST_F(SearchPanelTest, TabSwitchRebuildsTheListsFromStoredHits) {
    Launch();
    gui::SetText(Control(gui::kNextCountFieldId), "0");
    RunSearchToTheEnd();
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kResultBoxId) == "Result images ( 1 files )"; }));

    ClickTab(1);
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kResultBoxId) == "Result images ( 0 files )"; }));
    EXPECT_EQ("Image search - Search All images", gui::TextOf(mainWindow));
    gui::SaveScreenshot(mainWindow, "search-all-page");

    ClickTab(0);
    EXPECT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kResultBoxId) == "Result images ( 1 files )"; }))
        << TextOf(gui::kResultBoxId);
}

TEST_F(SearchPanelTest, SearchAllListsTheMembersOfEveryGroup) {
    Launch();
    ClickTab(1);
    HWND page = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        // The page of the tab just left may still be the first dialog found, so polling goes on
        // until the found page holds the group count.
        page = gui::FindDescendant(panel, "#32770", nullptr);
        return page && GetDlgItem(page, gui::kGroupCountId);
    }));
    RunSearchToTheEnd();
    // source.bmp and copy.bmp are one group; the other picture stands alone.
    EXPECT_NE("Result images ( 0 files )", TextOf(gui::kResultBoxId));
    EXPECT_NE("( 0 files )", gui::TextOf(GetDlgItem(page, gui::kGroupCountId)));
    gui::SaveScreenshot(mainWindow, "search-all");
}

TEST_F(SearchPanelTest, SearchAllWithoutPicturesSaysSoAndAStopStaysACancel) {
    std::string none = dir.MakeDir("none");
    ASSERT_TRUE(WriteFileBytes(JoinPath(none, "notes.txt"), "no picture"));
    const struct {
        const char* language;
        std::string said;
    } cases[] = {
        {"False", "No pictures found in " + none + "."},
        {"True", none + " に画像が見つかりませんでした。"},
    };
    for (const auto& c : cases) {
        // One program per language, closed before the next starts. Its source a.bmp is never
        // written; only the folder in the path matters.
        gui::Program program;
        // The folder field starts at the source picture's folder.
        mainWindow = gui::StartQuenby(program, {"launch", JoinPath(none, "a.bmp"), c.language});
        ASSERT_NE(nullptr, mainWindow);
        panel = gui::SearchPanelOf(mainWindow);
        ClickTab(1);
        PressStartStop();
        EXPECT_TRUE(WaitForStatus(c.said)) << TextOf(gui::kStatusLineId);
        gui::SaveScreenshot(mainWindow, std::string("no-pictures-") + c.language);
        ASSERT_TRUE(program.CloseWindowAndWait(mainWindow));
    }

    AddManyPictures(400);
    // Outside the loop the fixture's program is meant, started here for the first time. A stopped
    // run must show the cancel text, not the message about missing pictures.
    Launch();
    ClickTab(1);
    PressStartStop();
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStartStopId) == "Stop"; }, 10000));
    PressStartStop();
    EXPECT_TRUE(WaitForStatus("Cancel to execute Command .")) << TextOf(gui::kStatusLineId);
}

TEST_F(SearchPanelTest, TheWindowKeepsItsMinimumSize) {
    Launch();
    // 120 x 90 is far below what the controls need, so the program has to keep a larger size than
    // the one asked for.
    SetWindowPos(mainWindow, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
    gui::WaitForIdle(mainWindow);
    RECT window = gui::ScreenRectOf(mainWindow);
    RECT box = gui::ScreenRectOf(Control(gui::kResultBoxId));
    // The edges may miss the 10 pixel margin by one: a box ending at 500 needs the window to reach
    // 509.
    EXPECT_GE(window.right, box.right + 10 - 1);
    EXPECT_GE(window.bottom, box.bottom + 10 - 1);
}

TEST_F(SearchPanelTest, ClosingDuringARunStopsItAndEnds) {
    AddManyPictures(400);
    Launch();
    PressStartStop();
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStartStopId) == "Stop"; }, 10000));
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.WaitForExit(30000));
    // SetUp removed the file, so finding it means that the program saved its settings although it
    // was closed in the middle of a run.
    EXPECT_TRUE(FileExists(gui::SettingsFilePath()));
}

TEST_F(SearchPanelTest, JapaneseInterfaceShowsItsTexts) {
    Launch("True");
    EXPECT_EQ("検索開始", TextOf(gui::kStartStopId));
    EXPECT_EQ("検索結果画像 ( 0 ファイル )", TextOf(gui::kResultBoxId));
    gui::SaveScreenshot(mainWindow, "japanese");
}

}  // namespace
