#pragma once

// A small library for tests that drive the real quenby.exe under Wine in an
// X display: start it with chosen arguments, find its windows, read and set
// control texts, send window messages or real X input (xdotool), capture a
// window to an image, check pixels, save screenshots and stop the program.
// Texts are UTF-8 throughout.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gui {

// --- Display -------------------------------------------------------------

// Whether an X display is there (DISPLAY set); GUI tests skip without one.
bool HaveDisplay();

#define QUENBY_REQUIRE_DISPLAY()                                            \
    do {                                                                    \
        if (!::gui::HaveDisplay()) {                                        \
            GTEST_SKIP() << "GUI test: needs an X display (DISPLAY unset)"; \
        }                                                                   \
    } while (0)

// --- Text ----------------------------------------------------------------

// UTF-8 to UTF-16 and back, for the wide calls.
std::wstring Widen(const std::string& text);
std::string Narrow(const wchar_t* wide);

// --- Paths ---------------------------------------------------------------

// quenby.exe of this build.
std::string QuenbyExePath();
// Where screenshots go: <build>\gui-screens, created when missing.
std::string ScreenshotFolder();
// The settings file the program uses in this prefix, and helpers for it.
std::string SettingsFilePath();
void RemoveSettingsFile();

// --- Files ---------------------------------------------------------------

// A recycle bin of the test's own. Wine moves what is deleted to the
// recycle bin into $XDG_DATA_HOME/Trash (and deletes outright when that
// folder is missing): this makes the folder in a temporary place and points
// XDG_DATA_HOME of this process there, so programs started afterwards use
// it too. The variable is put back when the object goes.
class TestTrash {
  public:
    TestTrash();
    ~TestTrash();
    TestTrash(const TestTrash&) = delete;
    TestTrash& operator=(const TestTrash&) = delete;

    // The Unix paths the trashed files came from, in the order they were
    // put into the trash.
    std::vector<std::string> OriginalPaths() const;

  private:
    std::string root_;  // Windows path of the data folder
    std::wstring previous_;
    bool hadPrevious_ = false;
};

// Makes the prefix open files of an extension (".jpg") with a stub program
// that notes every path it is given in a log and ends at once, instead of
// Wine's own viewer. The log is named by QUENBY_OPEN_LOG in this process's
// environment, so programs started afterwards use it too. The association
// that was there before is put back when the object goes.
class OpenLog {
  public:
    explicit OpenLog(const std::string& extension);
    ~OpenLog();
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;

    // The paths opened so far, in order.
    std::vector<std::string> Paths() const;

  private:
    std::string extension_;
    std::string log_;
    std::wstring previousClass_;
    bool hadClass_ = false;
};

// --- Waiting -------------------------------------------------------------

// Polls condition until it holds or timeoutMs passed; true when it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000, int stepMs = 25);

// Waits until the window's thread has handled everything sent before (a
// sent WM_NULL returns); false when it does not answer within timeoutMs.
bool WaitForIdle(HWND window, int timeoutMs = 5000);

// --- The program under test ----------------------------------------------

struct LaunchOptions {
    std::vector<std::string> arguments;  // after the program's own path
    std::string workingFolder;           // empty: the program's folder
    int showCommand = -1;                // the caller's show command (SW_...), -1 for none
};

class Program {
  public:
    Program() = default;
    ~Program();  // kills the program when it still runs
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the program; false when it could not be started.
    bool Start(const std::string& exePath, const LaunchOptions& options);
    bool Start(const LaunchOptions& options) { return Start(QuenbyExePath(), options); }

    // A visible top-level window of this process with the class (any class
    // for null), waiting up to timeoutMs; null when none appeared.
    HWND WaitForWindow(const char* className, int timeoutMs = 15000) const;
    // Every top-level window of this process.
    std::vector<HWND> TopWindows() const;

    // Asks the window to close (WM_CLOSE) and waits for the process to end.
    bool CloseWindowAndWait(HWND window, int timeoutMs = 15000);
    bool WaitForExit(int timeoutMs);
    bool Running() const;
    // The exit code once the program ended; STILL_ACTIVE before.
    DWORD ExitCode() const;
    DWORD ProcessId() const { return processId_; }
    void Kill();

  private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// Starts quenby.exe with the arguments and waits until its main window
// shows the search panel and has handled everything up to then; answers the
// main window, null when it did not come within timeoutMs.
HWND StartQuenby(Program& program, const std::vector<std::string>& arguments, int timeoutMs = 15000);
// The same with another quenby.exe (one unpacked from a release, say).
HWND StartQuenby(Program& program,
                 const std::string& exePath,
                 const std::vector<std::string>& arguments,
                 int timeoutMs = 15000);
// The search panel of quenby.exe's main window (the dialog in it), or null.
HWND SearchPanelOf(HWND mainWindow);

// --- Windows and controls ------------------------------------------------

std::string ClassOf(HWND window);
// The window's text (WM_GETTEXT, also across processes).
std::string TextOf(HWND window);
bool SetText(HWND window, const std::string& text);
HWND FindChildById(HWND parent, int id);
// The first descendant of the class (null: any) whose text equals text
// (null: any).
HWND FindDescendant(HWND parent, const char* className, const char* text);
// A visible top-level window of this process with the class, waiting up to
// timeoutMs; null when none appeared. For the windows that the library
// calls under test show in the test's own process.
HWND WaitForOwnWindow(const char* className, int timeoutMs = 10000);
RECT ScreenRectOf(HWND window);
// The screen position of a point of the window's client area.
POINT ClientToScreenPoint(HWND window, int x, int y);

// --- Images --------------------------------------------------------------

struct Rgb {
    int r, g, b;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel
    bool Empty() const { return width <= 0 || height <= 0; }
    Rgb At(int x, int y) const;
};

// Puts the window's top-level window above the others and lets it repaint.
void RaiseWindow(HWND window);

// What the screen shows of the window (frame included) or of its client
// area. The window is raised first; it must be on screen.
Image CaptureWindow(HWND window);
Image CaptureClient(HWND window);
// The client area as the screen shows it now, without raising or
// repainting first: for looks that a repaint would not draw (a button under
// the pointer). The window must be uncovered already.
Image CaptureClientAsShown(HWND window);
// The client area once it stopped changing (thumbnails arriving, say): two
// captures stepMs apart that agree, or the last one after timeoutMs.
Image CaptureWhenSettled(HWND window, int timeoutMs = 6000, int stepMs = 150);
// The pixels within tolerance (per channel) of the colour.
int CountPixels(const Image& image, Rgb colour, int tolerance = 0);
bool SimilarColour(Rgb a, Rgb b, int tolerance);
Rgb SystemColour(int index);

bool SavePng(const Image& image, const std::string& path);
// Saves the window's picture as <suite>.<test>.<state>.png in the
// screenshot folder; answers the path (empty on failure).
std::string SaveScreenshot(HWND window, const std::string& state);

// --- Real X input --------------------------------------------------------

// Runs xdotool with the arguments on the X side and waits for it to end.
// The coordinates of X and of Wine's screen are the same (no window
// manager). true when xdotool succeeded.
bool Xdotool(const std::string& arguments, int timeoutMs = 10000);
// Runs a command line with /bin/sh on the Unix side and waits for it to end;
// true when it succeeded. Paths in it are Unix paths (UnixPath).
bool RunUnixShell(const std::string& command, int timeoutMs = 60000);
// The Unix path of a Windows path of the prefix, or empty.
std::string UnixPath(const std::string& windowsPath);
bool MoveMouseTo(POINT screenPoint);
// The xdotool words that move the pointer there and wait until it is.
std::string MoveCommand(POINT screenPoint);
// Raises the window under the point, then moves there and clicks.
bool ClickAt(POINT screenPoint, int button = 1);
// xdotool key names, such as "alt+F4", "Return", "ctrl+a".
bool PressKeys(const std::string& keys);
// Clicks tab 0 or tab 1 of a tab control of two tabs and waits until its
// program handled the click.
bool ClickTab(HWND tabControl, int tab);

// --- Popup menus ---------------------------------------------------------

// The popup menu the program shows, waiting up to timeoutMs; null when none
// appeared. The pointer is then moved off the menu, so that the pointer
// highlights no item of it: a menu opens where the pointer is, and an item
// under the pointer would be where the keys start from.
HWND WaitForMenu(const Program& program, int timeoutMs = 5000);
// Chooses the item of the menu with the keys, item 0 the first (separators
// are not counted), and waits until the menu has closed.
bool ChooseInMenu(HWND menu, int item, int timeoutMs = 5000);
// Closes the menu with Escape, choosing nothing, and waits until it has.
bool CloseMenu(HWND menu, int timeoutMs = 5000);
bool TypeText(const std::string& text);

}  // namespace gui
