// The window utilities that need a screen: the popup menu and the folder
// chooser, driven from another thread as a user would drive them.

#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <commctrl.h>
#include <shlobj.h>

#include "outside/toolbelt/toolbelt.h"
#include "quenby/tests/gui/gui_harness.h"

namespace {

// Runs a modal call on a UI thread of its own, with an owner window there.
// The call starts once Go() is called, so that the test can first give the
// owner the focus with a real click, as a user's window would have it.
class ModalThread {
  public:
    explicit ModalThread(std::function<int(HWND owner)> call, bool startAtOnce = true)
        : thread_([this, call] {
              owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 200, 200, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
              ready_ = true;
              MSG message;
              while (!go_) {
                  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                      DispatchMessageW(&message);
                  }
                  Sleep(10);
              }
              answer_ = call(owner_);
              DestroyWindow(owner_);
          }) {
        gui::WaitUntil([this] { return ready_.load(); });
        if (startAtOnce) {
            Go();
        }
    }
    ~ModalThread() {
        go_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    HWND Owner() const { return owner_; }
    void Go() { go_ = true; }
    int Answer() {
        thread_.join();
        return answer_;
    }

  private:
    std::atomic<bool> ready_{false};
    std::atomic<bool> go_{false};
    std::atomic<int> answer_{-1};
    HWND owner_ = nullptr;
    std::thread thread_;
};

// Clicks the owner so that it has the X focus, then opens the menu.
void FocusOwnerAndOpen(ModalThread& modal) {
    RECT rect = gui::ScreenRectOf(modal.Owner());
    gui::ClickAt(POINT{rect.left + 10, rect.top + 10});
    gui::WaitForIdle(modal.Owner());
    modal.Go();
}

HMENU MakeMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, L"First");
    AppendMenuW(menu, MF_STRING, 102, L"Second");
    AppendMenuW(menu, MF_STRING, 103, L"Third");
    return menu;
}

// How the user answers the menu, and the item id it must answer.
struct MenuCase {
    const char* name;
    const char* keys;  // xdotool keys, or null for a click on the third item
    int expected;
};

// Named by the case in the test list.
void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class VexTrackPopupMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(VexTrackPopupMenuTest, AnswersWhatTheUserChose) {
    QUENBY_REQUIRE_DISPLAY();
    const MenuCase& c = GetParam();
    HMENU menu = MakeMenu();
    ModalThread modal([menu](HWND owner) { return VexTrackPopupMenu(menu, 0x102, 250, 250, 0, owner, nullptr); },
                      false);
    FocusOwnerAndOpen(modal);
    HWND shown = gui::WaitForOwnWindow("#32768");
    ASSERT_NE(nullptr, shown);
    gui::SaveScreenshot(shown, "open");
    if (c.keys) {
        ASSERT_TRUE(gui::PressKeys(c.keys));
    } else {
        // Three items of equal height: the third has the lowest sixth's middle.
        RECT rect = gui::ScreenRectOf(shown);
        POINT third = {(rect.left + rect.right) / 2, rect.top + (rect.bottom - rect.top) * 5 / 6};
        ASSERT_TRUE(gui::MoveMouseTo(third));
        ASSERT_TRUE(gui::Xdotool("click 1"));
    }
    EXPECT_EQ(c.expected, modal.Answer());
    // The menu stays the caller's.
    EXPECT_TRUE(IsMenu(menu));
    DestroyMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(Choices,
                         VexTrackPopupMenuTest,
                         ::testing::Values(MenuCase{"KeysChooseTheSecond", "Down Down Return", 102},
                                           MenuCase{"EscapeChoosesNothing", "Escape", 0},
                                           MenuCase{"AClickChoosesTheThird", nullptr, 103}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

class FolderChooser : public ::testing::Test {
  protected:
    // A folder deep enough that the tree must scroll to show it.
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        std::string folder = std::string(temp) + "quenby-chooser";
        folders_.push_back(folder);
        for (const char* part : {"one", "two", "three", "four", "five"}) {
            folder += std::string("\\") + part;
            folders_.push_back(folder);
        }
        for (const std::string& f : folders_) {
            CreateDirectoryA(f.c_str(), nullptr);
        }
        strcpy(start_, folders_.back().c_str());
    }
    void TearDown() override {
        for (auto f = folders_.rbegin(); f != folders_.rend(); ++f) {
            RemoveDirectoryA(f->c_str());
        }
    }
    std::vector<std::string> folders_;
    char start_[1024] = {};
};

std::string TreeItemText(HWND tree, HTREEITEM item) {
    wchar_t text[MAX_PATH] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return gui::Narrow(text);
}

TEST_F(FolderChooser, OpensOnTheFolderInTheBufferInViewAndAnswersTheChoice) {
    char buffer[1024];
    strcpy(buffer, start_);
    ModalThread modal([&buffer](HWND owner) { return GetDirNameWithList22(owner, "Folder", buffer, 1024, 1); });
    HWND box = gui::WaitForOwnWindow("#32770");
    ASSERT_NE(nullptr, box);
    // The tree shows the starting folder selected and scrolled into view, so
    // OK at once chooses it.
    HWND tree = gui::FindDescendant(box, "SysTreeView32", nullptr);
    ASSERT_NE(nullptr, tree);
    HTREEITEM selected = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        selected = TreeView_GetSelection(tree);
        return selected && TreeItemText(tree, selected) == "five";
    })) << (selected ? TreeItemText(tree, selected) : "no selection");
    EXPECT_TRUE(gui::WaitUntil(
        [&] {
            RECT item, client;
            GetClientRect(tree, &client);
            return TreeView_GetItemRect(tree, selected, &item, TRUE) && item.top >= client.top &&
                   item.bottom <= client.bottom;
        },
        3000));
    gui::SaveScreenshot(box, "open");
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(1, modal.Answer());
    EXPECT_STREQ(start_, buffer);
}

TEST_F(FolderChooser, CancelKeepsTheBuffer) {
    char buffer[1024] = "C:\\no such folder";
    ModalThread modal([&buffer](HWND owner) { return GetDirNameWithList22(owner, "Folder", buffer, 1024, 1); });
    HWND box = gui::WaitForOwnWindow("#32770");
    ASSERT_NE(nullptr, box);
    PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(0, modal.Answer());
    EXPECT_STREQ("C:\\no such folder", buffer);
}

TEST_F(FolderChooser, AChoiceTooLongForTheBufferIsRefused) {
    char buffer[8] = "C:\\";
    ModalThread modal([&buffer](HWND owner) { return GetDirNameWithList22(owner, "Folder", buffer, 8, 1); });
    HWND box = gui::WaitForOwnWindow("#32770");
    ASSERT_NE(nullptr, box);
    HWND tree = gui::FindDescendant(box, "SysTreeView32", nullptr);
    ASSERT_NE(nullptr, tree);
    // Choose the Windows folder, longer than the buffer holds.
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    SendMessageW(box, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(windows));
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(0, modal.Answer());
    EXPECT_STREQ("C:\\", buffer);
}

}  // namespace
