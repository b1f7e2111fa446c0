// The open-picture dialog on the screen, driven from another thread as a
// user would drive it: its place and size, the choice made with real keys,
// the preview, and the geometry handed back also when cancelled.

#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "outside/bitmill/bitmill.h"
#include "outside/chooser/chooser.h"
#include "quenby/tests/gui/gui_harness.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kPreviewPicture = 2002;
constexpr int kPreviewSizeText = 2003;
constexpr int kFileNameCombo = 0x47c;  // cmb13

// A visible top-level dialog of this process with the title.
HWND FindOwnDialog(const char* title) {
    HWND found = nullptr;
    gui::WaitUntil([&] {
        // Each poll starts afresh, so a window handle from an earlier pass is never returned.
        found = nullptr;
        // "#32770" is the system's class for dialog boxes. Passing the last window as the second
        // argument continues the walk behind it, so dialogs of other processes are stepped over.
        for (HWND window = FindWindowExA(nullptr, nullptr, "#32770", nullptr); window && !found;
             window = FindWindowExA(nullptr, window, "#32770", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && gui::TextOf(window) == title) {
                found = window;
            }
        }
        return found != nullptr;
    });
    return found;
}

struct IdSearch {
    int id;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first window with the id is the one kept.
BOOL CALLBACK MatchControlId(HWND window, LPARAM data) {
    IdSearch* search = reinterpret_cast<IdSearch*>(data);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A descendant window with the control id.
HWND FindDescendantById(HWND parent, int id) {
    IdSearch search = {id, nullptr};
    // EnumChildWindows also visits children of children, which GetDlgItem would not. With no
    // match, found stays null.
    EnumChildWindows(parent, MatchControlId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// OpPicFileOpen on a UI thread of its own, with an owner window there.
class DialogThread {
  public:
    // startFile is captured by value: the tests pass a temporary string, which is gone before the
    // thread has finished with it. With its terminator it has to fit into file_.
    DialogThread(const std::string& startFile, const ChooserRequest& request)
        : request_(request), thread_([this, startFile] {
              strcpy(file_, startFile.c_str());
              // The owner is created and destroyed on this thread, because a window belongs to the
              // thread that made it and DestroyWindow works only from there.
              HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 20, 20, 200, 100, nullptr,
                                           nullptr, nullptr, nullptr);
              OPENFILENAMEA record = {};
              record.lStructSize = CHOOSER_OPEN_FILE_RECORD_SIZE;
              record.hwndOwner = owner;
              record.lpstrFilter = BitMillFileSpecEnd();
              record.lpstrFile = file_;
              record.nMaxFile = sizeof file_;
              record.Flags = OFN_HIDEREADONLY;
              record.lpstrDefExt = "";
              answer_ = OpPicFileOpen("Source image", &record, &request_, 0);
              nameOffset_ = record.nFileOffset;
              OpPicFileEpilogue();
              DestroyWindow(owner);
              // Set last, after the answer, the name offset and the epilogue, so that whoever sees
              // it finds the thread with nothing left to do but end.
              done_ = true;
          }) {}
    // A test that stops at a failed ASSERT never reaches its own Answer() call. Destroying a
    // thread that is still joinable would end the whole program, so it is joined here.
    ~DialogThread() {
        if (thread_.joinable()) {
            Answer();
        }
    }
    // The dialog's answer; a dialog still open after a while is cancelled,
    // so that a failing test does not hang, and answers -1.
    int Answer() {
        // Call this once for each object: it joins the thread, and a second join would throw.
        if (!gui::WaitUntil([this] { return done_.load(); }, 15000)) {
            timedOut_ = true;
            // The cancel is posted again on every pass until the thread reports its end, since the
            // dialog may not be up yet when the first search is made.
            while (!done_) {
                if (HWND dialog = FindOwnDialog("Source image")) {
                    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                }
                Sleep(100);
            }
        }
        thread_.join();
        return timedOut_ ? -1 : answer_.load();
    }
    // Read these after Answer() only. Until the thread is joined it may still be writing the
    // request, the path and the offset, which are not atomic.
    const ChooserRequest& Request() const { return request_; }
    const char* File() const { return file_; }
    int NameOffset() const { return nameOffset_; }

  private:
    ChooserRequest request_;
    char file_[1024] = {};
    std::atomic<int> answer_{-1};
    std::atomic<bool> done_{false};
    bool timedOut_ = false;
    int nameOffset_ = 0;
    // Declared last, because members are built in order of declaration: the thread starts at once
    // and uses the fields above it.
    std::thread thread_;
};

// A request for a dialog that is not maximised. The sort type 3, view size 2, drive -1 and
// open-folder flag 1 are the values the cancelling test expects to get back.
ChooserRequest RequestAt(int x, int y, int w, int h) {
    ChooserRequest request = {};
    request.useJapanese = 0;
    request.beautyZoomOut = 1;
    request.expandOpenDir = 1;
    request.srcChooserSortOrdUp = 1;
    request.srcChooserSortType = 3;
    request.zrsdSaveDrive = -1;
    request.srcPictViewSize = 2;
    request.programFolder = "C:\\";
    request.applicationName = "Quenby";
    request.iconName = "QUENBYICO";
    request.launchArgument = "x";
    request.srcX = x;
    request.srcY = y;
    request.srcW = w;
    request.srcH = h;
    return request;
}

class ChooserDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        // The two pictures differ in both colour and size, so that the preview test can tell which
        // of them is shown.
        ASSERT_TRUE(WriteFileBytes(dir.Child("red.bmp"), BmpBytes(300, 200, [](int, int) {
                                       return Rgb{220, 20, 20};
                                   })));
        ASSERT_TRUE(WriteFileBytes(dir.Child("blue.bmp"), BmpBytes(40, 30, [](int, int) { return Rgb{20, 20, 220}; })));
    }

    // The dialog is placed once it has finished its own start, a moment
    // after it shows.
    static bool WaitForPlace(HWND dialog, int x, int y) {
        return gui::WaitUntil([&] {
            RECT rect = gui::ScreenRectOf(dialog);
            return rect.left == x && rect.top == y;
        });
    }

    // The file name box: clicked, so that the dialog has the X focus.
    void FocusFileName(HWND dialog) {
        HWND combo = GetDlgItem(dialog, kFileNameCombo);
        // The edit field inside the combo box is preferred and the control itself is the fallback.
        // With neither, target is null and the ASSERT below fails.
        HWND edit = combo ? gui::FindDescendant(combo, "Edit", nullptr) : nullptr;
        HWND target = edit ? edit : combo;
        ASSERT_NE(nullptr, target);
        ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(target, 5, 5)));
        gui::WaitForIdle(dialog);
    }

    // The fixture outlives the locals of a test body, so the folder is still there until the
    // DialogThread in the test has been joined.
    TempDir dir;
};

TEST_F(ChooserDialog, OpensAtTheStoredPlaceAndSize) {
    DialogThread dialogThread(dir.Child("red.bmp"), RequestAt(150, 120, 860, 520));
    HWND dialog = FindOwnDialog("Source image");
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(WaitForPlace(dialog, 150, 120));
    RECT rect = gui::ScreenRectOf(dialog);
    EXPECT_EQ(860, rect.right - rect.left);
    EXPECT_EQ(520, rect.bottom - rect.top);
    gui::SaveScreenshot(dialog, "open");
    // Posted rather than sent, so that this thread does not wait for the dialog's thread to handle
    // it.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0, dialogThread.Answer());
}

TEST_F(ChooserDialog, ChoosingWithRealKeysAnswersThePath) {
    DialogThread dialogThread(dir.Child("red.bmp"), RequestAt(100, 100, 860, 520));
    HWND dialog = FindOwnDialog("Source image");
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(WaitForPlace(dialog, 100, 100));
    FocusFileName(dialog);
    // Selects the name already in the box, so that the typed one replaces it instead of being
    // added to it.
    ASSERT_TRUE(gui::PressKeys("ctrl+a"));
    ASSERT_TRUE(gui::TypeText("blue.bmp"));
    gui::WaitForIdle(dialog);
    gui::SaveScreenshot(dialog, "typed");
    ASSERT_TRUE(gui::PressKeys("Return"));
    EXPECT_EQ(1, dialogThread.Answer());
    // Only a bare name was typed; the path handed back is completed with the folder of the
    // starting file.
    EXPECT_STREQ(dir.Child("blue.bmp").c_str(), dialogThread.File());
    EXPECT_STREQ("blue.bmp", dialogThread.File() + dialogThread.NameOffset());
}

TEST_F(ChooserDialog, CancellingHandsBackWhereTheUserLeftIt) {
    // Opened large, the dialog can still be made smaller: the stored size is
    // not its least size.
    DialogThread dialogThread(dir.Child("red.bmp"), RequestAt(100, 100, 1000, 640));
    HWND dialog = FindOwnDialog("Source image");
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(WaitForPlace(dialog, 100, 100));
    // SWP_NOZORDER makes the null second argument ignored. The new size, 880 x 540, is below the
    // 1000 x 640 the dialog opened with.
    SetWindowPos(dialog, nullptr, 230, 140, 880, 540, SWP_NOZORDER);
    gui::WaitForIdle(dialog);
    FocusFileName(dialog);
    ASSERT_TRUE(gui::PressKeys("Escape"));
    EXPECT_EQ(0, dialogThread.Answer());
    // Cancelling leaves the starting path in the buffer.
    EXPECT_STREQ(dir.Child("red.bmp").c_str(), dialogThread.File());
    const ChooserRequest& back = dialogThread.Request();
    EXPECT_EQ(230, back.srcX);
    EXPECT_EQ(140, back.srcY);
    EXPECT_EQ(880, back.srcW);
    EXPECT_EQ(540, back.srcH);
    EXPECT_EQ(0, back.srcMaximum);
    // The settings the dialog does not use come back as they went.
    EXPECT_EQ(3, back.srcChooserSortType);
    EXPECT_EQ(2, back.srcPictViewSize);
    EXPECT_EQ(-1, back.zrsdSaveDrive);
    EXPECT_EQ(1, back.expandOpenDir);
}

TEST_F(ChooserDialog, AMaximisedDialogOpensMaximisedAndKeepsItsRestoredPlace) {
    ChooserRequest request = RequestAt(160, 130, 860, 520);
    request.srcMaximum = 1;
    DialogThread dialogThread(dir.Child("red.bmp"), request);
    HWND dialog = FindOwnDialog("Source image");
    ASSERT_NE(nullptr, dialog);
    // The wait is for the maximised state and not for a place, since a maximised dialog does not
    // stand at its stored corner.
    ASSERT_TRUE(gui::WaitUntil([&] { return IsZoomed(dialog) != 0; }, 3000));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0, dialogThread.Answer());
    const ChooserRequest& back = dialogThread.Request();
    EXPECT_EQ(1, back.srcMaximum);
    // The restored rectangle is expected here, not the one the maximised window covers, so the
    // next opening can still be restored to it.
    EXPECT_EQ(160, back.srcX);
    EXPECT_EQ(130, back.srcY);
    EXPECT_EQ(860, back.srcW);
    EXPECT_EQ(520, back.srcH);
}

TEST_F(ChooserDialog, ThePreviewShowsThePictureUnderTheSelection) {
    // Opened on the small blue picture, the preview follows the click on the
    // red one.
    DialogThread dialogThread(dir.Child("blue.bmp"), RequestAt(100, 100, 860, 520));
    HWND dialog = FindOwnDialog("Source image");
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(WaitForPlace(dialog, 100, 100));
    gui::WaitForIdle(dialog);
    HWND list = gui::FindDescendant(dialog, "SysListView32", nullptr);
    ASSERT_NE(nullptr, list);
    int red = -1;
    // Asked repeatedly, because the list may not be filled yet. The -1 starts the search before
    // the first item, and a result of -1 means not found. The structure can be passed by address
    // since the list belongs to this process.
    ASSERT_TRUE(gui::WaitUntil([&] {
        LVFINDINFOW find = {};
        find.flags = LVFI_STRING;
        find.psz = L"red.bmp";
        red = static_cast<int>(
            SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        return red >= 0;
    }));
    RECT item = {};
    // LVM_GETITEMRECT reads the wanted part from left before it overwrites the rectangle, so this
    // has to be set before the call.
    item.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(red), reinterpret_cast<LPARAM>(&item));
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(list, item.left + 4, (item.top + item.bottom) / 2)));
    HWND preview = FindDescendantById(dialog, kPreviewPicture);
    HWND sizeText = FindDescendantById(dialog, kPreviewSizeText);
    ASSERT_NE(nullptr, preview);
    ASSERT_NE(nullptr, sizeText);
    // The text gives the picture's full size, not the fitted one. The blue picture is 40 x 30, so
    // this text can only come from the red one, and waiting for it avoids capturing too early.
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::TextOf(sizeText) == "300 x 200"; })) << gui::TextOf(sizeText);
    gui::WaitForIdle(dialog);
    gui::Image shown = gui::CaptureClient(preview);
    // The 300 x 200 picture fitted into the square box fills its width and
    // two thirds of its height.
    int redPixels = gui::CountPixels(shown, gui::Rgb{220, 20, 20}, 12);
    // The limits lie around two thirds to leave room for rounding and edges. In a box of 104
    // pixels, for example, 104 x 69 gives 7176 red pixels of 10816, between 5408 and 8652.
    EXPECT_GT(redPixels, shown.width * shown.height / 2);
    EXPECT_LT(redPixels, shown.width * shown.height * 4 / 5);
    gui::SaveScreenshot(dialog, "preview");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0, dialogThread.Answer());
}

}  // namespace
