/*
 * Registers and creates the main window, and tracks its handle for the rest of the program.
 * Registration must come first, as creation refers to the class by name. MainWindowProc updates
 * the handle and then passes every message on to MainFrameProc.
 */
#include "quenby/shell/main_window.h"

#include "quenby/shell/main_frame.h"

#include "quenby/resources/resource.h"
#include "quenby/shell/settings.h"

static const wchar_t kMainWindowClass[] = L"QuenbyClass";

static HWND gMainWindow = nullptr;

// Remembers the window for MainWindow(); the frame's own procedure does the
// rest.
static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // Set before MainFrameProc handles WM_CREATE, so code that runs while the panel is being
        // built can already call MainWindow().
        gMainWindow = window;
    } else if (message == WM_DESTROY) {
        // Child windows are destroyed after their parent's WM_DESTROY, so MainWindow() is already
        // null for them.
        gMainWindow = nullptr;
    }
    return MainFrameProc(window, message, wParam, lParam);
}

int RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSW windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, kProgramIconName);
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassW(&windowClass) ? 1 : 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
    const AppSettings& settings = Settings();
    return CreateWindowExW(0, kMainWindowClass, L"Quenby", WS_OVERLAPPEDWINDOW, settings.mainX, settings.mainY,
                           settings.mainW, settings.mainH, nullptr, nullptr, instance, nullptr);
}

HWND MainWindow() {
    return gMainWindow;
}
