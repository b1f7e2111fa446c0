#pragma once

// quenby.exe with a search done: a folder of pictures p00.bmp, p01.bmp, ...
// beside the source picture, searched with rate 0 so that every picture is
// listed, then sorted by name upwards, so that item i is the picture pi.
// The list views and the toolbar are found, cells are pointed at by index
// and their selection frames read from the screen. Real input through
// xdotool throughout.

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/gui_harness.h"
#include "testsupport/test_support.h"

namespace gui {

// Modifier keys held while clicking.
enum Modifier { kNoModifier, kShift, kCtrl };

class ResultSession {
  public:
    ResultSession();
    ~ResultSession();

    // Writes count pictures; pictures with the same group number look
    // alike (for "Search All images"), different ones do not.
    void WritePictures(int count, const std::vector<int>& groups = {});
    // Starts the program (language "False" English, "True" Japanese) and
    // puts its window at (10, 10), 760 by 860: four columns of results.
    bool Launch(const char* language = "False");
    // Runs a search of the current tab to its end (rate 0, no extra
    // results) and puts the result list in name order upwards.
    bool SearchAndSortByName();
    // All three: count pictures of groups of their own, the program started
    // and its search done and sorted.
    bool StartSearched(int count, const char* language = "False");

    std::string Picture(int index) const;  // the path of pi.bmp
    std::string Folder() const { return dir_.path(); }

    HWND Main() const { return main_; }
    HWND Panel() const { return panel_; }
    HWND Control(int id) const { return GetDlgItem(panel_, id); }
    std::string TextOf(int id) const { return gui::TextOf(Control(id)); }
    std::string Status() const { return TextOf(kStatusLineId); }
    HWND ResultView() const;
    HWND GroupView() const;
    HWND Toolbar() const;
    HWND CurrentPage() const;
    Program& Quenby() { return program_; }

    // The list view's grid: columns from its width.
    int Columns(HWND view) const;
    // The scroll offset, read as a user would: the pointer rests on the
    // top-left cell and the status line names its picture. (The scroll
    // bar of another process's window cannot be asked.)
    int ReadScrollY(HWND view);
    // The status line once the pointer rests on the cell and the line names
    // a picture (empty when it does not within the time).
    std::string StatusOverCell(HWND view, int index, int scrollY = 0);
    // The screen point of a cell when the view is scrolled by scrollY: its
    // centre, or offset from its top-left.
    POINT CellCentre(HWND view, int index, int scrollY = 0) const;
    POINT CellPoint(HWND view, int index, int dx, int dy, int scrollY = 0) const;
    // The items whose selection frame is drawn, read from the screen.
    std::set<int> FramedItems(HWND view, int count, int scrollY = 0) const;
    // Whether the frames show exactly the items within the time: input
    // reaches the program some time after xdotool returns, more so on a
    // busy machine.
    ::testing::AssertionResult FramesShow(HWND view,
                                          int count,
                                          const std::set<int>& expected,
                                          int scrollY = 0,
                                          int timeoutMs = 5000) const;

    bool Click(POINT screen, Modifier modifier = kNoModifier, int button = 1);
    bool ClickCell(HWND view, int index, Modifier modifier = kNoModifier);
    // Presses at from, moves in steps to to (with the modifier held), and
    // releases there.
    bool Drag(POINT from, POINT to, Modifier modifier = kNoModifier, int steps = 6);
    bool WaitForStatus(const std::string& text, int timeoutMs = 10000) const;
    // Switches the tab with a real click.
    void ClickTab(int tab);

  private:
    std::set<int> ReadFrames(HWND view, int count, int scrollY) const;

    TempDir dir_;
    Program program_;
    HWND main_ = nullptr;
    HWND panel_ = nullptr;
};

// quenby_drop_target.exe beside the program's window, at (820, 100), 400 by
// 300: it takes files dropped with OLE, as another application would, and
// logs their paths, one a line, and a line "--" after each drop.
class DropTarget {
  public:
    bool Start();  // false when its window did not appear
    POINT Centre() const { return POINT{1020, 250}; }
    std::string Log() const;
    bool WaitForDrop(int timeoutMs = 10000) const;
    bool Close();

  private:
    TempDir logs_;
    std::string log_ = logs_.Child("drops.txt");
    Program program_;
    HWND window_ = nullptr;
};

}  // namespace gui
