// The group list of the search-all page under real input: one picture
// selected at a time, the result list following the group chosen, the
// arrow keys, the double click, the group menu and dragging a picture out.

#include <gtest/gtest.h>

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

// Three pairs of pictures that look alike and one alone make three groups;
// in name order the group list shows p00 (with p01), p03 (with p02) and
// p04 (with p05).
class GroupListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        session.WritePictures(7, {0, 0, 1, 1, 2, 2, 3});
        ASSERT_TRUE(session.Launch());
        session.ClickTab(1);
        ASSERT_TRUE(gui::WaitUntil([&] { return session.GroupView() != nullptr; }));
        view = session.GroupView();
        results = session.ResultView();
        PostMessageW(session.Control(gui::kStartStopId), BM_CLICK, 0, 0);
        ASSERT_TRUE(session.WaitForStatus("Image search completion", 60000)) << session.Status();
        ASSERT_EQ("( 3 files )", GroupCount());
        ASSERT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 3 files )"; })) << ResultCount();
        // Name order upwards on the page's own boxes.
        HWND page = session.CurrentPage();
        SendMessageW(GetDlgItem(page, gui::kSortOrderId), CB_SETCURSEL, 0, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(gui::kSortOrderId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, gui::kSortOrderId)));
        SendMessageW(GetDlgItem(page, gui::kSortDirectionId), CB_SETCURSEL, 0, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(gui::kSortDirectionId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, gui::kSortDirectionId)));
        gui::WaitForIdle(session.Main());
        ASSERT_EQ(1, session.Columns(view));
    }

    std::string GroupCount() { return gui::TextOf(GetDlgItem(session.CurrentPage(), gui::kGroupCountId)); }
    std::string ResultCount() { return session.TextOf(gui::kResultBoxId); }
    ::testing::AssertionResult Shows(const Items& items) { return session.FramesShow(view, 3, items); }
    POINT Centre(int index) { return session.CellCentre(view, index); }
    // Below the three pictures, where there is none.
    POINT Gap() { return session.CellCentre(view, 4); }
    // The picture the result list shows first, named by the status line
    // while the pointer rests on it.
    std::string FirstResult() {
        std::string status = session.StatusOverCell(results, 0);
        return status.size() < 7 ? status : status.substr(status.size() - 7);
    }

    // Made before the program starts, which takes their folders from its
    // environment.
    gui::OpenLog opened{".bmp"};
    gui::TestTrash trash;
    gui::ResultSession session;
    HWND view = nullptr;
    HWND results = nullptr;
};

TEST_F(GroupListTest, ShiftClickSelectsOnlyTheSecondPictureAndShowsItsGroup) {
    session.Click(Centre(0));
    EXPECT_TRUE(Shows(Items({0})));
    EXPECT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 1 files )"; })) << ResultCount();
    EXPECT_EQ("p01.bmp", FirstResult());
    session.Click(Centre(2), kShift);
    EXPECT_TRUE(Shows(Items({2})));
    EXPECT_EQ("p05.bmp", FirstResult());
    session.Click(Centre(1), kCtrl);
    EXPECT_TRUE(Shows(Items({1})));
    gui::SaveScreenshot(session.Main(), "one-group");
}

TEST_F(GroupListTest, AClickBesideThePicturesClearsTheSelectionAndShowsAllGroups) {
    session.Click(Centre(1));
    ASSERT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 1 files )"; })) << ResultCount();
    session.Click(Gap());
    EXPECT_TRUE(Shows(Items()));
    EXPECT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 3 files )"; })) << ResultCount();
}

TEST_F(GroupListTest, ArrowKeysMoveTheSelectionAndSwitchTheGroup) {
    session.Click(Centre(0));
    ASSERT_TRUE(gui::PressKeys("Down"));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({1})));
    EXPECT_EQ("p02.bmp", FirstResult());
    // The pointer went to the result list; the keys still go to the group
    // list, which has the focus.
    ASSERT_TRUE(gui::PressKeys("Down"));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({2})));
    EXPECT_EQ("p05.bmp", FirstResult());
    ASSERT_TRUE(gui::PressKeys("Down"));  // nothing below the last picture
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(Shows(Items({2})));
    EXPECT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 1 files )"; })) << ResultCount();
}

TEST_F(GroupListTest, OnlyASelectedPictureHasTheGroupMenu) {
    session.Click(Centre(0));
    session.Click(Centre(1), gui::kNoModifier, 3);
    EXPECT_EQ(nullptr, session.Quenby().WaitForWindow("#32768", 1500));
    EXPECT_TRUE(Shows(Items({0})));
    session.Click(Centre(0), gui::kNoModifier, 3);
    HWND menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "group-menu");
    ASSERT_TRUE(gui::CloseMenu(menu));
    EXPECT_TRUE(Shows(Items({0})));
}

TEST_F(GroupListTest, DeleteInTheGroupMenuTakesThePictureOutOfTheList) {
    session.Click(Centre(1));
    session.Click(Centre(1), gui::kNoModifier, 3);
    HWND menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(gui::ChooseInMenu(menu, 1));  // Change Source Image, Delete
    HWND box = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        box = session.Quenby().WaitForWindow("#32770", 100);
        return box && gui::TextOf(box) == "Confirm file deletion";
    }));
    gui::SaveScreenshot(box, "confirmation");
    PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return GroupCount() == "( 2 files )"; })) << GroupCount();
    EXPECT_FALSE(FileExists(session.Picture(3)));
    EXPECT_EQ(std::vector<std::string>{gui::UnixPath(session.Picture(3))}, trash.OriginalPaths());
}

TEST_F(GroupListTest, AGroupWhoseMembersAreAllDeletedGoesFromTheList) {
    session.Click(Centre(1));
    ASSERT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 1 files )"; })) << ResultCount();
    ASSERT_EQ("p02.bmp", FirstResult());
    // The member selected in the result list and deleted with the toolbar.
    session.Click(session.CellCentre(results, 0));
    ASSERT_TRUE(session.FramesShow(results, 1, Items({0})));
    constexpr int kDeleteButtonX = 111 + 12;
    session.Click(gui::ClientToScreenPoint(session.Toolbar(), kDeleteButtonX, 15));
    HWND box = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        box = session.Quenby().WaitForWindow("#32770", 100);
        return box && gui::TextOf(box) == "Confirm file deletion";
    }));
    PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
    // Its reference picture alone is no group: the list keeps the other two,
    // and the result list, whose group went, shows their members.
    EXPECT_TRUE(gui::WaitUntil([&] { return GroupCount() == "( 2 files )"; })) << GroupCount();
    EXPECT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 2 files )"; })) << ResultCount();
    EXPECT_FALSE(FileExists(session.Picture(2)));
    EXPECT_TRUE(FileExists(session.Picture(3)));
    gui::SaveScreenshot(session.Main(), "group-gone");
    // Gone from the store too: a tab switch does not bring it back.
    session.ClickTab(0);
    session.ClickTab(1);
    ASSERT_TRUE(gui::WaitUntil([&] { return session.GroupView() != nullptr; }));
    EXPECT_TRUE(gui::WaitUntil([&] { return GroupCount() == "( 2 files )"; })) << GroupCount();
    EXPECT_TRUE(gui::WaitUntil([&] { return ResultCount() == "Result images ( 2 files )"; })) << ResultCount();
}

TEST_F(GroupListTest, ADoubleClickOpensThePicture) {
    gui::MoveMouseTo(Centre(1));
    ASSERT_TRUE(gui::Xdotool("click --repeat 2 --delay 100 1"));
    EXPECT_TRUE(gui::WaitUntil([&] { return opened.Paths() == std::vector<std::string>{session.Picture(3)}; }, 5000));
    EXPECT_TRUE(Shows(Items({1})));
}

TEST_F(GroupListTest, APictureCanBeDraggedOut) {
    gui::DropTarget target;
    ASSERT_TRUE(target.Start());
    ASSERT_TRUE(session.Drag(Centre(2), target.Centre(), gui::kNoModifier, 10));
    ASSERT_TRUE(target.WaitForDrop());
    EXPECT_EQ(session.Picture(4) + "\n--\n", target.Log());
    EXPECT_TRUE(Shows(Items({2})));
    EXPECT_TRUE(target.Close());
}

}  // namespace
