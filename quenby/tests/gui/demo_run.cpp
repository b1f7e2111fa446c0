// quenby_demo_run SOURCE SCREENSHOT [PROGRAM]
// Starts quenby.exe (this build's, or PROGRAM) on the source picture, runs
// the search of the picture's folder, saves a picture of the window when the
// search is complete and closes the program. Exits 0 when the search
// completed and the picture was saved. The main job uses it where there is
// no desktop to show the window, the release's test on the program unpacked
// from the zip.

#include <stdio.h>

#include <string>

#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/gui_harness.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: quenby_demo_run SOURCE SCREENSHOT [PROGRAM]\n");
        return 2;
    }
    gui::Program program;
    // A cold Wine prefix takes a while to bring up its first window.
    HWND mainWindow = gui::StartQuenby(program, argc == 4 ? argv[3] : gui::QuenbyExePath(), {"demo", argv[1]}, 60000);
    if (!mainWindow) {
        fprintf(stderr, "quenby.exe did not start or its main window did not appear\n");
        return 1;
    }
    HWND panel = gui::SearchPanelOf(mainWindow);
    PostMessageA(GetDlgItem(panel, gui::kStartStopId), BM_CLICK, 0, 0);
    bool completed = gui::WaitUntil(
        [&] { return gui::TextOf(GetDlgItem(panel, gui::kStatusLineId)) == "Image search completion"; }, 120000, 100);
    // The last hits and their thumbnails painted before the picture is taken.
    bool saved = gui::SavePng(gui::CaptureWhenSettled(mainWindow), argv[2]);
    printf("%s: %s\n", gui::TextOf(GetDlgItem(panel, gui::kResultBoxId)).c_str(),
           completed ? "search complete" : "search did not complete");
    program.CloseWindowAndWait(mainWindow);
    return completed && saved ? 0 : 1;
}
