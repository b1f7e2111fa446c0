// Thumbnails in the result list of the real program: a search over a folder
// of photo-like pictures (made with ImageMagick) shows each picture's
// thumbnail, made by Tolvo; a second showing of the folder in a new run takes
// them from the folder's thumbnail cache without decoding anything, so the
// cache file is not written again.

#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "quenby/tests/gui/control_ids.h"
#include "quenby/tests/gui/gui_harness.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kPhotos = 6;  // the first is the source; the others are listed

// The grid of the list view (T = 104, margin 2).
constexpr int kCellWidth = 108;
constexpr int kRowHeight = 120;

struct Mean {
    double r, g, b;
};

double Distance(const Mean& a, const Mean& b) {
    return fmax(fabs(a.r - b.r), fmax(fabs(a.g - b.g), fabs(a.b - b.b)));
}

// The mean colour of a rectangle of a BMIF block (24-bit, bottom row first).
Mean MeanOfBlock(const void* block, double left, double top, double right, double bottom) {
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    int width, height;
    memcpy(&width, bytes + 4, 4);
    memcpy(&height, bytes + 8, 4);
    int stride = (width * 3 + 3) & ~3;
    const unsigned char* pixels = bytes + 40 + 4 * RasGetColorCntFromBMIF(block);
    Mean sum = {0, 0, 0};
    int n = 0;
    for (int y = int(top * height); y < int(bottom * height); ++y)
        for (int x = int(left * width); x < int(right * width); ++x, ++n) {
            const unsigned char* p = pixels + size_t(height - 1 - y) * stride + x * 3;
            sum.b += p[0];
            sum.g += p[1];
            sum.r += p[2];
        }
    return Mean{sum.r / n, sum.g / n, sum.b / n};
}

Mean MeanOfImage(const gui::Image& image, int left, int top, int right, int bottom) {
    Mean sum = {0, 0, 0};
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++n) {
            gui::Rgb c = image.At(x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
    return Mean{sum.r / n, sum.g / n, sum.b / n};
}

class ThumbnailsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QUENBY_REQUIRE_DISPLAY();
        gui::RemoveSettingsFile();
        // Photo-like pictures of 160 x 120: fractal colour clouds, each of
        // its own seed.
        std::string command = "cd " + gui::UnixPath(dir.path()) + " && for n in $(seq 0 " +
                              std::to_string(kPhotos - 1) +
                              "); do convert -size 160x120 -seed $((n * 7 + 3)) plasma:fractal -blur 0x1 "
                              "-quality 92 photo$n.jpg || exit 1; done";
        ASSERT_TRUE(gui::RunUnixShell(command, 120000));
        for (int n = 1; n < kPhotos; ++n) {
            std::string path = dir.Child("photo" + std::to_string(n) + ".jpg");
            int type = 0;
            void* picture = RasFileLoadFirstData(path.c_str(), nullptr, &type, nullptr, nullptr);
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(type, 0) << path;
            // The part of the picture that lands in the middle of its cell.
            photoMeans.push_back(MeanOfBlock(picture, 0.3, 0.3, 0.7, 0.7));
            RasFree(picture);
        }
    }

    void Launch(gui::Program& program) {
        mainWindow = gui::StartQuenby(program, {"launch", dir.Child("photo0.jpg"), "False"}, 60000);
        ASSERT_NE(nullptr, mainWindow);
        panel = gui::SearchPanelOf(mainWindow);
        view = gui::FindDescendant(mainWindow, "QuenbyDstViewClass", nullptr);
        ASSERT_NE(nullptr, view);
    }

    std::string TextOf(int id) const { return gui::TextOf(GetDlgItem(panel, id)); }

    // Every picture but the source is listed.
    void SearchEverything() {
        gui::SetText(GetDlgItem(panel, gui::kRateFieldId), "0");
        gui::SetText(GetDlgItem(panel, gui::kNextCountFieldId), "0");
        PostMessageA(GetDlgItem(panel, gui::kStartStopId), BM_CLICK, 0, 0);
        ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStatusLineId) == "Image search completion"; }, 120000))
            << TextOf(gui::kStatusLineId);
        ASSERT_EQ(TextOf(gui::kResultBoxId), "Result images ( " + std::to_string(kPhotos - 1) + " files )");
    }

    // How many of the first count cells of a list view show a thumbnail
    // whose middle matches one of the pictures (and none the grey
    // placeholder).
    int CellsShowingTheirPicture(HWND list = nullptr, int count = kPhotos - 1) {
        HWND shownIn = list ? list : view;
        gui::Image image = gui::CaptureClient(shownIn);
        RECT outer;
        GetWindowRect(shownIn, &outer);
        int columns = (outer.right - outer.left - 2 + 2 - 20) / kCellWidth;
        columns = columns < 1 ? 1 : columns;
        gui::Rgb placeholder = gui::SystemColour(COLOR_BTNSHADOW);
        int shown = 0;
        for (int i = 0; i < count; ++i) {
            int left = (i % columns) * kCellWidth, top = (i / columns) * kRowHeight;
            // The middle of the image box, inside the drawn thumbnail.
            int cx = left + 54, cy = top + 52;
            int boxLeft = cx - 19, boxTop = cy - 14, boxRight = cx + 19, boxBottom = cy + 14;
            int grey = 0;
            for (int y = boxTop; y < boxBottom; ++y)
                for (int x = boxLeft; x < boxRight; ++x)
                    grey += gui::SimilarColour(image.At(x, y), placeholder, 0);
            Mean mean = MeanOfImage(image, boxLeft, boxTop, boxRight, boxBottom);
            double best = 1e9;
            for (const Mean& photo : photoMeans)
                best = fmin(best, Distance(mean, photo));
            if (grey == 0 && best < 16)
                ++shown;
        }
        return shown;
    }

    TempDir dir;
    HWND mainWindow = nullptr;
    HWND panel = nullptr;
    HWND view = nullptr;
    std::vector<Mean> photoMeans;
};

TEST_F(ThumbnailsTest, ASearchShowsThumbnailsAndASecondShowingTakesThemFromTheCache) {
    gui::Program first;
    ASSERT_NO_FATAL_FAILURE(Launch(first));
    ASSERT_NO_FATAL_FAILURE(SearchEverything());
    EXPECT_TRUE(gui::WaitUntil([&] { return CellsShowingTheirPicture() == kPhotos - 1; }, 60000, 250))
        << CellsShowingTheirPicture() << " cells show their picture";
    gui::SaveScreenshot(mainWindow, "first-showing");
    ASSERT_TRUE(first.CloseWindowAndWait(mainWindow));

    // The list wrote every thumbnail it was given to the folder's cache.
    std::string cacheFile = dir.Child(RAS_SAMNAIR_FILE_NAME);
    std::string cached = ReadFileBytes(cacheFile);
    ASSERT_FALSE(cached.empty());
    WIN32_FILE_ATTRIBUTE_DATA before = {};
    ASSERT_TRUE(GetFileAttributesExA(cacheFile.c_str(), GetFileExInfoStandard, &before));

    gui::Program second;
    ASSERT_NO_FATAL_FAILURE(Launch(second));
    ASSERT_NO_FATAL_FAILURE(SearchEverything());
    EXPECT_TRUE(gui::WaitUntil([&] { return CellsShowingTheirPicture() == kPhotos - 1; }, 10000, 100));
    gui::SaveScreenshot(mainWindow, "second-showing");
    ASSERT_TRUE(second.CloseWindowAndWait(mainWindow));

    // Nothing was decoded: a thumbnail from Tolvo or from the list's own
    // decoding would have been written back, and the file saved anew.
    WIN32_FILE_ATTRIBUTE_DATA after = {};
    ASSERT_TRUE(GetFileAttributesExA(cacheFile.c_str(), GetFileExInfoStandard, &after));
    EXPECT_EQ(CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime), 0);
    EXPECT_EQ(ReadFileBytes(cacheFile), cached);
}

// Search all images: three photos and a copy of each form three groups; the
// group list shows the reference picture of each group, the result list the
// other member of every group.
TEST_F(ThumbnailsTest, SearchAllShowsThumbnailsInTheGroupListAndTheResultList) {
    std::string folder = gui::UnixPath(dir.path());
    ASSERT_TRUE(gui::RunUnixShell(
        "cd " + folder + " && for n in 1 2 3; do cp photo$n.jpg copy$n.jpg; done && rm photo4.jpg photo5.jpg"));
    gui::Program program;
    ASSERT_NO_FATAL_FAILURE(Launch(program));
    RECT tabs = gui::ScreenRectOf(GetDlgItem(panel, gui::kTabControlId));
    ASSERT_TRUE(gui::ClickAt(POINT{tabs.left + (tabs.right - tabs.left) * 3 / 4, tabs.top + 10}));
    HWND groups = nullptr;
    ASSERT_TRUE(
        gui::WaitUntil([&] { return (groups = gui::FindDescendant(mainWindow, "QuenbySrcView2Class", nullptr)); }));
    PostMessageA(GetDlgItem(panel, gui::kStartStopId), BM_CLICK, 0, 0);
    ASSERT_TRUE(gui::WaitUntil([&] { return TextOf(gui::kStatusLineId) == "Image search completion"; }, 120000))
        << TextOf(gui::kStatusLineId);
    EXPECT_TRUE(gui::WaitUntil([&] { return CellsShowingTheirPicture(groups, 3) == 3; }, 60000, 250))
        << CellsShowingTheirPicture(groups, 3) << " group cells show their picture";
    EXPECT_TRUE(gui::WaitUntil([&] { return CellsShowingTheirPicture(view, 3) == 3; }, 60000, 250))
        << CellsShowingTheirPicture(view, 3) << " result cells show their picture";
    gui::SaveScreenshot(mainWindow, "search-all");
    EXPECT_TRUE(program.CloseWindowAndWait(mainWindow));
}

}  // namespace
