// The toolbar of quenby.exe under real pointer input, read from the
// screen: where the buttons and bars lie, their labels on the status line,
// the hot, pressed and disabled looks, what a click runs and what it does
// not, and a toolbar that ignores the mouse while a search runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "quenby/tests/gui/gui_harness.h"
#include "quenby/tests/gui/result_session.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

namespace {

using Items = std::set<int>;

constexpr int kPictures = 8;
// The left edges of the seven buttons, all at y = 3, 24 pixels square.
constexpr int kButtonX[7] = {3, 27, 51, 81, 111, 141, 171};
constexpr int kButtonY = 3;
enum { kSelAll, kSelRvs, kSelClear, kRedraw, kDelete, kView, kSrcChg };

class ToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        ASSERT_TRUE(session.StartSearched(kPictures));
        toolbar = session.Toolbar();
        view = session.ResultView();
    }

    // As shown: a repaint draws every button normal or disabled.
    gui::Image Strip() { return gui::CaptureClientAsShown(toolbar); }
    POINT At(int x, int y) { return gui::ClientToScreenPoint(toolbar, x, y); }
    POINT OnButton(int button) { return At(kButtonX[button] + 12, kButtonY + 12); }
    // Pixels of a button's square in ink, dark or strongly coloured: the
    // normal pictures have them, the disabled look fades them to greys.
    static int InkPixels(const gui::Image& strip, int button) {
        int count = 0;
        for (int y = kButtonY; y < kButtonY + 24; y++) {
            for (int x = kButtonX[button]; x < kButtonX[button] + 24; x++) {
                gui::Rgb c = strip.At(x, y);
                int high = std::max(c.r, std::max(c.g, c.b)), low = std::min(c.r, std::min(c.g, c.b));
                count += (c.r + c.g + c.b < 200 || high - low > 60) ? 1 : 0;
            }
        }
        return count;
    }
    // The button's top-left corner: face colour when normal, the highlight
    // colour when hot (raised), the shadow colour when pressed (sunken).
    gui::Rgb Corner(const gui::Image& strip, int button) { return strip.At(kButtonX[button], kButtonY); }
    std::string LabelAt(POINT point) {
        // From outside the toolbar first, so that entering writes the label.
        gui::MoveMouseTo(gui::ClientToScreenPoint(view, 106, 60));
        gui::MoveMouseTo(point);
        std::string status;
        gui::WaitUntil([&] {
            status = session.Status();
            return !status.empty() && status[0] == ' ';
        });
        return status;
    }

    static Items AllItems() {
        Items all;
        for (int i = 0; i < kPictures; i++)
            all.insert(i);
        return all;
    }

    gui::ResultSession session;
    HWND toolbar = nullptr;
    HWND view = nullptr;
};

TEST_F(ToolbarTest, ButtonsAndBarsLieWhereTheLayoutPutsThem) {
    gui::MoveMouseTo(gui::ClientToScreenPoint(view, 106, 60));
    gui::Image strip = gui::CaptureClient(toolbar);
    gui::SaveScreenshot(toolbar, "nothing-selected");
    gui::Rgb highlight = gui::SystemColour(COLOR_BTNHIGHLIGHT), shadow = gui::SystemColour(COLOR_BTNSHADOW);
    gui::Rgb face = gui::SystemColour(COLOR_BTNFACE);
    // Raised bars before Redraw, Delete, View and SRCCHG: a highlight
    // column and a shadow column, 18 pixels high from y = 6.
    for (int x : {77, 107, 137, 167}) {
        EXPECT_TRUE(gui::SimilarColour(highlight, strip.At(x, 10), 0)) << x;
        EXPECT_TRUE(gui::SimilarColour(shadow, strip.At(x + 1, 10), 0)) << x;
        EXPECT_TRUE(gui::SimilarColour(shadow, strip.At(x, 23), 0)) << x;  // the bottom row
        EXPECT_TRUE(gui::SimilarColour(face, strip.At(x, 25), 0)) << x;
        EXPECT_TRUE(gui::SimilarColour(face, strip.At(x - 1, 10), 0)) << x;
    }
    // No bar between the selection buttons, none at the left end.
    EXPECT_TRUE(gui::SimilarColour(face, strip.At(1, 10), 0));
    // Without a selection the four commands that need one are disabled.
    for (int button : {kSelAll, kSelRvs, kRedraw})
        EXPECT_GT(InkPixels(strip, button), 10) << button;
    for (int button : {kSelClear, kDelete, kView, kSrcChg})
        EXPECT_EQ(0, InkPixels(strip, button)) << button;
}

TEST_F(ToolbarTest, HoverShowsEveryLabelAndRaisesOnlyAvailableButtons) {
    EXPECT_EQ(" Select All", LabelAt(At(27, 10)));  // the shared edge is SelAll's
    EXPECT_EQ(" Reverse Select", LabelAt(At(28, 10)));
    EXPECT_EQ(" Redraw Thumbnail", LabelAt(OnButton(kRedraw)));
    gui::Image hot = Strip();
    gui::SavePng(hot, gui::ScreenshotFolder() + "\\ToolbarTest.redraw-hot.png");
    EXPECT_TRUE(gui::SimilarColour(gui::SystemColour(COLOR_BTNHIGHLIGHT), Corner(hot, kRedraw), 0));
    EXPECT_TRUE(gui::SimilarColour(gui::SystemColour(COLOR_BTNFACE), Corner(hot, kSelAll), 0));
    // A disabled button shows its label but never the hot look.
    EXPECT_EQ(" Delete", LabelAt(OnButton(kDelete)));
    EXPECT_TRUE(gui::SimilarColour(gui::SystemColour(COLOR_BTNFACE), Corner(Strip(), kDelete), 0));
    // Leaving the strip clears the line.
    gui::MoveMouseTo(gui::ClientToScreenPoint(view, 106, 60));
    EXPECT_TRUE(gui::WaitUntil([&] { return session.Status().empty(); }));
}

TEST_F(ToolbarTest, AClickRunsTheCommandAndAPressSlidOffRunsNothing) {
    // Pressed: sunken; slid off and released elsewhere: nothing runs.
    gui::MoveMouseTo(OnButton(kSelAll));
    ASSERT_TRUE(gui::Xdotool("mousedown 1"));
    // The press reaches the program some time after xdotool returns.
    gui::Image pressed;
    EXPECT_TRUE(gui::WaitUntil([&] {
        pressed = Strip();
        return gui::SimilarColour(gui::SystemColour(COLOR_BTNSHADOW), Corner(pressed, kSelAll), 0);
    }));
    gui::SavePng(pressed, gui::ScreenshotFolder() + "\\ToolbarTest.selall-pressed.png");
    POINT off = At(kButtonX[kSelAll] + 12, 60);
    ASSERT_TRUE(gui::Xdotool("mousemove " + std::to_string(off.x) + " " + std::to_string(off.y) + " sleep 0.2" +
                             " mousemove " + std::to_string(off.x + 5) + " " + std::to_string(off.y) + " mouseup 1"));
    EXPECT_TRUE(gui::WaitUntil(
        [&] { return gui::SimilarColour(gui::SystemColour(COLOR_BTNFACE), Corner(Strip(), kSelAll), 0); }));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(session.FramesShow(view, kPictures, Items()));

    // A click runs it, and the commands that need a selection come alive.
    ASSERT_TRUE(session.Click(OnButton(kSelAll)));
    EXPECT_TRUE(session.FramesShow(view, kPictures, AllItems()));
    gui::Image all = gui::CaptureClient(toolbar);
    gui::SaveScreenshot(toolbar, "all-selected");
    for (int button : {kSelClear, kDelete, kView, kSrcChg})
        EXPECT_GT(InkPixels(all, button), 10) << button;
    // Clear Select: the selection and the four commands go at once.
    ASSERT_TRUE(session.Click(OnButton(kSelClear)));
    EXPECT_TRUE(session.FramesShow(view, kPictures, Items()));
    gui::Image cleared = gui::CaptureClient(toolbar);
    for (int button : {kSelClear, kDelete, kView, kSrcChg})
        EXPECT_EQ(0, InkPixels(cleared, button)) << button;
    // Reverse Select on nothing selects everything.
    ASSERT_TRUE(session.Click(OnButton(kSelRvs)));
    EXPECT_TRUE(session.FramesShow(view, kPictures, AllItems()));
}

TEST_F(ToolbarTest, ADisabledButtonIsNeverPressedAndRunsNothing) {
    gui::MoveMouseTo(OnButton(kDelete));
    ASSERT_TRUE(gui::Xdotool("mousedown 1"));
    gui::WaitForIdle(session.Main());
    EXPECT_TRUE(gui::SimilarColour(gui::SystemColour(COLOR_BTNFACE), Corner(Strip(), kDelete), 0));
    ASSERT_TRUE(gui::Xdotool("mouseup 1"));
    EXPECT_EQ(nullptr, session.Quenby().WaitForWindow("#32770", 1500));
    for (int i = 0; i < kPictures; i++)
        EXPECT_TRUE(FileExists(session.Picture(i))) << i;
}

TEST_F(ToolbarTest, RedrawDropsTheEntriesWhoseFilesAreGone) {
    ASSERT_TRUE(DeleteFileA(session.Picture(3).c_str()));
    ASSERT_TRUE(session.Click(OnButton(kRedraw)));
    EXPECT_TRUE(gui::WaitUntil([&] { return session.TextOf(gui::kResultBoxId) == "Result images ( 7 files )"; }));
}

TEST_F(ToolbarTest, NothingReactsWhileASearchRuns) {
    // Enough pictures that the run lasts while the pointer tries the strip.
    std::string many = JoinPath(session.Folder(), "many");
    CreateDirectoryA(many.c_str(), nullptr);
    for (int i = 0; i < 400; i++)
        WriteFileBytes(JoinPath(many, "m" + std::to_string(i) + ".bmp"), BmpBytes(32, 32, [i](int x, int) {
                           return ::Rgb{static_cast<uint8_t>(i % 256), 90, static_cast<uint8_t>(x * 8)};
                       }));
    PostMessageW(session.Control(gui::kStartStopId), BM_CLICK, 0, 0);
    ASSERT_TRUE(gui::WaitUntil([&] { return session.TextOf(gui::kStartStopId) == "Stop"; }, 10000));
    gui::MoveMouseTo(OnButton(kSelAll));
    gui::MoveMouseTo(At(kButtonX[kSelAll] + 13, 15));
    gui::WaitForIdle(session.Main());
    EXPECT_EQ("During the image search", session.Status());
    EXPECT_TRUE(gui::SimilarColour(gui::SystemColour(COLOR_BTNFACE), Corner(Strip(), kSelAll), 0));
    gui::Xdotool("click 1");
    ASSERT_TRUE(session.WaitForStatus("Image search completion", 120000));
    EXPECT_TRUE(session.FramesShow(view, kPictures, Items()));
}

}  // namespace
