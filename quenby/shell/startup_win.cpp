#include "quenby/shell/startup.h"

#include <commctrl.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/dragkit/dragkit.h"
#include "quenby/commands/cursors.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/popup_menus.h"
#include "quenby/commands/screen.h"
#include "quenby/commands/stretch_draw.h"
#include "quenby/commands/toolbar.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/main_window.h"
#include "quenby/shell/settings.h"
#include "quenby/shell/settings_store.h"
#include "quenby/shell/source_page.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/ui_services.h"

namespace {

HINSTANCE gInstance = nullptr;
int gScreenDepth = 0;

// Below this the program does not run: the thumbnails need 256 colours.
constexpr int kLeastScreenDepth = 8;

// The common controls of the dialog templates (tab control, progress bar)
// must be registered before the search panel is made.
void RegisterCommonControls() {
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
}

// Runs the message loop until the quit message; answers its parameter.
int RunMessageLoop() {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            return 0;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// The last steps of every normal end, also of the low-colour end.
void FinishShutdown() {
    SaveSettings();
    ReleaseTabHits(kSourceTab);
    ReleaseTabHits(kSearchAllTab);
    ClipAndDragEpilogue();
}

}  // namespace

HINSTANCE ProgramInstance() {
    return gInstance;
}

int ScreenDepth() {
    return gScreenDepth;
}

int RunQuenby(HINSTANCE instance, HINSTANCE previous, int argc, const char* const* argv) {
    gInstance = instance;
    StartupValues values;
    ParseCommandLine(argc, argv, &values);
    SetStartupValues(values);
    SetCommandLanguage(values.japanese);
    for (int tab = 0; tab < kTabCount; tab++) {
        memset(GetSearchTab(tab), 0, sizeof(SearchTab));
    }
    strcpy(GetSearchTab(kSourceTab)->path, values.sourcePath);
    LoadSettings();
    gScreenDepth = GetScreenDepth();
    SetBandingMode(1);
    ClipAndDragInitialize(nullptr, nullptr, nullptr, nullptr, 0);
    SetToolLabels();
    if (!BitMillInitialize(1, LaunchArgument(), ProgramFolder())) {
        ShowStartupFailure(kStartupRasterLibraryFailed);
        return 0;
    }
    if (gScreenDepth < kLeastScreenDepth) {
        ShowStartupFailure(kStartupFewColours);
        FinishShutdown();
        return 0;
    }
    BitMillUseSpecialLib(1);
    InitCursors(instance, "");
    InitImageStore(instance);
    RegisterToolButtons();
    LayoutToolButtons();
    // Deliberately a second time: the start-up order always initialised the raster layer again once the toolbar's
    // images exist, and the layer counts each call, releasing them all in its one epilogue.
    if (!BitMillInitialize(1, LaunchArgument(), ProgramFolder())) {
        ShowStartupFailure(kStartupRasterLibraryFailed);
        return 0;
    }
    RegisterCommonControls();
    if (!previous && !RegisterMainWindowClass(instance)) {
        ShowStartupFailure(kStartupNoMainWindow);
        return 0;
    }
    HWND window = CreateMainWindow(instance);
    if (!window) {
        ShowStartupFailure(kStartupNoMainWindow);
        return 0;
    }
    SetCommandOwnerWindow(window);
    SetSourceChangeHandler(SetSourcePicture);
    ShowWindow(window, Settings().mainMaximum ? SW_MAXIMIZE : SW_SHOW);
    UpdateWindow(window);
    int exitCode = RunMessageLoop();

    SetCommandOwnerWindow(nullptr);
    ReleaseFileCommands();
    FreeToolButtons();
    DestroyAllImagePools();
    FreeCursors();
    BitMillEpilogue();
    FinishShutdown();
    return exitCode;
}
