// The file commands and the popup menus in this process with real system
// menus, message boxes and shell deletions: a helper thread finds what
// the command shows, reads it and answers it as a user would.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/message_pump.h"
#include "quenby/commands/popup_menus.h"
#include "quenby/commands/tests/expected_menus.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"
#include "quenby/tests/gui/gui_harness.h"
#include "testsupport/test_support.h"

namespace {

// The items of the shown popup menu, "-" for a separator.
std::vector<std::string> ReadMenu(HWND menuWindow) {
    std::vector<std::string> items;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back((info.fType & MFT_SEPARATOR) ? "-" : gui::Narrow(text) + "=" + std::to_string(info.wID));
    }
    return items;
}

// Keys posted to the menu's thread, which its tracking loop reads.
void PostKeys(HWND window, const std::vector<WPARAM>& keys) {
    for (WPARAM key : keys) {
        PostMessageW(window, WM_KEYDOWN, key, 0);
        PostMessageW(window, WM_KEYUP, key, 0);
    }
}

// Set when the menu loop of the test's thread waits for input: the loop
// tells the menu's owner with WM_ENTERIDLE once it finds the queue empty.
// Keys posted earlier may reach the thread before the loop runs, while the
// menu is being shown, and be taken for something else.
std::atomic<bool> gMenuLoopWaits{false};
WNDPROC gOwnerProc = nullptr;

LRESULT CALLBACK NoteMenuIdle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
        gMenuLoopWaits = true;
    }
    return CallWindowProcW(gOwnerProc, window, message, wParam, lParam);
}

// What a message box showed.
struct BoxSeen {
    std::string caption;
    std::string text;
};

// Waits for a message box of this process, reads it and presses a button.
BoxSeen AnswerBox(int button) {
    BoxSeen seen;
    HWND box = gui::WaitForOwnWindow("#32770");
    if (!box)
        return seen;
    seen.caption = gui::TextOf(box);
    // A message box's text is one of its statics.
    for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
         child = FindWindowExA(box, child, "Static", nullptr)) {
        std::string text = gui::TextOf(child);
        if (!text.empty())
            seen.text += (seen.text.empty() ? "" : "\n") + text;
    }
    PostMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
    return seen;
}

// The helper that answers what a command shows, on a thread of its own.
class Helper {
  public:
    explicit Helper(std::function<void()> work) : thread_(std::move(work)) {}
    ~Helper() { thread_.join(); }

  private:
    std::thread thread_;
};

std::string gChangedTo;
int gChanges = 0;

void RecordSourceChange(const char* path) {
    gChangedTo = path;
    ++gChanges;
}

int gTimerRuns = 0;
std::function<void()> gDuringTimer;

void CALLBACK RunTimerOnce(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    ++gTimerRuns;
    gDuringTimer();
}

// Handles every message waiting in this thread's queue.
void PumpWaiting() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Moves the pointer to the screen's bottom-right corner, far from where the
// menus of these tests open, and waits until Wine has it there. A menu that
// opens under the pointer highlights the item there, and the posted keys
// would then move on from that item instead of from the top.
bool MovePointerAwayFromTheMenus() {
    POINT away = {GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 10};
    return gui::MoveMouseTo(away) && gui::WaitUntil([away] {
               POINT now;
               return GetCursorPos(&now) && now.x == away.x && now.y == away.y;
           });
}

class CommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        // Before the owner is made, so that it never has the pointer over it
        // and no mouse message waits in the queue for the menu loop.
        ASSERT_TRUE(MovePointerAwayFromTheMenus());
        InitImageStore(GetModuleHandleA(nullptr));
        SetCommandLanguage(0);
        SetToolLabels();
        RegisterToolButtons();
        LayoutToolButtons();
        owner_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        gOwnerProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteMenuIdle)));
        SetCommandOwnerWindow(owner_);
        SetSourceChangeHandler(RecordSourceChange);
        gChangedTo.clear();
        gChanges = 0;
    }
    void TearDown() override {
        ClearList(GetResultList(), nullptr);
        ClearList(GetGroupList(), nullptr);
        SetSourceChangeHandler(nullptr);
        SetCommandOwnerWindow(nullptr);
        ReleaseFileCommands();
        if (owner_)
            DestroyWindow(owner_);
        FreeToolButtons();
        DestroyAllImagePools();
    }

    // Files listed in a list, the given indices selected.
    std::vector<std::string> List(ResultList* list,
                                  int count,
                                  std::vector<int> selected = {},
                                  const std::string& extension = ".jpg") {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            std::string path = dir_.Child("p" + std::to_string(i) + extension);
            EXPECT_TRUE(WriteFileBytes(path, "not really a picture"));
            EXPECT_EQ(1, AddListItem(list, nullptr, path.c_str(), 50.0));
            paths.push_back(path);
        }
        for (int index : selected)
            list->items[index].flags |= kItemSelected;
        return paths;
    }

    // Shows a menu with show and answers it from a helper thread as a user
    // would: once the menu waits for input, reads its items, saves a
    // screenshot when one is named, presses the keys, then runs after (to
    // answer what the choice shows). Answers the items seen, none when no
    // menu came.
    std::vector<std::string> AnswerMenu(const std::function<void()>& show,
                                        const std::vector<WPARAM>& keys,
                                        const char* screenshot = nullptr,
                                        const std::function<void()>& after = nullptr) {
        gMenuLoopWaits = false;
        std::vector<std::string> seen;
        {
            Helper helper([&] {
                HWND menu = gui::WaitForOwnWindow("#32768");
                if (!menu) {
                    return;
                }
                if (!gui::WaitUntil([] { return gMenuLoopWaits.load(); })) {
                    PostKeys(menu, {VK_ESCAPE});  // fails the test, ends the menu
                    return;
                }
                seen = ReadMenu(menu);
                if (screenshot) {
                    gui::SaveScreenshot(menu, screenshot);
                }
                PostKeys(menu, keys);
                if (after) {
                    after();
                }
            });
            show();
        }
        return seen;
    }

    TempDir dir_;
    HWND owner_ = nullptr;
};

class CommandMenuTest : public CommandsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommandMenuTest, OffersTheAvailableCommandsInTheLanguage) {
    bool japanese = GetParam() != 0;
    SetCommandLanguage(GetParam());
    SetToolLabels();
    List(GetResultList(), 4);
    for (int selected = 0; selected <= 1; ++selected) {
        if (selected)
            GetResultList()->items[2].flags |= kItemSelected;
        std::vector<std::string> seen = AnswerMenu([&] { ShowCommandMenu(owner_, 20, 20); }, {VK_ESCAPE},
                                                   selected ? "with-selection" : "without-selection");
        EXPECT_EQ(ExpectedCommandMenu(japanese, selected != 0), seen);
        EXPECT_EQ(selected, ListSelectedCount(GetResultList()));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages,
                         CommandMenuTest,
                         ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::string("Japanese") : std::string("English");
                         });

TEST_F(CommandsTest, TheCommandChosenInTheMenuRuns) {
    List(GetResultList(), 5, {1});
    AnswerMenu([&] { ShowCommandMenu(owner_, 20, 20); }, {VK_DOWN, VK_DOWN, VK_RETURN});  // Reverse Select
    EXPECT_EQ(4, ListSelectedCount(GetResultList()));
    EXPECT_FALSE(GetResultList()->items[1].flags & kItemSelected);
}

TEST_F(CommandsTest, SourceMenuDeletesToTheRecycleBin) {
    gui::TestTrash trash;
    std::string path = dir_.Child("source.jpg");
    ASSERT_TRUE(WriteFileBytes(path, "picture"));
    BoxSeen box;
    std::vector<std::string> seen = AnswerMenu([&] { ShowSourceMenu(owner_, 30, 30, path.c_str()); },
                                               {VK_DOWN, VK_RETURN}, "source-menu", [&] { box = AnswerBox(IDYES); });
    EXPECT_EQ(ExpectedSourceMenu(false), seen);
    EXPECT_EQ("Confirm file deletion", box.caption);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(std::vector<std::string>{gui::UnixPath(path)}, trash.OriginalPaths());
}

TEST_F(CommandsTest, GroupMenuChangesTheSourceOnlyAfterItsHandlerReturned) {
    std::vector<std::string> paths = List(GetGroupList(), 2, {1});
    std::vector<std::string> seen =
        AnswerMenu([&] { ShowGroupMenu(owner_, 30, 30, paths[1].c_str()); }, {VK_DOWN, VK_RETURN}, "group-menu");
    EXPECT_EQ(ExpectedGroupMenu(false), seen);
    EXPECT_EQ(0, gChanges);  // posted, not yet carried out
    PumpWaiting();
    EXPECT_EQ(1, gChanges);
    EXPECT_EQ(paths[1], gChangedTo);
}

TEST_F(CommandsTest, GroupMenuDeleteRefreshesTheGroupList) {
    gui::TestTrash trash;
    std::vector<std::string> paths = List(GetGroupList(), 3, {1});
    AnswerMenu([&] { ShowGroupMenu(owner_, 30, 30, paths[1].c_str()); }, {VK_DOWN, VK_DOWN, VK_RETURN}, nullptr,
               [] { AnswerBox(IDYES); });
    EXPECT_FALSE(FileExists(paths[1]));
    ASSERT_EQ(2, GetGroupList()->count);
    EXPECT_EQ(paths[0], GetGroupList()->items[0].path);
    EXPECT_EQ(paths[2], GetGroupList()->items[1].path);
    EXPECT_EQ(0, gChanges);
}

TEST_F(CommandsTest, DeleteOfTheSelectionGoesLastFirstAndAnsweredNoKeepsAll) {
    gui::TestTrash trash;
    std::vector<std::string> paths = List(GetResultList(), 10, {2, 5, 9});
    {
        Helper helper([] { AnswerBox(IDNO); });
        DeleteSelectedFiles();
    }
    EXPECT_EQ(10, GetResultList()->count);
    EXPECT_TRUE(trash.OriginalPaths().empty());
    BoxSeen box;
    {
        Helper helper([&] { box = AnswerBox(IDYES); });
        DeleteSelectedFiles();
    }
    // The shell asks once for the three files.
    EXPECT_EQ("Confirm file deletion", box.caption);
    EXPECT_EQ((std::vector<std::string>{gui::UnixPath(paths[9]), gui::UnixPath(paths[5]), gui::UnixPath(paths[2])}),
              trash.OriginalPaths());
    ASSERT_EQ(7, GetResultList()->count);
    for (int i = 0; i < GetResultList()->count; ++i)
        EXPECT_TRUE(FileExists(GetResultList()->items[i].path)) << i;
}

TEST_F(CommandsTest, OpeningAMissingFileSaysItCouldNotExecute) {
    std::string path = dir_.Child("gone.jpg");
    BoxSeen box;
    int opened = -1;
    {
        Helper helper([&] { box = AnswerBox(IDOK); });
        opened = OpenWithShell(path.c_str());
    }
    EXPECT_EQ(0, opened);
    EXPECT_EQ("Open File", box.caption);
    EXPECT_EQ(path + " could not execute.", box.text);

    SetCommandLanguage(1);
    {
        Helper helper([&] { box = AnswerBox(IDOK); });
        OpenWithShell(nullptr);
    }
    EXPECT_EQ("ファイルを開く", box.caption);
    EXPECT_EQ(" を、実行できませんでした。", box.text);
}

TEST_F(CommandsTest, AFileThatIsNoListedPictureTypeIsNeverRun) {
    // A batch file that starts like a GIF: run, it would leave a marker.
    std::string marker = dir_.Child("ran.txt");
    std::string script = dir_.Child("picture.bat");
    ASSERT_TRUE(WriteFileBytes(script, "GIF89a\r\necho ran > \"" + marker + "\"\r\n"));
    BoxSeen box;
    {
        Helper helper([&] { box = AnswerBox(IDOK); });
        EXPECT_EQ(0, OpenWithShell(script.c_str()));
    }
    EXPECT_EQ(script + " could not execute.", box.text);
    EXPECT_EQ(0, LaunchAndSettle(script.c_str()));
    Sleep(500);
    EXPECT_FALSE(FileExists(marker));
}

TEST_F(CommandsTest, ChangeSourceWorksWithExactlyOneFile) {
    std::vector<std::string> paths = List(GetResultList(), 4, {0, 1, 3});
    BoxSeen box;
    {
        Helper helper([&] { box = AnswerBox(IDOK); });
        EXPECT_EQ(0, ChangeSourceToSelected());
    }
    EXPECT_EQ("Change Source Image", box.caption);
    EXPECT_EQ("This command execute with 1 files.", box.text);
    EXPECT_EQ(0, gChanges);

    ListClearAll(GetResultList());
    GetResultList()->items[3].flags |= kItemSelected;
    EXPECT_EQ(1, ChangeSourceToSelected());
    EXPECT_EQ(1, gChanges);
    EXPECT_EQ(paths[3], gChangedTo);
}

TEST_F(CommandsTest, PumpingSleepsBetweenMessagesAndKeepsAQuitForTheMainLoop) {
    // Messages keep flowing during the wait.
    gTimerRuns = 0;
    gDuringTimer = [] {};
    SetTimer(owner_, 1, 50, RunTimerOnce);
    FILETIME created, exited, kernelBefore, userBefore, kernelAfter, userAfter;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelBefore, &userBefore);
    DWORD start = GetTickCount();
    PumpMessagesFor(600);
    DWORD waited = GetTickCount() - start;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelAfter, &userAfter);
    EXPECT_EQ(1, gTimerRuns);
    EXPECT_GE(waited, 590u);
    auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    ULONGLONG busy = ticks(kernelAfter) - ticks(kernelBefore) + ticks(userAfter) - ticks(userBefore);
    EXPECT_LT(busy, 2000000u) << "the wait used " << busy / 10000 << " ms of processor time";

    // A quit ends the wait at once and stays queued.
    PostQuitMessage(7);
    start = GetTickCount();
    PumpMessagesFor(5000);
    EXPECT_LT(GetTickCount() - start, 2000u);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, message.wParam);
}

TEST_F(CommandsTest, DeleteOneFileRefusesAPathWithoutRoomForItsClosingZeros) {
    // A box would keep this call waiting; the refusal returns at once.
    std::string tooLong(2047, 'x');
    DeleteOneFile(tooLong.c_str());
    DeleteOneFile("");
    DeleteOneFile(nullptr);
    EXPECT_EQ(nullptr, gui::WaitForOwnWindow("#32770", 300));
}

TEST_F(CommandsTest, NoSecondCommandStartsWhileOneSettles) {
    gui::OpenLog log(".jpg");
    std::string path = dir_.Child("settle.jpg");
    ASSERT_TRUE(WriteFileBytes(path, "picture"));
    List(GetResultList(), 2, {0, 1});
    int selectAll = -1, view = -1;
    int runningInside = -1;
    // While the first open settles, a timer tries two more commands: the
    // selection works, a second file command does not start.
    gDuringTimer = [&] {
        runningInside = IsFileCommandRunning();
        selectAll = ExecuteToolCommand(kToolSelectAll);
        view = ExecuteToolCommand(kToolView);
    };
    SetTimer(owner_, 3, 300, RunTimerOnce);
    DWORD start = GetTickCount();
    ASSERT_EQ(1, LaunchAndSettle(path.c_str()));
    EXPECT_GE(GetTickCount() - start, 1990u);
    EXPECT_TRUE(gui::WaitUntil([&] { return log.Paths() == std::vector<std::string>{path}; }, 5000));
    EXPECT_EQ(1, runningInside);
    EXPECT_EQ(1, selectAll);
    EXPECT_EQ(0, view);
    EXPECT_EQ(0, IsFileCommandRunning());
    EXPECT_EQ(1, ExecuteToolCommand(kToolSelectAll));
}

}  // namespace
