// The shared record's layout, the calls' refusals, and the arithmetic of the
// dialog's placement and preview.

#include <gtest/gtest.h>
#include <limits.h>
#include <stddef.h>

#include "outside/bitmill/bitmill.h"
#include "outside/chooser/chooser.h"
#include "outside/chooser/picture_preview.h"
#include "outside/chooser/placement.h"
#include "testsupport/bmp_bytes.h"
#include "testsupport/test_support.h"

namespace {

// Pointers count as four bytes here, so the layout holds for a 32-bit build: 17 fields of 4 bytes
// make 68.
TEST(ChooserRequest, SeventeenFourByteFieldsInTheirOrder) {
    EXPECT_EQ(68u, sizeof(ChooserRequest));
    const size_t offsets[] = {
        offsetof(ChooserRequest, instance),
        offsetof(ChooserRequest, useJapanese),
        offsetof(ChooserRequest, beautyZoomOut),
        offsetof(ChooserRequest, expandOpenDir),
        offsetof(ChooserRequest, srcChooserSortOrdUp),
        offsetof(ChooserRequest, srcChooserSortType),
        offsetof(ChooserRequest, zrsdSaveDrive),
        offsetof(ChooserRequest, srcPictViewSize),
        offsetof(ChooserRequest, programFolder),
        offsetof(ChooserRequest, applicationName),
        offsetof(ChooserRequest, iconName),
        offsetof(ChooserRequest, launchArgument),
        offsetof(ChooserRequest, srcMaximum),
        offsetof(ChooserRequest, srcX),
        offsetof(ChooserRequest, srcY),
        offsetof(ChooserRequest, srcW),
        offsetof(ChooserRequest, srcH),
    };
    for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; i++) {
        // Field i has to start at 4 * i, which leaves no room for padding; programFolder, at index
        // 8, starts at 32. A swapped or inserted field shows up by its index.
        EXPECT_EQ(4 * i, offsets[i]) << "field " << i;
    }
}

// Each call spoils one thing and mends the one before: a buffer length of 0, no buffer, a
// structure size 4 bytes short, and finally no record at all.
TEST(OpPicFileOpen, RefusesAnUnusableRecordWithoutShowingADialog) {
    char file[16] = "";
    OPENFILENAMEA record = {};
    record.lStructSize = CHOOSER_OPEN_FILE_RECORD_SIZE;
    record.lpstrFile = file;
    record.nMaxFile = 0;
    EXPECT_EQ(0, OpPicFileOpen("t", &record, nullptr, 0));
    record.nMaxFile = sizeof file;
    record.lpstrFile = nullptr;
    EXPECT_EQ(0, OpPicFileOpen("t", &record, nullptr, 0));
    record.lpstrFile = file;
    record.lStructSize = CHOOSER_OPEN_FILE_RECORD_SIZE - 4;
    EXPECT_EQ(0, OpPicFileOpen("t", &record, nullptr, 0));
    EXPECT_EQ(0, OpPicFileOpen("t", nullptr, nullptr, 0));
    // The epilogue is called even though all four calls were refused.
    OpPicFileEpilogue();
}

// The size is first raised to the minimum and cut to the area, then the rectangle is shifted
// inside. For 1000,800 with 500 x 400, the right edge would be 1500 and the bottom 1200, so the
// left becomes 1280 - 500 = 780 and the top 1000 - 400 = 600.
TEST(PlaceRectInArea, KeepsTheDialogInsideTheWorkArea) {
    const ChooserRect area = {0, 0, 1280, 1000};
    const struct {
        int x, y, w, h, minW, minH;
        // Holds edges (left, top, right, bottom), while the inputs give a corner and a size.
        ChooserRect expected;
    } cases[] = {
        {100, 100, 500, 400, 300, 200, {100, 100, 600, 500}},            // fits: unchanged
        {1000, 800, 500, 400, 300, 200, {780, 600, 1280, 1000}},         // past the right and bottom edges
        {-300, -50, 500, 400, 300, 200, {0, 0, 500, 400}},               // before the left and top edges
        {10, 10, 3000, 2000, 300, 200, {0, 0, 1280, 1000}},              // larger than the area
        {100, 100, 0, 0, 420, 300, {100, 100, 520, 400}},                // no stored size: the dialog's own
        {100, 100, 200, 100, 420, 300, {100, 100, 520, 400}},            // smaller than the dialog's own
        {INT_MAX, INT_MIN, INT_MAX, INT_MAX, 1, 1, {0, 0, 1280, 1000}},  // no overflow on wild values
    };
    // The inputs are printed with each failure, as the cases share these four checks.
    for (const auto& c : cases) {
        ChooserRect placed = PlaceRectInArea(c.x, c.y, c.w, c.h, c.minW, c.minH, area);
        EXPECT_EQ(c.expected.left, placed.left) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(c.expected.top, placed.top) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(c.expected.right, placed.right) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(c.expected.bottom, placed.bottom) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// The longer side is brought down to the box and the other follows in proportion: 300 x 200 in 104
// gives 200 * 104 / 300 = 69.3, so 69. A side never falls below 1, as 2000 x 1 shows, and 50 x 20
// already fits and stays as it is.
TEST(FitPictureIntoBox, KeepsTheShapeAndNeverEnlarges) {
    const struct {
        int w, h, box, fitW, fitH;
    } cases[] = {
        {300, 200, 104, 104, 69}, {50, 20, 104, 50, 20},     {2000, 1, 104, 104, 1},
        {1, 2000, 104, 1, 104},   {104, 104, 104, 104, 104}, {105, 104, 104, 104, 103},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        FitPictureIntoBox(c.w, c.h, c.box, &w, &h);
        EXPECT_EQ(c.fitW, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.fitH, h) << c.w << "x" << c.h;
    }
}

TEST(LoadPreview, FitsThePictureAndKeepsItsOwnSize) {
    TempDir dir;
    std::string path = dir.Child("wide.bmp");
    ASSERT_TRUE(WriteFileBytes(path, BmpBytes(300, 200, [](int, int) { return Rgb{200, 30, 30}; })));
    PicturePreview preview = {};
    ASSERT_EQ(1, LoadPreview(&preview, path.c_str(), 100, 1));
    ASSERT_NE(nullptr, preview.picture);
    // The picture is a memory block that begins with its bitmap header, so the fitted size can be
    // read straight from it.
    const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(preview.picture);
    EXPECT_EQ(100, header->biWidth);
    // 200 * 100 / 300 is 66.7, rounded to the nearest whole pixel. The positive height means that
    // the rows are stored from the bottom up.
    EXPECT_EQ(67, header->biHeight);
    // The full size stays that of the file, so it can be shown beside the reduced picture.
    EXPECT_EQ(300, preview.fullWidth);
    EXPECT_EQ(200, preview.fullHeight);
    // The block belongs to the preview until this call, which also resets the pointer.
    ClearPreview(&preview);
    EXPECT_EQ(nullptr, preview.picture);
}

// The name ends in .bmp in both cases, so the refusal has to come from the contents or from the
// missing file. The same preview is used twice and must stay empty after each failure.
TEST(LoadPreview, ShowsNothingForAFileThatIsNoPicture) {
    TempDir dir;
    std::string text = dir.Child("notes.bmp");
    ASSERT_TRUE(WriteFileBytes(text, "not a picture at all"));
    PicturePreview preview = {};
    EXPECT_EQ(0, LoadPreview(&preview, text.c_str(), 100, 1));
    EXPECT_EQ(nullptr, preview.picture);
    EXPECT_EQ(0, LoadPreview(&preview, dir.Child("missing.bmp").c_str(), 100, 1));
    EXPECT_EQ(nullptr, preview.picture);
    EXPECT_EQ(0, preview.fullWidth);
}

}  // namespace
