#include "quenby/shell/main_frame.h"

#include <commctrl.h>
#include <stdio.h>

#include "quenby/lists/list_display.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/search_panel.h"
#include "quenby/shell/search_run.h"
#include "quenby/shell/settings.h"
#include "quenby/shell/ui_text.h"

namespace {

struct MainWindowState {
    HWND window;
};

MainWindowState gMain = {};

LRESULT OnCreate(HWND window) {
    gMain.window = window;
    SetWindowTextWithPath(window, "Quenby", GetSearchTab(kSourceTab)->path);

    // The DIB drawing handle of 8-bit screens and the GIF and TIFF type
    // codes, which the list views read; the handle is closed at WM_DESTROY.
    OpenListDisplay();

    // The panel's template uses the tab control and the progress bar.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    CreateSearchPanel(window);
    return 0;
}

void RememberGeometry(HWND window) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) {
        return;
    }
    AppSettings& settings = Settings();
    settings.mainMaximum = placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0;
    const RECT& normal = placement.rcNormalPosition;
    settings.mainX = normal.left;
    settings.mainY = normal.top;
    settings.mainW = normal.right - normal.left;
    settings.mainH = normal.bottom - normal.top;
}

LRESULT OnClose(HWND window) {
    if (IsSearchRunning()) {
        // The engine must return first; the close comes back after it.
        CloseAfterRun(window);
        return 0;
    }
    RememberGeometry(window);
    DestroyWindow(window);
    return 0;
}

// The window goes on every path, a close or a destroy from outside, so the
// DIB drawing handle is closed here.
LRESULT OnDestroy() {
    CloseListDisplay();
    PostQuitMessage(0);
    return 0;
}

LRESULT OnSize(int width, int height) {
    if (HWND panel = SearchPanelWindow()) {
        MoveWindow(panel, 0, 0, width, height, TRUE);
    }
    return 0;
}

LRESULT OnPositionChanging(WINDOWPOS* position) {
    int minimumWidth = 0, minimumHeight = 0;
    SearchPanelMinimumSize(&minimumWidth, &minimumHeight);
    if (!(position->flags & SWP_NOSIZE)) {
        if (position->cx < minimumWidth) {
            position->cx = minimumWidth;
        }
        if (position->cy < minimumHeight) {
            position->cy = minimumHeight;
        }
    }
    return 0;
}

}  // namespace

LRESULT CALLBACK MainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(window);
        case WM_SIZE:
            return OnSize(LOWORD(lParam), HIWORD(lParam));
        case WM_CLOSE:
            return OnClose(window);
        case WM_DESTROY:
            return OnDestroy();
        case WM_WINDOWPOSCHANGING:
            return OnPositionChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        case WM_CHAR:
            if (wParam == VK_RETURN && SearchPanelWindow()) {
                SendMessageA(SearchPanelWindow(), WM_COMMAND, MAKEWPARAM(kStartStopButton, BN_CLICKED), 0);
                return 0;
            }
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
