// The program as a whole: start-up with its command line, the main window,
// the settings file written at the end.

#include <gtest/gtest.h>

#include <string>

#include "quenby/tests/gui/gui_harness.h"
#include "testsupport/test_support.h"

namespace {

// Each test runs the real program once or more and judges it from outside, by its window and by
// the settings file. The usual path is to write a settings file if the test needs one, call Start,
// inspect the window, close it and only then read the settings, because the program writes them as
// it closes. The settings file is state shared between runs, so it is removed before and after
// each test; a leftover one would change the geometry and language the next start shows.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        gui::RemoveSettingsFile();
    }
    void TearDown() override { gui::RemoveSettingsFile(); }

    // Starts the program and answers its main window (null on failure).
    HWND Start(const std::vector<std::string>& arguments, int showCommand = -1) {
        gui::LaunchOptions options;
        options.arguments = arguments;
        options.showCommand = showCommand;
        if (!program_.Start(options)) {
            return nullptr;
        }
        // Waiting for idle lets the window finish its start-up work, so that title and position
        // are settled when the caller reads them. On null the callers stop with ASSERT_NE, since
        // the later checks need a real window.
        HWND window = program_.WaitForWindow("QuenbyClass");
        if (window) {
            gui::WaitForIdle(window);
        }
        return window;
    }

    std::string Settings() const { return ReadFileBytes(gui::SettingsFilePath()); }

    gui::Program program_;
};

// A plain substring search. Callers include the closing "\r\n" in the part, so that
// "mainX=100\r\n" does not match a line such as mainX=1000.
bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Startup, OpensTheMainWindowAndWritesTheSettingsWhenClosed) {
    // The second word is the source picture and the third the language. "TRUE" here and "True" in
    // a later test both give Japanese, so letter case does not matter in these spellings.
    HWND window = Start({"x", "C:\\pics\\a.jpg", "TRUE"});
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("QuenbyClass", gui::ClassOf(window));
    // The source page, made last, names the source picture in the title.
    EXPECT_EQ("画像検索 - C:\\pics\\a.jpg", gui::TextOf(window));
    // Without a settings file the window has the default geometry.
    RECT rect = gui::ScreenRectOf(window);
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(100, rect.top);
    EXPECT_EQ(660, rect.right - rect.left);
    EXPECT_EQ(560, rect.bottom - rect.top);
    EXPECT_FALSE(IsZoomed(window));
    // No file exists while the window is open, which proves that the settings read below were
    // written by the closing.
    EXPECT_FALSE(FileExists(gui::SettingsFilePath()));

    gui::Image client = gui::CaptureClient(window);
    ASSERT_FALSE(client.Empty());
    // The class background is the button face colour.
    EXPECT_TRUE(
        gui::SimilarColour(gui::SystemColour(COLOR_BTNFACE), client.At(client.width - 3, client.height - 3), 0));
    EXPECT_FALSE(gui::SaveScreenshot(window, "started").empty());

    ASSERT_TRUE(program_.CloseWindowAndWait(window));
    EXPECT_EQ(0u, program_.ExitCode());
    std::string settings = Settings();
    // Position 0 means the file begins with these two lines; a match further down, or none at all,
    // fails.
    EXPECT_EQ(0u, settings.find("[Geometry]\r\nmainMaximum=False\r\n"));
    for (const char* line :
         {"useJapanese=True\r\n", "mainX=100\r\n", "mainY=100\r\n", "mainW=660\r\n", "mainH=560\r\n", "srcH=400\r\n"}) {
        EXPECT_TRUE(Holds(settings, line)) << line << " in\n" << settings;
    }
    int lines = 0;
    for (char c : settings) {
        lines += c == '\n';
    }
    // The count is of line ends, so it covers the [Geometry] header and 17 more lines. Adding or
    // dropping a stored setting changes this number.
    EXPECT_EQ(18, lines);
}

TEST_F(Startup, AnyOtherLanguageWordMeansEnglish) {
    HWND window = Start({"x", "C:\\pics\\a.jpg", "yes"});
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(program_.CloseWindowAndWait(window));
    EXPECT_TRUE(Holds(Settings(), "useJapanese=False\r\n")) << Settings();
}

TEST_F(Startup, TheStoredGeometryPlacesTheWindowAndAMoveIsStored) {
    // Only some of the settings are given. srcX=7 is there to show that a value this test never
    // touches survives the rewrite, and useJapanese=True must come from the file because the
    // command line below has no language word.
    ASSERT_TRUE(WriteFileBytes(gui::SettingsFilePath(),
                               "[Geometry]\r\nmainX=40\r\nmainY=50\r\nmainW=700\r\n"
                               "mainH=610\r\nsrcX=7\r\nuseJapanese=True\r\n"));
    HWND window = Start({"launch"});
    ASSERT_NE(nullptr, window);
    RECT rect = gui::ScreenRectOf(window);
    EXPECT_EQ(40, rect.left);
    EXPECT_EQ(50, rect.top);
    EXPECT_EQ(700, rect.right - rect.left);
    EXPECT_EQ(610, rect.bottom - rect.top);
    gui::SaveScreenshot(window, "stored-geometry");

    SetWindowPos(window, nullptr, 120, 130, 720, 630, SWP_NOZORDER | SWP_NOACTIVATE);
    gui::WaitForIdle(window);
    ASSERT_TRUE(program_.CloseWindowAndWait(window));
    std::string settings = Settings();
    for (const char* line :
         {"mainX=120\r\n", "mainY=130\r\n", "mainW=720\r\n", "mainH=630\r\n", "srcX=7\r\n", "useJapanese=True\r\n"}) {
        EXPECT_TRUE(Holds(settings, line)) << line << " in\n" << settings;
    }
}

TEST_F(Startup, AStoredPlaceOffTheScreenIsBroughtBackOnIt) {
    // The size of the primary screen. It must be at least 700 x 610, or the window could not both
    // keep its stored size and lie wholly inside.
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const struct {
        const char* what;
        int x, y;
    } cases[] = {
        {"left of the screen", -3000, 100},
        {"right of the screen", 5000, 100},
        {"above the screen", 100, -2000},
        {"title bar below the screen", 100, 5000},
    };
    for (const auto& c : cases) {
        // The file is written anew for each case, because the previous run replaced it with its
        // own settings when it closed.
        ASSERT_TRUE(WriteFileBytes(gui::SettingsFilePath(), "[Geometry]\r\nmainX=" + std::to_string(c.x) +
                                                                "\r\nmainY=" + std::to_string(c.y) +
                                                                "\r\nmainW=700\r\nmainH=610\r\n"));
        gui::Program program;
        gui::LaunchOptions options;
        options.arguments = {"launch"};
        ASSERT_TRUE(program.Start(options));
        HWND window = program.WaitForWindow("QuenbyClass");
        ASSERT_NE(nullptr, window) << c.what;
        gui::WaitForIdle(window);
        RECT rect = gui::ScreenRectOf(window);
        EXPECT_GE(rect.left, screen.left) << c.what;
        EXPECT_GE(rect.top, screen.top) << c.what;
        EXPECT_LE(rect.right, screen.right) << c.what;
        EXPECT_LE(rect.bottom, screen.bottom) << c.what;
        EXPECT_EQ(700, rect.right - rect.left) << c.what;
        EXPECT_EQ(610, rect.bottom - rect.top) << c.what;
        // The loop variable is a reference into the array, so the pointer difference is the index
        // of the case, giving placed-0 to placed-3.
        gui::SaveScreenshot(window, std::string("placed-") + std::to_string(&c - cases));
        ASSERT_TRUE(program.CloseWindowAndWait(window));
    }
}

TEST_F(Startup, AWindowClosedMaximisedOpensMaximisedAndKeepsItsNormalPlace) {
    // There is no [Geometry] header here, and the entries must take effect all the same.
    ASSERT_TRUE(WriteFileBytes(gui::SettingsFilePath(),
                               "mainMaximum=True\r\nmainX=30\r\nmainY=40\r\nmainW=680\r\nmainH=590\r\n"));
    HWND window = Start({"x"});
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(IsZoomed(window));
    gui::SaveScreenshot(window, "maximised");
    ASSERT_TRUE(program_.CloseWindowAndWait(window));
    std::string settings = Settings();
    // While maximised, the window's rectangle on the screen is not 30, 40, 680 x 590. Finding
    // these numbers again shows that the normal place was stored and not the maximised one.
    for (const char* line :
         {"mainMaximum=True\r\n", "mainX=30\r\n", "mainY=40\r\n", "mainW=680\r\n", "mainH=590\r\n"}) {
        EXPECT_TRUE(Holds(settings, line)) << line << " in\n" << settings;
    }
}

TEST_F(Startup, RealKeyInputClosesTheWindow) {
    HWND window = Start({"x", "C:\\pics\\a.jpg"});
    ASSERT_NE(nullptr, window);
    RECT rect = gui::ScreenRectOf(window);
    // A click gives the window the X focus; Alt+F4 then closes it through
    // the system menu command, as a user would.
    ASSERT_TRUE(gui::ClickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
    ASSERT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == window; }, 5000));
    ASSERT_TRUE(gui::PressKeys("alt+F4"));
    // Only waits: the key press must do the closing, so CloseWindowAndWait would defeat the test.
    ASSERT_TRUE(program_.WaitForExit(15000));
    EXPECT_EQ(0u, program_.ExitCode());
    EXPECT_TRUE(FileExists(gui::SettingsFilePath()));
}

TEST_F(Startup, TheCallersShowCommandIsNotUsed) {
    HWND window = Start({"x"}, SW_SHOWMINIMIZED);
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_TRUE(IsWindowVisible(window));
    ASSERT_TRUE(program_.CloseWindowAndWait(window));
}

TEST_F(Startup, AJapaneseSourcePathReachesTheTitleWhole) {
    // The manifest makes the program's 8-bit code page UTF-8, so the path
    // arrives whole and shows through the wide-character calls.
    HWND window = Start({"x", "C:\\写真\\夏の海.jpg", "True"});
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("画像検索 - C:\\写真\\夏の海.jpg", gui::TextOf(window));
    gui::SaveScreenshot(window, "japanese-path");
    ASSERT_TRUE(program_.CloseWindowAndWait(window));
}

TEST_F(Startup, WithoutTheMakersFolderTheSettingsLiveInTheWindowsFolder) {
    // A file where the maker's folder belongs: the folder cannot be made.
    // The folder itself (it holds other data too) is set aside meanwhile.
    std::string settings = gui::SettingsFilePath();
    // Cuts the path at its last backslash, which leaves the folder that holds the settings file.
    std::string makers = settings.substr(0, settings.rfind('\\'));
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    std::string fallback = std::string(windows) + "\\Quenby.ini";
    // Restores the disk in its destructor, so it also runs when an ASSERT leaves the test early,
    // and before TearDown. The placeholder file must go first, because the folder can only move
    // back once its name is free. DeleteFileA does not remove folders, so a real folder still in
    // place is left alone.
    struct PutBack {
        std::string makers, aside, fallback;
        bool setAside;
        ~PutBack() {
            DeleteFileA(fallback.c_str());
            DeleteFileA(makers.c_str());
            if (setAside) {
                MoveFileA(aside.c_str(), makers.c_str());
            }
        }
    } putBack{makers, makers + ".aside", fallback, false};
    // Stays false if the move fails, for instance because there is no such folder yet; then
    // nothing is moved back. The guard already exists at this point, before the first change on
    // disk.
    putBack.setAside = MoveFileA(makers.c_str(), putBack.aside.c_str()) != 0;
    ASSERT_TRUE(WriteFileBytes(makers, "not a folder"));
    ASSERT_TRUE(WriteFileBytes(fallback, "mainX=60\r\nmainW=690\r\n"));

    HWND window = Start({"x"});
    ASSERT_NE(nullptr, window);
    RECT rect = gui::ScreenRectOf(window);
    EXPECT_EQ(60, rect.left);
    EXPECT_EQ(690, rect.right - rect.left);
    // SWP_NOSIZE makes the call ignore the two zeros, so only the position changes.
    SetWindowPos(window, nullptr, 70, 80, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    gui::WaitForIdle(window);
    ASSERT_TRUE(program_.CloseWindowAndWait(window));
    std::string written = ReadFileBytes(fallback);
    EXPECT_TRUE(Holds(written, "mainX=70\r\n")) << written;
    EXPECT_TRUE(Holds(written, "mainY=80\r\n")) << written;
    // The blocking file must be unchanged, so the program neither replaced it nor wrote into it.
    EXPECT_EQ("not a folder", ReadFileBytes(makers));
}

}  // namespace
