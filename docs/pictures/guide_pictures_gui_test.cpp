// The pictures of the user guide, taken from the real program: the demo
// photographs copied to C:\Pictures\Holiday with fixed dates, the window at
// a fixed place and size, each state reached as a user reaches it. They are
// saved in <build>\guide-pictures; scripts/guide-pictures.sh runs these
// tests and puts the pictures into docs/images.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "quenby/lists/list_geometry.h"
#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/gui_harness.h"
#include "quenby_test_config.h"

namespace {

constexpr char kFolder[] = "C:\\Pictures\\Holiday";
constexpr int kSearchTimeoutMs = 120000;
constexpr int kCellWidth = kThumbSize + 2 * kCellMargin;
constexpr int kRowHeight = kCellWidth + kNameLineHeight;

std::string PicturesFolder() {
    return std::string(QUENBY_BINARY_DIR) + "\\guide-pictures";
}

// 2024-05-01 10:00 UTC, as a file time (100-nanosecond steps since 1601).
constexpr ULONGLONG kPictureTime = 133590312000000000ULL;

bool SetPictureTime(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    FILETIME time = {static_cast<DWORD>(kPictureTime), static_cast<DWORD>(kPictureTime >> 32)};
    bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return set;
}

// Copies the demo folder's pictures (with its folder of variants) to the
// guide's folder anew: no cache file of an earlier run, and every file of
// one date, so the dates shown are the same on every run.
bool CopyDemoPictures() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(kFolder, error);
    fs::create_directories(kFolder, error);
    fs::copy(std::string(QUENBY_BINARY_DIR) + "\\gui-pictures", kFolder, fs::copy_options::recursive, error);
    if (error) {
        return false;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kFolder, error)) {
        if (entry.is_regular_file() && !SetPictureTime(entry.path().string())) {
            return false;
        }
    }
    return !error;
}

class GuidePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        gui::RemoveSettingsFile();
        ASSERT_TRUE(CopyDemoPictures());
        CreateDirectoryA(PicturesFolder().c_str(), nullptr);
    }

    void TearDown() override {
        if (mainWindow && program.Running()) {
            program.CloseWindowAndWait(mainWindow);
        }
        gui::RemoveSettingsFile();
    }

    // The program on the source picture, its window at a fixed place and
    // size, the pointer out of the way.
    void Launch(const char* language) {
        mainWindow =
            gui::StartQuenby(program, {"guide", std::string(kFolder) + "\\sunset.jpg", language}, kSearchTimeoutMs);
        ASSERT_NE(nullptr, mainWindow);
        panel = gui::SearchPanelOf(mainWindow);
        SetWindowPos(mainWindow, nullptr, 10, 10, 760, 620, SWP_NOZORDER);
        ASSERT_TRUE(gui::WaitForIdle(mainWindow));
        ParkPointer();
    }

    void ParkPointer() { gui::MoveMouseTo(POINT{1270, 1010}); }

    std::string Status() const { return gui::TextOf(GetDlgItem(panel, gui::kStatusLineId)); }

    // Starts the search of the current tab and waits for its end.
    void Search(const char* doneText) {
        PostMessageW(GetDlgItem(panel, gui::kStartStopId), BM_CLICK, 0, 0);
        ASSERT_TRUE(gui::WaitUntil([&] { return Status() == doneText; }, kSearchTimeoutMs)) << Status();
        HWND results = ResultList();
        ASSERT_TRUE(gui::WaitUntil([&] { return IsWindowEnabled(results) != FALSE; }));
    }

    HWND ResultList() const { return gui::FindDescendant(mainWindow, "QuenbyDstViewClass", nullptr); }

    POINT CellCentre(HWND view, int index) const {
        return gui::ClientToScreenPoint(view, index * kCellWidth + kCellWidth / 2, kRowHeight / 2);
    }

    // Saves what the window shows once it stopped changing.
    void Save(const std::string& name) {
        gui::Image image = gui::CaptureWhenSettled(mainWindow);
        ASSERT_FALSE(image.Empty());
        ASSERT_TRUE(gui::SavePng(image, PicturesFolder() + "\\" + name));
    }

    gui::Program program;
    HWND mainWindow = nullptr;
    HWND panel = nullptr;
};

}  // namespace

// The search panel after a search of the folder: two results selected, the
// pointer resting on one, its facts on the status line; then the command
// menu of the selection.
TEST_F(GuidePictures, SearchPanelWithASelectionAndItsMenu) {
    Launch("False");
    Search("Image search completion");
    EXPECT_NE("Result images ( 0 files )", gui::TextOf(GetDlgItem(panel, gui::kResultBoxId)));
    HWND results = ResultList();
    ASSERT_TRUE(gui::ClickAt(CellCentre(results, 1)));
    ASSERT_TRUE(gui::Xdotool("keydown ctrl " + gui::MoveCommand(CellCentre(results, 2)) + " click 1 keyup ctrl"));
    // Resting on a result names it on the status line, with the date the
    // copies were given.
    ASSERT_TRUE(gui::MoveMouseTo(CellCentre(results, 2)));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status().find(", 2024/05/01 10:00, C:\\Pictures") != std::string::npos; }))
        << Status();
    Save("search-panel.png");

    ASSERT_TRUE(gui::ClickAt(CellCentre(results, 2), 3));
    // The pointer stays over the window (the menu was opened there): with
    // no window manager, keys go to the window under the pointer.
    HWND menu = gui::WaitForMenu(program);
    ASSERT_NE(nullptr, menu);
    gui::Image shown = gui::CaptureClientAsShown(mainWindow);
    EXPECT_TRUE(gui::CloseMenu(menu));
    ASSERT_TRUE(gui::SavePng(shown, PicturesFolder() + "\\command-menu.png"));
}

// The search-all page after its run, with one group chosen in the group
// list.
TEST_F(GuidePictures, SearchAllWithAGroupChosen) {
    Launch("False");
    ASSERT_TRUE(gui::ClickTab(GetDlgItem(panel, gui::kTabControlId), 1));
    ParkPointer();
    Search("Image search completion");
    HWND groups = gui::FindDescendant(mainWindow, "QuenbySrcView2Class", nullptr);
    ASSERT_NE(nullptr, groups);
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(groups, kCellWidth / 2, kRowHeight / 2)));
    ParkPointer();
    Save("search-all.png");
}

// The Japanese interface (the third argument "True") after a search.
TEST_F(GuidePictures, JapaneseInterface) {
    Launch("True");
    Search("画像検索終了");
    Save("japanese.png");
}
