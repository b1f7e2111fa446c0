// The result list of quenby.exe under real pointer and keyboard input:
// clicks, Shift and Ctrl, rubber bands, double clicks, the arrow keys,
// hover texts, the context menu and dragging files out to another
// program's window. What is selected is read from the frames on screen.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "quenby/tests/gui/gui_harness.h"
#include "quenby/tests/gui/result_session.h"
#include "testsupport/test_support.h"

namespace {

using gui::kCtrl;
using gui::kShift;
using Items = std::set<int>;

constexpr int kPictures = 36;

// Four columns and five whole rows of a list of nine rows.
class ListInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        ASSERT_TRUE(session.StartSearched(kPictures));
        view = session.ResultView();
        ASSERT_EQ("Result images ( 36 files )", session.TextOf(gui::kResultBoxId));
        ASSERT_EQ(4, session.Columns(view));
    }

    ::testing::AssertionResult Shows(const Items& items) { return session.FramesShow(view, kPictures, items, scrollY); }
    POINT Centre(int index) { return session.CellCentre(view, index, scrollY); }
    // A point in the outer quarter of a cell, where a press starts a band.
    POINT Corner(int index) { return session.CellPoint(view, index, 10, 10, scrollY); }
    bool ClickItem(int index, gui::Modifier modifier = gui::kNoModifier) {
        return session.Click(Centre(index), modifier);
    }
    // Between the first two columns, in no cell's inner rectangle.
    POINT Beside() { return gui::ClientToScreenPoint(view, 106, 60); }
    // The wheel scrolls the view that has the focus: a click gives it.
    void Wheel(int notches, bool down) {
        ClickItem(0);
        gui::Xdotool("click --repeat " + std::to_string(notches) + " --delay 50 " + (down ? "5" : "4"));
        gui::WaitForIdle(session.Main());
    }

    // Opening a picture only notes its path. Made before the program
    // starts, which takes the log's name from its environment.
    gui::OpenLog opened{".bmp"};
    gui::ResultSession session;
    HWND view = nullptr;
    int scrollY = 0;  // the offset the test knows the view to have
};

TEST_F(ListInputTest, AClickFramesOneCell) {
    ASSERT_TRUE(ClickItem(2));
    EXPECT_TRUE(Shows(Items({2})));
    gui::SaveScreenshot(session.Main(), "one-selected");
    ASSERT_TRUE(ClickItem(9));
    EXPECT_TRUE(Shows(Items({9})));
}

TEST_F(ListInputTest, ShiftClickThreeRowsDownSelectsTheBlockBetween) {
    ClickItem(1);
    ClickItem(14, kShift);
    EXPECT_TRUE(Shows(Items({1, 2, 5, 6, 9, 10, 13, 14})));
    gui::SaveScreenshot(session.Main(), "block");
}

TEST_F(ListInputTest, CtrlClickTogglesOneAndKeepsTheRest) {
    ClickItem(3);
    ClickItem(7, kCtrl);
    EXPECT_TRUE(Shows(Items({3, 7})));
    ClickItem(3, kCtrl);
    EXPECT_TRUE(Shows(Items({7})));
}

TEST_F(ListInputTest, APlainBandSelectsTheCoveredItemsAndACtrlBandTogglesThem) {
    ClickItem(19);
    ASSERT_TRUE(session.Drag(Corner(0), Centre(6)));
    EXPECT_TRUE(Shows(Items({0, 1, 2, 4, 5, 6})));
    ASSERT_TRUE(session.Drag(Corner(5), Centre(10), kCtrl));
    EXPECT_TRUE(Shows(Items({0, 1, 2, 4, 9, 10})));
}

TEST_F(ListInputTest, TwoQuickPressesOnOneItemViewItOnce) {
    gui::MoveMouseTo(Centre(4));
    ASSERT_TRUE(gui::Xdotool("click --repeat 2 --delay 100 1"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !opened.Paths().empty(); }, 5000));
    // The settling time over, still one file opened, once.
    Sleep(2500);
    EXPECT_EQ(std::vector<std::string>{session.Picture(4)}, opened.Paths());
    // Quick presses on two different items open nothing.
    gui::MoveMouseTo(Centre(6));
    ASSERT_TRUE(gui::Xdotool("click 1 mousemove " + std::to_string(Centre(7).x) + " " + std::to_string(Centre(7).y) +
                             " click 1"));
    Sleep(2500);
    EXPECT_EQ(1u, opened.Paths().size());
    EXPECT_TRUE(Shows(Items({7})));
}

TEST_F(ListInputTest, AQuickShiftClickOnAnotherItemIsNoDoubleClick) {
    // A click and, within the double-click time, a Shift-click two rows
    // down: a block, and nothing opened.
    POINT to = Centre(9);
    gui::MoveMouseTo(Centre(0));
    ASSERT_TRUE(gui::Xdotool("click 1 mousemove " + std::to_string(to.x) + " " + std::to_string(to.y) +
                             " keydown shift click 1 keyup shift"));
    EXPECT_TRUE(Shows(Items({0, 1, 4, 5, 8, 9})));
    // And once more at once, further down: the block grows from the anchor.
    to = Centre(14);
    ASSERT_TRUE(gui::Xdotool("mousemove " + std::to_string(to.x) + " " + std::to_string(to.y) +
                             " keydown shift click 1 keyup shift"));
    EXPECT_TRUE(Shows(Items({0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14})));
    // Longer than a settling time: no file was opened.
    Sleep(2500);
    EXPECT_TRUE(opened.Paths().empty());
}

TEST_F(ListInputTest, ADragFromASelectedItemsCentreDragsTheWholeSelection) {
    ClickItem(2);
    ClickItem(9, kCtrl);
    ClickItem(5, kCtrl);
    ASSERT_TRUE(Shows(Items({2, 5, 9})));
    gui::DropTarget target;
    ASSERT_TRUE(target.Start());
    // Longer than the double-click time since the Ctrl-click on item 5.
    Sleep(GetDoubleClickTime() + 100);
    ASSERT_TRUE(session.Drag(Centre(5), target.Centre(), gui::kNoModifier, 10));
    ASSERT_TRUE(target.WaitForDrop());
    // The selected paths in index order, whichever was pressed.
    EXPECT_EQ(session.Picture(2) + "\n" + session.Picture(5) + "\n" + session.Picture(9) + "\n--\n", target.Log());
    EXPECT_TRUE(Shows(Items({2, 5, 9})));
    EXPECT_EQ("Result images ( 36 files )", session.TextOf(gui::kResultBoxId));

    // A press in the outer quarter of a selected cell starts a band.
    ASSERT_TRUE(session.Drag(Corner(5), Centre(10)));
    EXPECT_TRUE(Shows(Items({5, 6, 9, 10})));
    std::string drops = target.Log();
    EXPECT_EQ(drops.find("--"), drops.rfind("--")) << "a second drop";
    EXPECT_TRUE(target.Close());
}

TEST_F(ListInputTest, PressAndReleaseOnASelectedItemLeavesItAloneSelected) {
    ClickItem(1);
    ClickItem(3, kShift);
    ASSERT_TRUE(Shows(Items({1, 2, 3})));
    ClickItem(2);
    EXPECT_TRUE(Shows(Items({2})));
}

TEST_F(ListInputTest, ArrowKeysStopAtTheLastRowAndScrollUpARow) {
    Wheel(6, true);
    // The last row is at the bottom.
    ASSERT_TRUE(gui::WaitUntil([&] { return session.ReadScrollY(view) == 4 * 120; }));
    scrollY = 4 * 120;
    ClickItem(34);
    gui::SaveScreenshot(session.Main(), "bottom");
    ASSERT_TRUE(Shows(Items({34})));
    ASSERT_TRUE(gui::PressKeys("Down"));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({34})));
    ASSERT_TRUE(gui::PressKeys("Right"));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({35})));
    ASSERT_TRUE(gui::PressKeys("Right"));  // no wrap at the end of a row
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({35})));

    // Up on the top visible row brings the row above into view.
    ClickItem(17);
    ASSERT_TRUE(gui::PressKeys("Up"));
    gui::WaitForIdle(session.Main());
    scrollY = 3 * 120;
    EXPECT_TRUE(Shows(Items({13})));
    gui::SaveScreenshot(session.Main(), "scrolled-up");
    // Shift with an arrow extends from the anchor.
    ASSERT_TRUE(gui::PressKeys("shift+Right"));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({13, 14})));
    EXPECT_TRUE(gui::WaitUntil([&] { return session.ReadScrollY(view) == 3 * 120; }));
}

TEST_F(ListInputTest, ABandDraggedBelowTheViewScrollsOneRowPerMove) {
    RECT client;
    GetClientRect(view, &client);
    POINT start = Corner(1);
    POINT below = gui::ClientToScreenPoint(view, 160, client.bottom + 20);
    ASSERT_TRUE(gui::Xdotool(gui::MoveCommand(start) + " mousedown 1"));
    for (int i = 0; i < 3; i++) {
        // Each move scrolls the view: the next one waits until it has, or a
        // busy program would take the two moves as one.
        gui::Image before = gui::CaptureClientAsShown(view);
        ASSERT_TRUE(gui::Xdotool("mousemove " + std::to_string(below.x) + " " + std::to_string(below.y + i)));
        ASSERT_TRUE(gui::WaitUntil([&] { return gui::CaptureClientAsShown(view).rgb != before.rgb; })) << i;
    }
    gui::SaveScreenshot(session.Main(), "band-scrolled");
    ASSERT_TRUE(gui::Xdotool("mouseup 1"));
    gui::WaitForIdle(session.Main());
    scrollY = 3 * 120;
    // The band reached from item 1 down to the row under the pointer,
    // which moved up a row with every scroll; rows 3 to 7 are in view.
    EXPECT_TRUE(Shows(Items({13, 17, 21, 25, 29})));
    EXPECT_TRUE(gui::WaitUntil([&] { return session.ReadScrollY(view) == 3 * 120; }));
}

TEST_F(ListInputTest, HoveringShowsTheItemWithoutModifiersOnly) {
    // The keyboard's modifiers reach the program while it has the focus.
    ClickItem(0);
    gui::MoveMouseTo(Centre(3));
    POINT centre = Centre(3);
    gui::MoveMouseTo(POINT{centre.x + 1, centre.y + 1});
    ASSERT_TRUE(gui::WaitUntil([&] { return session.Status().find("p03.bmp") != std::string::npos; }));
    std::string status = session.Status();
    // Score, the picture's size (not known until it has been examined), the
    // file's size and date, the path.
    std::regex pattern(R"( \d+\.\d{3} % , WH (2147483647 x 2147483647|48 x 48), 6\.80 KB, )"
                       R"(\d{4}/\d\d/\d\d \d\d:\d\d, .*p03\.bmp)");
    EXPECT_TRUE(std::regex_match(status, pattern)) << status;
    for (const char* key : {"shift", "ctrl"}) {
        POINT other = Centre(std::string(key) == "shift" ? 6 : 7);
        ASSERT_TRUE(gui::Xdotool(std::string("keydown ") + key + " " + gui::MoveCommand(other) + " keyup " + key));
        gui::WaitForIdle(session.Main());
        EXPECT_EQ(status, session.Status()) << key;
    }
    // Beside the items the line is empty.
    gui::MoveMouseTo(Beside());
    EXPECT_TRUE(gui::WaitUntil([&] { return session.Status().empty(); }, 3000)) << session.Status();
}

TEST_F(ListInputTest, RightClickBesideTheItemsClearsTheSelectionBeforeTheMenu) {
    ClickItem(1);
    ClickItem(2, kCtrl);
    // On a selected item the selection stays.
    session.Click(Centre(2), gui::kNoModifier, 3);
    HWND menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "with-selection");
    ASSERT_TRUE(gui::CloseMenu(menu));
    EXPECT_TRUE(Shows(Items({1, 2})));
    // Beside the items it is cleared first.
    session.Click(Beside(), gui::kNoModifier, 3);
    menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "without-selection");
    ASSERT_TRUE(gui::CloseMenu(menu));
    EXPECT_TRUE(Shows(Items()));
    session.Click(Beside(), gui::kNoModifier, 3);
    menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    // Choosing Select All with the keys runs it.
    ASSERT_TRUE(gui::ChooseInMenu(menu, 0));
    gui::WaitForIdle(session.Main());
    Items inView;
    for (int i = 0; i < 20; i++)
        inView.insert(i);
    EXPECT_TRUE(Shows(inView));
}

TEST_F(ListInputTest, EnterInTheListStartsASearch) {
    ClickItem(3);
    ASSERT_TRUE(Shows(Items({3})));
    SetWindowTextW(session.Control(gui::kStatusLineId), L"");
    ASSERT_TRUE(gui::PressKeys("Return"));
    EXPECT_TRUE(session.WaitForStatus("Image search completion", 30000));
    // The new search cleared the list and filled it anew.
    EXPECT_EQ("Result images ( 36 files )", session.TextOf(gui::kResultBoxId));
    EXPECT_TRUE(Shows(Items()));
}

// The result list while a search runs, and its order as thumbnails come.
class ResultListDuringASearch : public ::testing::Test {
  protected:
    void SetUp() override { QUENBY_REQUIRE_DISPLAY(); }

    void Start() {
        gui::SetText(session.Control(gui::kRateFieldId), "0");
        gui::SetText(session.Control(gui::kNextCountFieldId), "0");
        PostMessageW(session.Control(gui::kStartStopId), BM_CLICK, 0, 0);
    }
    bool Running() { return session.TextOf(gui::kStartStopId) == "Stop"; }

    gui::OpenLog opened{".bmp"};
    gui::ResultSession session;
};

TEST_F(ResultListDuringASearch, ThumbnailsArrivingPutTheListInScoreOrder) {
    session.WritePictures(3);
    // The walk lists a folder's files before its sub-folders: the best
    // match, a copy of the source in a sub-folder, arrives last.
    std::string sub = JoinPath(session.Folder(), "sub");
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(JoinPath(sub, "near.bmp"), ReadFileBytes(JoinPath(session.Folder(), "source.bmp"))));
    ASSERT_TRUE(session.Launch());
    Start();
    ASSERT_TRUE(session.WaitForStatus("Image search completion", 60000)) << session.Status();
    HWND view = session.ResultView();
    ASSERT_EQ("Result images ( 4 files )", session.TextOf(gui::kResultBoxId));
    // "Result-Order", "Down": the best first, once the thumbnails are in.
    std::string first;
    EXPECT_TRUE(gui::WaitUntil(
        [&] {
            first = session.StatusOverCell(view, 0);
            return first.find("near.bmp") != std::string::npos;
        },
        20000))
        << first;
    EXPECT_EQ(0u, first.find(" 100.000 % ")) << first;
    gui::SaveScreenshot(session.Main(), "score-order");
    // Back on the page, the stored hits come in the walk's order again and
    // their thumbnails from the folders' caches, without Tolvo: the same.
    session.ClickTab(1);
    session.ClickTab(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return session.TextOf(gui::kResultBoxId) == "Result images ( 4 files )"; }));
    EXPECT_TRUE(gui::WaitUntil(
        [&] {
            first = session.StatusOverCell(view, 0);
            return first.find("near.bmp") != std::string::npos;
        },
        20000))
        << first;
}

TEST_F(ResultListDuringASearch, TheListIgnoresTheMouseAndTheKeysUntilTheRunEnds) {
    // Enough pictures that the run lasts while the test clicks.
    session.WritePictures(400);
    ASSERT_TRUE(session.Launch());
    HWND view = session.ResultView();
    Start();
    ASSERT_TRUE(gui::WaitUntil(
        [&] { return Running() && session.TextOf(gui::kResultBoxId) != "Result images ( 0 files )"; }, 20000));
    ASSERT_TRUE(session.Click(session.CellCentre(view, 0)));
    ASSERT_TRUE(gui::PressKeys("Right"));
    gui::MoveMouseTo(session.CellCentre(view, 1));
    // Nothing may happen: a second is long enough for the click to show.
    Sleep(1000);
    ASSERT_TRUE(Running()) << "the run ended before the test could look";
    EXPECT_TRUE(session.FramesShow(view, 1, {}, 0, 0));
    EXPECT_EQ("During the image search", session.Status()) << "the hover text came through";
    gui::SaveScreenshot(session.Main(), "during-the-run");
    PostMessageW(session.Control(gui::kStartStopId), BM_CLICK, 0, 0);
    ASSERT_TRUE(session.WaitForStatus("Cancel to execute Command .", 30000)) << session.Status();
    // Over, the list takes clicks again.
    ASSERT_TRUE(session.Click(session.CellCentre(view, 0)));
    EXPECT_TRUE(session.FramesShow(view, 1, {0}));
    EXPECT_TRUE(opened.Paths().empty());
}

}  // namespace
