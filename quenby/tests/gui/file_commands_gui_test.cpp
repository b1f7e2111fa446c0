// The file commands of quenby.exe as a user reaches them, from the toolbar
// and the result list's menu: delete to the recycle bin (or outright with
// Shift), view with the associated program, change the source picture,
// and the messages they show, in both languages.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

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

constexpr int kPictures = 12;
enum { kSelAll, kSelRvs, kSelClear, kRedraw, kDelete, kView, kSrcChg };
constexpr int kButtonX[7] = {3, 27, 51, 81, 111, 141, 171};

// What a box of the program showed.
struct Box {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};

class FileCommandsTest : public ::testing::Test {
  protected:
    void Start(const char* language) {
        ASSERT_TRUE(session.StartSearched(kPictures, language));
        view = session.ResultView();
    }
    void SetUp() override { QUENBY_REQUIRE_DISPLAY(); }

    POINT Centre(int index) { return session.CellCentre(view, index); }
    bool ClickButton(int button, gui::Modifier modifier = gui::kNoModifier) {
        return session.Click(gui::ClientToScreenPoint(session.Toolbar(), kButtonX[button] + 12, 15), modifier);
    }
    // Selects the items by clicks, the later ones with Ctrl.
    void Select(const std::vector<int>& items) {
        for (size_t i = 0; i < items.size(); i++)
            session.Click(Centre(items[i]), i ? kCtrl : gui::kNoModifier);
        ASSERT_TRUE(session.FramesShow(view, kPictures, Items(items.begin(), items.end())));
    }
    // The next box of the program with a text, within the time.
    Box WaitForBox(int timeoutMs = 10000) {
        Box box;
        gui::WaitUntil(
            [&] {
                for (HWND window : session.Quenby().TopWindows()) {
                    if (gui::ClassOf(window) == "#32770" && IsWindowVisible(window)) {
                        box.window = window;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        if (!box.window)
            return box;
        box.caption = gui::TextOf(box.window);
        for (HWND child = FindWindowExW(box.window, nullptr, L"Static", nullptr); child;
             child = FindWindowExW(box.window, child, L"Static", nullptr)) {
            if (!gui::TextOf(child).empty())
                box.text = gui::TextOf(child);
        }
        return box;
    }
    void Answer(const Box& box, int button) { PostMessageW(GetDlgItem(box.window, button), BM_CLICK, 0, 0); }
    std::vector<std::string> Pictures(std::vector<int> indices) {
        std::vector<std::string> paths;
        for (int i : indices)
            paths.push_back(session.Picture(i));
        return paths;
    }

    // Made before the program starts, which takes their folders from its
    // environment.
    gui::TestTrash trash;
    gui::OpenLog opened{".bmp"};
    gui::ResultSession session;
    HWND view = nullptr;
};

TEST_F(FileCommandsTest, DeleteSendsTheSelectionToTheRecycleBinLastFirst) {
    Start("False");
    Select({2, 5, 9});
    ASSERT_TRUE(ClickButton(kDelete));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    EXPECT_EQ("Confirm file deletion", box.caption);
    gui::SaveScreenshot(box.window, "confirmation");
    Answer(box, IDYES);
    ASSERT_TRUE(gui::WaitUntil([&] { return session.TextOf(gui::kResultBoxId) == "Result images ( 9 files )"; }));
    EXPECT_EQ((std::vector<std::string>{gui::UnixPath(session.Picture(9)), gui::UnixPath(session.Picture(5)),
                                        gui::UnixPath(session.Picture(2))}),
              trash.OriginalPaths());
    for (int i : {2, 5, 9})
        EXPECT_FALSE(FileExists(session.Picture(i))) << i;
    // The entries that stay keep their order; nothing is selected any more.
    EXPECT_TRUE(session.FramesShow(view, kPictures - 3, Items()));
}

TEST_F(FileCommandsTest, ANoInTheShellsBoxKeepsEverything) {
    Start("False");
    Select({4});
    ASSERT_TRUE(ClickButton(kDelete));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    Answer(box, IDNO);
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(FileExists(session.Picture(4)));
    EXPECT_EQ("Result images ( 12 files )", session.TextOf(gui::kResultBoxId));
    EXPECT_TRUE(trash.OriginalPaths().empty());
}

TEST_F(FileCommandsTest, ShiftDeletesOutright) {
    Start("False");
    Select({3});
    ASSERT_TRUE(ClickButton(kDelete, kShift));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    Answer(box, IDYES);
    ASSERT_TRUE(gui::WaitUntil([&] { return session.TextOf(gui::kResultBoxId) == "Result images ( 11 files )"; }));
    EXPECT_FALSE(FileExists(session.Picture(3)));
    EXPECT_TRUE(trash.OriginalPaths().empty());
}

TEST_F(FileCommandsTest, ViewOpensFourWithoutAskingAndAsksForFive) {
    Start("False");
    session.Click(Centre(0));
    session.Click(Centre(3), kShift);
    ASSERT_TRUE(ClickButton(kView));
    // In index order, each with its settling time; no question.
    EXPECT_TRUE(gui::WaitUntil([&] { return opened.Paths().size() == 4; }, 20000));
    EXPECT_EQ(Pictures({0, 1, 2, 3}), opened.Paths());
    EXPECT_EQ(nullptr, WaitForBox(2500).window);

    session.Click(Centre(4), kCtrl);
    ASSERT_TRUE(ClickButton(kView));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    EXPECT_EQ("View Image", box.caption);
    EXPECT_EQ("5 files : Execute ?", box.text);
    gui::SaveScreenshot(box.window, "question");
    Answer(box, IDYES);
    EXPECT_TRUE(gui::WaitUntil([&] { return opened.Paths().size() == 9; }, 25000));
    std::vector<std::string> paths = opened.Paths();
    EXPECT_EQ(Pictures({0, 1, 2, 3, 4}), std::vector<std::string>(paths.begin() + 4, paths.end()));
}

TEST_F(FileCommandsTest, WhileViewSettlesTheSelectionMayChangeButNoSearchOrTabSwitchStarts) {
    Start("False");
    session.Click(Centre(0));
    session.Click(Centre(2), kShift);
    ASSERT_TRUE(ClickButton(kView));
    ASSERT_TRUE(gui::WaitUntil([&] { return opened.Paths().size() == 1; }, 5000));
    // The program stays responsive: a click selects another item.
    session.Click(Centre(9));
    EXPECT_TRUE(session.FramesShow(view, kPictures, Items({9})));
    // But neither a tab switch nor a search starts meanwhile.
    session.ClickTab(1);
    EXPECT_EQ(0, static_cast<int>(SendMessageW(session.Control(gui::kTabControlId), TCM_GETCURSEL, 0, 0)));
    EXPECT_EQ(nullptr, session.GroupView());
    PostMessageW(session.Control(gui::kStartStopId), BM_CLICK, 0, 0);
    gui::WaitForIdle(session.Main());
    EXPECT_EQ("Start", session.TextOf(gui::kStartStopId));
    // The command goes on with the files selected when it started.
    EXPECT_TRUE(gui::WaitUntil([&] { return opened.Paths().size() == 3; }, 15000));
    Sleep(2500);
    EXPECT_EQ(Pictures({0, 1, 2}), opened.Paths());
    // Once it is over, the tabs switch again.
    session.ClickTab(1);
    EXPECT_TRUE(gui::WaitUntil([&] { return session.GroupView() != nullptr; }));
}

// The pixels of a toolbar button in two captures of the strip agree.
bool SameLook(const gui::Image& a, const gui::Image& b, int button) {
    for (int y = 3; y < 27; y++) {
        for (int x = kButtonX[button]; x < kButtonX[button] + 24; x++) {
            if (!gui::SimilarColour(a.At(x, y), b.At(x, y), 0))
                return false;
        }
    }
    return true;
}

TEST_F(FileCommandsTest, WhileViewSettlesTheSelectionButtonsAndTheMenuWork) {
    Start("False");
    session.Click(Centre(0));
    session.Click(Centre(3), kShift);
    ASSERT_TRUE(session.FramesShow(view, kPictures, Items({0, 1, 2, 3})));
    gui::Image ready = gui::CaptureClientAsShown(session.Toolbar());
    ASSERT_TRUE(ClickButton(kView));
    ASSERT_TRUE(gui::WaitUntil([&] { return opened.Paths().size() == 1; }, 5000));
    // Four files settle for two seconds each. Meanwhile the file commands
    // show disabled, and the selection buttons and the menu work.
    EXPECT_TRUE(
        gui::WaitUntil([&] { return !SameLook(ready, gui::CaptureClientAsShown(session.Toolbar()), kView); }, 3000));
    gui::SaveScreenshot(session.Main(), "settling");
    ASSERT_TRUE(ClickButton(kSelAll));
    Items all;
    for (int i = 0; i < kPictures; i++)
        all.insert(i);
    EXPECT_TRUE(session.FramesShow(view, kPictures, all));
    ASSERT_TRUE(session.Click(Centre(5), gui::kNoModifier, 3));
    HWND menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "menu-while-settling");
    EXPECT_LT(opened.Paths().size(), 4u) << "the menu came only after the command";
    ASSERT_TRUE(gui::CloseMenu(menu));
    // The command goes on to its end; then the buttons look as before.
    EXPECT_TRUE(gui::WaitUntil([&] { return opened.Paths().size() == 4; }, 20000));
    EXPECT_TRUE(
        gui::WaitUntil([&] { return SameLook(ready, gui::CaptureClientAsShown(session.Toolbar()), kView); }, 5000));
    EXPECT_EQ(Pictures({0, 1, 2, 3}), opened.Paths());
}

TEST_F(FileCommandsTest, JapaneseQuestionAndNoOpensNothing) {
    Start("True");
    session.Click(Centre(0));
    session.Click(Centre(3), kShift);  // the first row
    session.Click(Centre(4), kCtrl);
    ASSERT_TRUE(ClickButton(kView));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    EXPECT_EQ("表示イメージ", box.caption);
    EXPECT_EQ("これらの 5 個のファイルを、実行してもいいですか？", box.text);
    gui::SaveScreenshot(box.window, "question");
    Answer(box, IDNO);
    Sleep(1000);
    EXPECT_TRUE(opened.Paths().empty());
}

TEST_F(FileCommandsTest, ChangeSourceWithThreeSelectedSaysItWorksWithOne) {
    Start("False");
    Select({1, 2, 3});
    ASSERT_TRUE(ClickButton(kSrcChg));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    EXPECT_EQ("Change Source Image", box.caption);
    EXPECT_EQ("This command execute with 1 files.", box.text);
    Answer(box, IDOK);
}

TEST_F(FileCommandsTest, AFileGoneSinceTheSearchCouldNotExecute) {
    Start("False");
    Select({6});
    ASSERT_TRUE(DeleteFileA(session.Picture(6).c_str()));
    ASSERT_TRUE(ClickButton(kView));
    Box box = WaitForBox();
    ASSERT_NE(nullptr, box.window);
    EXPECT_EQ("Open File", box.caption);
    EXPECT_EQ(session.Picture(6) + " could not execute.", box.text);
    gui::SaveScreenshot(box.window, "could-not-execute");
    Answer(box, IDOK);
    EXPECT_TRUE(opened.Paths().empty());
}

TEST_F(FileCommandsTest, TheCommandMenuInJapaneseRunsWhatIsChosen) {
    Start("True");
    Select({2});
    session.Click(Centre(2), gui::kNoModifier, 3);
    HWND menu = gui::WaitForMenu(session.Quenby());
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "japanese");
    // すべて選択, 選択の切り換え, すべての選択解除: the third clears.
    ASSERT_TRUE(gui::ChooseInMenu(menu, 2));
    EXPECT_TRUE(session.FramesShow(view, kPictures, Items()));
}

}  // namespace
