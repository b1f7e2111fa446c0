// The search-all page of the real program: a search over photographs lists
// the groups, and the group list picks the group whose members the result
// list shows, also while the search is still running.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "quenby/lists/list_geometry.h"
#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/gui_harness.h"
#include "quenby_test_config.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kPixelSizeText = 1003;
constexpr int kGroupListPlaceholder = 1008;
constexpr int kResultListPlaceholder = 1241;
constexpr int kSearchTimeoutMs = 120000;

constexpr int kCellWidth = kThumbSize + 2 * kCellMargin;
constexpr int kRowHeight = kCellWidth + kNameLineHeight;

// The number in "Result images ( n files )" or "( n files )"; -1 without one.
int CountIn(const std::string& text) {
    size_t open = text.find("( ");
    return open == std::string::npos ? -1 : atoi(text.c_str() + open + 2);
}

std::string DemoPicture(const std::string& name) {
    return std::string(QUENBY_BINARY_DIR) + "\\gui-pictures\\" + name;
}

// A small picture of its own for group g: four blocks in colours of the
// group's seed. Copies of it form the group.
std::string GroupPicture(int g) {
    unsigned seed = 2654435761u * static_cast<unsigned>(g + 1);
    auto part = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    Rgb colours[4];
    for (Rgb& c : colours) {
        c = Rgb{part(), part(), part()};
    }
    return BmpBytes(32, 32, [&colours](int x, int y) { return colours[(x / 16) + 2 * (y / 16)]; });
}

class SearchAllPage : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        gui::RemoveSettingsFile();
    }
    void TearDown() override { gui::RemoveSettingsFile(); }

    // Copies of photographs of the demo folder: each scene with a smaller
    // and a re-encoded copy, which the search groups with it.
    void CopyPhotographs(std::initializer_list<const char*> scenes) {
        for (const char* scene : scenes) {
            std::string name = scene;
            const std::string files[] = {name + ".jpg", "variants\\" + name + "_small.png",
                                         "variants\\" + name + "_lowq.jpg"};
            for (const std::string& file : files) {
                std::string target = dir.Child(file.substr(file.rfind('\\') + 1));
                ASSERT_TRUE(CopyFileA(DemoPicture(file).c_str(), target.c_str(), FALSE)) << file;
            }
        }
    }

    void Launch(const std::string& source) {
        mainWindow = gui::StartQuenby(program, {"launch", source, "False"});
        ASSERT_NE(nullptr, mainWindow);
        ClickTab(1);
        ASSERT_TRUE(gui::WaitUntil([&] { return GroupList() != nullptr; }));
    }

    HWND Panel() const { return gui::SearchPanelOf(mainWindow); }
    HWND Page() const { return gui::FindDescendant(Panel(), "#32770", nullptr); }
    HWND GroupList() const {
        HWND page = Page();
        HWND placeholder = page ? GetDlgItem(page, kGroupListPlaceholder) : nullptr;
        return placeholder ? gui::FindDescendant(placeholder, "QuenbySrcView2Class", nullptr) : nullptr;
    }
    HWND ResultList() const {
        return gui::FindDescendant(GetDlgItem(Panel(), kResultListPlaceholder), "QuenbyDstViewClass", nullptr);
    }
    int Results() const { return CountIn(gui::TextOf(GetDlgItem(Panel(), gui::kResultBoxId))); }
    int Groups() const { return CountIn(gui::TextOf(GetDlgItem(Page(), gui::kGroupCountId))); }
    bool Running() const { return gui::TextOf(GetDlgItem(Panel(), gui::kStartStopId)) == "Stop"; }

    // Whether the group list draws the selection frame around cell index:
    // the frame's left edge is not in the window colour.
    bool Framed(int index) {
        gui::WaitForIdle(mainWindow);
        gui::Image shown = gui::CaptureClient(GroupList());
        return !gui::SimilarColour(shown.At(kCellMargin, index * kRowHeight + kCellMargin + 20),
                                   gui::SystemColour(COLOR_WINDOW), 8);
    }

    void ClickTab(int tab) { ASSERT_TRUE(gui::ClickTab(GetDlgItem(Panel(), gui::kTabControlId), tab)); }

    void StartSearch() { PostMessageA(GetDlgItem(Panel(), gui::kStartStopId), BM_CLICK, 0, 0); }
    void WaitForTheEnd() {
        ASSERT_TRUE(gui::WaitUntil(
            [&] { return gui::TextOf(GetDlgItem(Panel(), gui::kStatusLineId)) == "Image search completion"; },
            kSearchTimeoutMs))
            << gui::TextOf(GetDlgItem(Panel(), gui::kStatusLineId));
        gui::WaitForIdle(mainWindow);
    }

    // A real release in the group list: on the middle of cell index, or
    // for index -1 below every cell.
    void ReleaseInGroupList(int index) {
        HWND list = GroupList();
        RECT client;
        GetClientRect(list, &client);
        // The right edge of the first cell lies outside its picture: the gap
        // beside the cells.
        POINT point = index >= 0 ? POINT{kCellWidth / 2, index * kRowHeight + kCellWidth / 2}
                                 : POINT{kCellWidth - 2, kCellWidth / 2};
        ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(list, point.x, point.y)));
        gui::WaitForIdle(mainWindow);
    }

    TempDir dir;
    gui::Program program;
    HWND mainWindow = nullptr;
};

TEST_F(SearchAllPage, ASearchOverPhotographsListsTheirGroups) {
    CopyPhotographs({"sunset", "lagoon", "ember"});
    Launch(dir.Child("sunset.jpg"));
    EXPECT_EQ("Image search - Search All images", gui::TextOf(mainWindow));
    EXPECT_EQ(0, Groups());
    StartSearch();
    WaitForTheEnd();
    // Each scene is one group: its reference picture in the group list, the
    // two copies in the result list.
    EXPECT_TRUE(gui::WaitUntil([&] { return Groups() == 3; })) << Groups();
    EXPECT_EQ(6, Results());
    gui::SaveScreenshot(mainWindow, "photographs");
}

TEST_F(SearchAllPage, TheGroupListPicksTheGroupShown) {
    CopyPhotographs({"sunset", "lagoon", "ember"});
    Launch(dir.Child("sunset.jpg"));
    StartSearch();
    WaitForTheEnd();
    ASSERT_TRUE(gui::WaitUntil([&] { return Groups() == 3; })) << Groups();
    int all = Results();

    ASSERT_EQ(6, all);
    ReleaseInGroupList(0);
    int first = Results();
    EXPECT_EQ(2, first);
    gui::SaveScreenshot(mainWindow, "one-group");

    // Again on the same picture: the result list is not rebuilt, so what it
    // shows (the frame of a result picked in it) stays as it is.
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(ResultList(), kCellWidth / 2, kCellWidth / 2)));
    gui::WaitForIdle(mainWindow);
    gui::Image before = gui::CaptureWhenSettled(ResultList());
    ReleaseInGroupList(0);
    gui::Image after = gui::CaptureWhenSettled(ResultList());
    EXPECT_EQ(first, Results());
    EXPECT_TRUE(before.rgb == after.rgb);

    ReleaseInGroupList(1);
    EXPECT_EQ(2, Results());
    ReleaseInGroupList(2);
    EXPECT_EQ(2, Results());

    ReleaseInGroupList(-1);
    EXPECT_EQ(all, Results());
}

TEST_F(SearchAllPage, TheChosenGroupIsMarkedAgainWhenThePageComesBack) {
    CopyPhotographs({"sunset", "lagoon", "ember"});
    Launch(dir.Child("sunset.jpg"));
    StartSearch();
    WaitForTheEnd();
    ASSERT_TRUE(gui::WaitUntil([&] { return Groups() == 3; })) << Groups();
    ReleaseInGroupList(1);
    ASSERT_EQ(2, Results());
    EXPECT_TRUE(Framed(1));
    EXPECT_FALSE(Framed(0));

    ClickTab(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return GroupList() == nullptr; }));
    ClickTab(1);
    ASSERT_TRUE(gui::WaitUntil([&] { return GroupList() != nullptr && Groups() == 3; })) << Groups();
    EXPECT_EQ(2, Results());
    EXPECT_TRUE(gui::WaitUntil([&] { return Framed(1); }, 3000));
    EXPECT_FALSE(Framed(0));
    gui::SaveScreenshot(mainWindow, "marked-again");
}

// "Change Source Image" of the group menu, on the search-all tab, shows the
// picture on the source-image tab.
TEST_F(SearchAllPage, TheGroupMenuMakesAReferenceTheSourceOnTheSourceTab) {
    CopyPhotographs({"sunset", "lagoon"});
    Launch(dir.Child("sunset.jpg"));
    StartSearch();
    WaitForTheEnd();
    ASSERT_TRUE(gui::WaitUntil([&] { return Groups() == 2; })) << Groups();
    ReleaseInGroupList(0);
    ASSERT_TRUE(gui::ClickAt(gui::ClientToScreenPoint(GroupList(), kCellWidth / 2, kCellWidth / 2), 3));
    HWND menu = gui::WaitForMenu(program);
    ASSERT_NE(nullptr, menu);
    gui::SaveScreenshot(menu, "group-menu");
    ASSERT_TRUE(gui::ChooseInMenu(menu, 0));
    HWND tabs = GetDlgItem(Panel(), gui::kTabControlId);
    ASSERT_TRUE(gui::WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == 0; }));
    // The title is the chosen reference picture's path alone.
    std::string title;
    ASSERT_TRUE(gui::WaitUntil([&] {
        title = gui::TextOf(mainWindow);
        return title.rfind(dir.path() + "\\", 0) == 0;
    })) << title;
    EXPECT_TRUE(FileExists(title));
    HWND page = Page();
    ASSERT_NE(nullptr, page);
    std::string size = gui::TextOf(GetDlgItem(page, kPixelSizeText));
    EXPECT_TRUE(size == "640 x 480" || size == "320 x 240") << size;
    gui::SaveScreenshot(mainWindow, "changed-source");
}

// The group chosen while the search runs stays the one shown: later groups
// are stored but not listed until the choice changes back.
TEST_F(SearchAllPage, DuringASearchTheChosenGroupShowsOnlyWhatIsStored) {
    const int kGroups = 160;
    for (int g = 0; g < kGroups; g++) {
        std::string picture = GroupPicture(g);
        for (int copy = 0; copy < 2; copy++) {
            ASSERT_TRUE(
                WriteFileBytes(dir.Child("g" + std::to_string(g) + "_" + std::to_string(copy) + ".bmp"), picture));
        }
    }
    Launch(dir.Child("g0_0.bmp"));
    StartSearch();
    ASSERT_TRUE(gui::WaitUntil([&] { return Groups() >= 1; }, kSearchTimeoutMs));
    ReleaseInGroupList(0);
    // Each group is a reference picture and its one copy.
    ASSERT_TRUE(gui::WaitUntil([&] { return Results() == 1; }, 5000)) << Results();
    bool chosenWhileRunning = Running();
    WaitForTheEnd();
    EXPECT_TRUE(chosenWhileRunning) << "the search ended before the choice; the folder is too small";
    EXPECT_EQ(kGroups, Groups());
    EXPECT_EQ(1, Results());
    ReleaseInGroupList(-1);
    EXPECT_EQ(kGroups, Results());
}

}  // namespace
