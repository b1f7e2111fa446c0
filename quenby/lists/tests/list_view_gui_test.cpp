// The result list window under Wine on a real display: placeholders,
// thumbnails, labels and frames where the geometry puts them, one row per
// wheel notch, and a resize that keeps the first visible item on top.
// Screenshots go to <build>/lists-screens.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/stretch_draw.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_paint.h"
#include "quenby/lists/list_services.h"
#include "quenby/lists/list_view.h"
#include "quenby_test_config.h"
#include "testsupport/test_support.h"

namespace {

// Shared by the views through the two font callbacks; null means that no font exists at the
// moment.
HFONT gFont;
// The last count passed to the reportCount callback, or -1 before the first report. Both lists
// write here, so it holds the count of whichever list reported last.
int gReportedCount = -1;

// Creates the font on the first call and hands out the same handle after that, so one
// DeleteTestFont call releases it.
HFONT MakeTestFont() {
    if (!gFont)
        gFont = CreateFontA(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return gFont;
}

void DeleteTestFont() {
    if (gFont)
        DeleteObject(gFont);
    // Clearing the handle makes a second delete harmless and lets MakeTestFont create a new font
    // for the next view.
    gFont = nullptr;
}

// Empties the thread's queue and returns; PeekMessageA does not wait when nothing is left, so a
// test cannot hang here for lack of messages.
void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The client area of a window as 24-bit pixels.
class Capture {
  public:
    // Copies the window's pixels from its device context into a bitmap and converts them to a
    // 24-bit block. It reads what is on the screen, so painting has to be finished and nothing may
    // cover the window: call Repaint, or UpdateWindow and PumpMessages, first.
    explicit Capture(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        block_ = RasCreateClearBMIFStruct(1, 24, width_, height_);
        HDC windowDc = GetDC(window);
        HDC memory = CreateCompatibleDC(windowDc);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width_, height_);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a device context, so it is taken
        // out of the memory context before the pixels are read.
        SelectObject(memory, old);
        // The block is a 40-byte BITMAPINFOHEADER followed directly by the pixels, as 24-bit
        // images have no colour table here.
        GetDIBits(memory, bitmap, 0, static_cast<UINT>(height_), static_cast<unsigned char*>(block_) + 40,
                  static_cast<BITMAPINFO*>(block_), DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, windowDc);
    }
    // The capture owns its block. Pass captures by reference, as SameArea does; a copy would hold
    // the same pointer and free it too.
    ~Capture() { RasFree(block_); }

    // Returns the colour at a client point. Points outside the image give CLR_INVALID, which
    // matches no real colour, so scans may run past an edge without counting anything there.
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return CLR_INVALID;
        // Rows are padded to a multiple of 4 bytes: 30 pixels are 90 bytes and take 92.
        int stride = (width_ * 3 + 3) & ~3;
        // Rows are stored bottom-up, so client row 0 is the last one in memory. Each pixel is
        // blue, green, red, which the return below turns round.
        const unsigned char* p = static_cast<unsigned char*>(block_) + 40 + (height_ - 1 - y) * stride + x * 3;
        return RGB(p[2], p[1], p[0]);
    }
    // How many pixels of the rectangle (right and bottom excluded) have the colour.
    int Count(int left, int top, int right, int bottom, COLORREF colour) const {
        // ListRect edges are inclusive while this scan stops before right and bottom, so callers
        // add 1 to cover a whole cell.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) == colour;
        return n;
    }
    // Pixels of the rectangle dark enough to be text on the white window
    // colour: small antialiased type draws mostly mid-grey strokes.
    int CountDark(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                COLORREF c = At(x, y);
                // The limit is an average of 150 per channel. A grey of 128, 128, 128 sums to 384
                // and counts as dark, so an area meant to show text alone must leave out the
                // placeholder.
                n += c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 450;
            }
        return n;
    }
    void Save(const std::string& name) const {
        std::string folder = std::string(QUENBY_BINARY_DIR) + "\\lists-screens";
        // Fails when the folder already exists, which does no harm. The parent folder has to
        // exist, and no test result depends on the picture being saved.
        CreateDirectoryA(folder.c_str(), nullptr);
        RasFileSaveBmpData((folder + "\\" + name).c_str(), block_);
    }

  private:
    int width_ = 0, height_ = 0;
    void* block_ = nullptr;
};

// A distinct colour per item index.
COLORREF ItemColour(int index) {
    // 37 and 200 have no common factor, so the red part alone differs for indexes 0 to 199. Item
    // 5, for example, is 205, 85, 115. No channel gets above 219, so a white label or background
    // is not mistaken for an item.
    return RGB(20 + (index * 37) % 200, 200 - (index * 23) % 150, 30 + (index * 53) % 180);
}

// Runs the real list window inside a host window. The window classes are registered once for the
// suite; each test then gets its own host, view and temporary folder, takes the screen lock before
// it shows anything, and gives it back after the windows are gone. list_ points to the list that
// the view attaches to and is not owned by the fixture.
class ListViewGuiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        InitImageStore(GetModuleHandleA(nullptr));
        SetBandingMode(1);
        WNDCLASSA wc = {};
        // Both redraw styles make a change of size invalidate the whole client area, not just the
        // newly exposed strip.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ResultListWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        // A system colour index plus 1 stands for the brush of that colour. This background is
        // what the tests expect to see in empty cells.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kResultListClassName;
        RegisterClassA(&wc);
        // The same structure serves for the second class; RegisterClassA has already taken over
        // the first set of values.
        wc.lpfnWndProc = GroupListWndProc;
        wc.lpszClassName = kGroupListClassName;
        RegisterClassA(&wc);
        WNDCLASSA host = {};
        host.lpfnWndProc = DefWindowProcA;
        host.hInstance = GetModuleHandleA(nullptr);
        host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        host.lpszClassName = "ListViewGuiTestHost";
        RegisterClassA(&host);
    }

    void SetUp() override {
        // TearDown still runs after a skip or a failed assertion in SetUp, which is why the
        // handles start as null and are tested there.
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        // The cases run as separate processes, perhaps at once; each needs
        // the top of the screen to itself while it reads pixels back.
        screenLock_ = CreateMutexA(nullptr, FALSE, "QuenbyListViewGuiTestScreen");
        ASSERT_NE(screenLock_, nullptr);
        DWORD waited = WaitForSingleObject(screenLock_, 120000);
        // An abandoned wait means that the previous owner ended without releasing the mutex.
        // Ownership has passed to this process all the same, so the test can go on.
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        ListViewServices services = {};
        services.reportCount = [](ListKind, int count) { gReportedCount = count; };
        services.makeListFont = MakeTestFont;
        services.deleteListFonts = DeleteTestFont;
        // Installed before the view is created, so that the callbacks are in place for anything
        // its window procedure does during creation.
        SetListViewServices(services);
        // Topmost and without a frame at the screen's corner, so that other windows do not cover
        // the pixels that Capture reads.
        host_ = CreateWindowExA(WS_EX_TOPMOST, "ListViewGuiTestHost", "lists", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host_, nullptr);
        // 602 x 400 outside: 600 wide inside the thin border, 5 columns.
        view_ = CreateWindowExA(0, kResultListClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, 0, 0,
                                602, 400, host_, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(view_, nullptr);
        list_ = GetResultList();
        // The window procedure has to attach the new window to the list during creation; every
        // later check through list_ depends on it.
        ASSERT_EQ(list_->window, view_);
        PumpMessages();
    }

    void TearDown() override {
        if (host_)
            DestroyWindow(host_);  // destroys the view, which clears the list
        // The lock is released after the windows are destroyed and the queue is empty, so the next
        // process finds the top of the screen free.
        PumpMessages();
        if (screenLock_) {
            ReleaseMutex(screenLock_);
            CloseHandle(screenLock_);
        }
    }

    // Adds n items with real files behind them. The content is a single letter, so no picture can
    // be decoded and items stay placeholders until GiveThumbnail. Scores rise with the index: item
    // 5 gets 50 + 5 * 1.5 = 57.5. A failed assertion leaves this helper but not the calling test.
    void AddItems(int n) {
        for (int i = 0; i < n; ++i) {
            std::string path = dir_.Child("picture" + std::to_string(i) + ".jpg");
            ASSERT_TRUE(WriteFileBytes(path, "x"));
            ASSERT_EQ(AddListItem(list_, view_, path.c_str(), 50.0 + i * 1.5), 1);
        }
    }

    // Stores a solid thumbnail of w x h in the item's colour, as a load would.
    void GiveThumbnail(int index, int w, int h) {
        void* block = RasCreateSameParamBMIF(nullptr, 0, w, h, 24);
        ASSERT_NE(block, nullptr);
        COLORREF c = ItemColour(index);
        int stride = (w * 3 + 3) & ~3;
        for (int y = 0; y < h; ++y) {
            unsigned char* p = static_cast<unsigned char*>(block) + 40 + y * stride;
            for (int x = 0; x < w; ++x, p += 3) {
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        }
        ResultItem& item = list_->items[index];
        // The store also writes the stored size into the item. The block is freed right after the
        // call, so the item relies on the image id alone.
        item.imageId = AddImageFromBlock(list_->poolId, 0, block, &item.thumbWidth, &item.thumbHeight);
        RasFree(block);
        ASSERT_GT(item.imageId, 0);
        // Set last, after the id is known to be valid, so an item is not marked as having a
        // thumbnail without an image.
        item.flags |= kItemHasThumbnail;
    }

    void Repaint() {
        InvalidateRect(view_, nullptr, TRUE);
        // UpdateWindow has WM_PAINT handled before it returns; GdiFlush below then completes
        // batched drawing, so a Capture taken next sees the result.
        UpdateWindow(view_);
        PumpMessages();
        GdiFlush();
    }

    // Sends one message per notch, positive for up and negative for down. SendMessageA returns
    // after the view has handled it, so scrollY is current when this returns.
    void Wheel(int notches) {
        for (int i = 0; i < (notches < 0 ? -notches : notches); ++i)
            SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA), 0);
        UpdateWindow(view_);
        PumpMessages();
    }

    // The centre of the item's image box in client coordinates.
    POINT BoxCentre(int index) const {
        // The result depends on the current scrollY and columns, so call it after scrolling or
        // resizing, not before.
        ListRect box = CellImageBox(list_->geometry, index);
        return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }

    TempDir dir_;
    HANDLE screenLock_ = nullptr;
    HWND host_ = nullptr;
    HWND view_ = nullptr;
    ResultList* list_ = nullptr;
};

TEST_F(ListViewGuiTest, ItemsShowPlaceholdersLabelsAndNames) {
    AddItems(7);
    EXPECT_EQ(gReportedCount, 7);
    EXPECT_EQ(list_->geometry.columns, 5);
    Repaint();
    Capture shot(view_);
    shot.Save("placeholders.bmp");
    const COLORREF window = GetSysColor(COLOR_WINDOW), shadow = GetSysColor(COLOR_BTNSHADOW);
    // With equal colours the placeholder checks could not tell a drawn box from an empty one.
    ASSERT_NE(window, shadow);
    // Ten cells are two full rows of five, so cells 7 to 9 are the empty end of the second row.
    for (int i = 0; i < 10; ++i) {
        ListRect box = CellImageBox(list_->geometry, i);
        POINT c = BoxCentre(i);
        if (i < 7) {
            // The scan takes in one pixel on either side of the box, 97 in all, so a placeholder
            // that is too wide fails as well as one that is too narrow.
            EXPECT_EQ(shot.At(c.x, c.y), shadow) << "placeholder of item " << i;
            // The placeholder fills the box exactly: 95 x 95 pixels.
            EXPECT_EQ(shot.Count(box.left - 1, box.top + 20, box.right + 1, box.top + 21, shadow), 95) << i;
            // The column near the right edge keeps clear of the score label at the top-left.
            EXPECT_EQ(shot.Count(box.right - 5, box.top - 1, box.right - 4, box.bottom + 1, shadow), 95) << i;
            // The score label: white behind dark text at the box's top-left.
            int white = shot.Count(box.left, box.top, box.left + 50, box.top + 10, RGB(255, 255, 255));
            int dark = shot.CountDark(box.left, box.top, box.left + 50, box.top + 10);
            EXPECT_GT(white, 100) << i;
            EXPECT_GT(dark, 10) << i;
            // The file name below the box, in the text colour, inside the cell.
            ListRect cell = CellRect(list_->geometry, i);
            // Starting at box.bottom leaves out the placeholder, whose last row is box.bottom - 1;
            // its grey would otherwise count as text.
            EXPECT_GT(shot.CountDark(box.left, box.bottom, box.right, cell.bottom), 20) << i;
            EXPECT_EQ(shot.CountDark(cell.left, box.bottom, box.left, cell.bottom), 0) << i;
        } else {
            // Past the last item only the window colour shows.
            ListRect cell = CellRect(list_->geometry, i);
            // Both edges are inclusive, hence the + 1: 108 x 120 = 12960 pixels must have the
            // window colour.
            EXPECT_EQ(shot.Count(cell.left, cell.top, cell.right + 1, cell.bottom + 1, window),
                      (cell.right - cell.left + 1) * (cell.bottom - cell.top + 1))
                << "empty cell " << i;
        }
    }
}

TEST_F(ListViewGuiTest, ThumbnailsAreDrawnReducedAndCentred) {
    AddItems(3);
    GiveThumbnail(0, 104, 52);  // drawn as 96 x 48
    GiveThumbnail(2, 30, 60);   // small: drawn at its own size
    Repaint();
    Capture shot(view_);
    shot.Save("thumbnails.bmp");
    ListRect box = CellImageBox(list_->geometry, 0);
    // For the box 6..101 this gives x = (6 + 101 - 96) / 2 = 5 and y = (6 + 101 - 48) / 2 = 29.
    int x = (box.left + box.right - 96) / 2, y = (box.top + box.bottom - 48) / 2;
    // 96 pixels are one more than the box holds between its edges: the
    // picture starts one pixel left of the box.
    EXPECT_EQ(x, box.left - 1);
    // The scan is 100 pixels wide for a picture of 96, two spare on each side, so a shifted or
    // wider picture changes the count.
    EXPECT_EQ(shot.Count(x - 2, y + 20, x + 98, y + 21, ItemColour(0)), 96);
    EXPECT_EQ(shot.Count(x + 50, box.top, x + 51, box.bottom + 1, ItemColour(0)), 48);
    EXPECT_EQ(shot.At(x, y), ItemColour(0));
    EXPECT_EQ(shot.At(x + 95, y + 47), ItemColour(0));
    EXPECT_EQ(shot.At(x + 50, y - 1), GetSysColor(COLOR_WINDOW));
    ListRect box2 = CellImageBox(list_->geometry, 2);
    EXPECT_EQ(shot.Count(box2.left, box2.top + 40, box2.right + 1, box2.top + 41, ItemColour(2)), 30);
    POINT c1 = BoxCentre(1);
    // Item 1 got no thumbnail and must keep its placeholder between two items that have one.
    EXPECT_EQ(shot.At(c1.x, c1.y), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ListViewGuiTest, SelectionFramesUseTheSelectionColour) {
    AddItems(4);
    Repaint();
    // Setting the flag directly draws nothing, so the frames seen below come from ListReverseAll.
    list_->items[1].flags |= kItemSelected;
    list_->items[3].flags |= kItemSelected;
    EXPECT_EQ(ListReverseAll(list_), 1);  // 0 and 2 selected now
    PumpMessages();
    Capture shot(view_);
    shot.Save("frames.bmp");
    COLORREF selection = ChooseSelectionColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    for (int i = 0; i < 4; ++i) {
        ListRect bg = CellBackgroundRect(list_->geometry, i);
        COLORREF expected = (i % 2 == 0) ? selection : GetSysColor(COLOR_WINDOW);
        // Two neighbouring columns on the left show that the frame is at least 2 pixels thick
        // there. The offset of 50 keeps the samples away from the corners.
        EXPECT_EQ(shot.At(bg.left, bg.top + 50), expected) << i;
        EXPECT_EQ(shot.At(bg.left + 1, bg.top + 50), expected) << i;
        EXPECT_EQ(shot.At(bg.right - 1, bg.top + 50), expected) << i;
        EXPECT_EQ(shot.At(bg.left + 50, bg.bottom - 2), expected) << i;
        // The flag has to agree with the pixels: it records that the frame is on the screen, which
        // is separate from the item being selected.
        EXPECT_EQ((list_->items[i].flags & kItemFrameShown) != 0, i % 2 == 0) << i;
    }
    EXPECT_EQ(ListSelectedCount(list_), 2);
    // A repaint draws the same frames.
    Repaint();
    Capture again(view_);
    ListRect bg = CellBackgroundRect(list_->geometry, 2);
    EXPECT_EQ(again.At(bg.left, bg.top + 50), selection);
}

TEST_F(ListViewGuiTest, SystemColourChangeShowsAtTheNextRepaint) {
    AddItems(2);
    list_->items[0].flags |= kItemSelected;
    Repaint();
    ListRect bg = CellBackgroundRect(list_->geometry, 0);
    Capture before(view_);
    COLORREF selection = ChooseSelectionColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(before.At(bg.left, bg.top + 50), selection);
    // Red shadows and highlights turn the frame green.
    const int elements[2] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    // SetSysColors changes the colours of the whole session, so the old values are read before the
    // change.
    const COLORREF saved[2] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
    const COLORREF reds[2] = {RGB(255, 0, 0), RGB(255, 0, 0)};
    ASSERT_TRUE(SetSysColors(2, elements, reds));
    Repaint();
    Capture after(view_);
    // Restored before any check. The capture already holds its pixels, and an assertion placed
    // between the change and this line could leave the session red.
    SetSysColors(2, elements, saved);
    EXPECT_EQ(after.At(bg.left, bg.top + 50), RGB(0, 255, 0));
    POINT c = BoxCentre(0);
    EXPECT_EQ(after.At(c.x, c.y), RGB(255, 0, 0));  // the placeholder follows the shadow colour too
}

TEST_F(ListViewGuiTest, SelectByPathAddsOneItemAndDrawsItsFrame) {
    AddItems(4);
    Repaint();
    list_->items[0].flags |= kItemSelected;
    // The file was added in lower case, so this also shows that paths are compared without regard
    // to case. The result is the item's index, or -1 for an unknown path, which leaves the
    // selection as it was.
    EXPECT_EQ(SelectListItemByPath(list_, dir_.Child("PICTURE2.JPG").c_str()), 2);
    EXPECT_EQ(SelectListItemByPath(list_, dir_.Child("none.jpg").c_str()), -1);
    // Item 0 stays selected: selecting by path adds to the selection and does not replace it.
    EXPECT_EQ(ListSelectedCount(list_), 2);
    PumpMessages();
    Capture shot(view_);
    COLORREF selection = ChooseSelectionColour(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    ListRect bg2 = CellBackgroundRect(list_->geometry, 2);
    ListRect bg0 = CellBackgroundRect(list_->geometry, 0);
    EXPECT_EQ(shot.At(bg2.left, bg2.top + 50), selection);
    // Item 0 was selected without its frame; the redraw catches it up too.
    EXPECT_EQ(shot.At(bg0.left, bg0.top + 50), selection);
}

TEST_F(ListViewGuiTest, WheelScrollsOneRowPerNotch) {
    AddItems(40);  // 8 rows of 5; 3 rows in view: last row 5
    for (int i = 0; i < 40; ++i)
        GiveThumbnail(i, 50, 50);
    Repaint();
    EXPECT_EQ(GetScrollPos(view_, SB_VERT), 0);
    Wheel(-1);
    EXPECT_EQ(list_->geometry.scrollY, 120);
    // The scroll bar counts rows while scrollY counts pixels: 120 / 120 = 1.
    EXPECT_EQ(GetScrollPos(view_, SB_VERT), 1);
    Capture one(view_);
    one.Save("wheel-one-row.bmp");
    // Each item has its own colour, so one pixel tells which item was painted in the cell.
    EXPECT_EQ(one.At(BoxCentre(5).x, BoxCentre(5).y), ItemColour(5));
    EXPECT_EQ(CellRect(list_->geometry, 5).top, 0);
    Wheel(-2);
    EXPECT_EQ(list_->geometry.scrollY, 360);
    // Ten notches from row 3 would lead to row 13; the limit is row 5, or 5 * 120 = 600.
    Wheel(-10);  // stops at the last row
    EXPECT_EQ(list_->geometry.scrollY, 600);
    Wheel(1);
    EXPECT_EQ(list_->geometry.scrollY, 480);
    Capture up(view_);
    // scrollY 480 is row 4, whose first item is 4 * 5 = 20.
    EXPECT_EQ(up.At(BoxCentre(20).x, BoxCentre(20).y), ItemColour(20));
    Wheel(10);
    EXPECT_EQ(list_->geometry.scrollY, 0);
    SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0);  // no delta: nothing
    EXPECT_EQ(list_->geometry.scrollY, 0);
}

TEST_F(ListViewGuiTest, ResizeKeepsTheFirstVisibleItemOnTop) {
    AddItems(60);
    for (int i = 0; i < 60; ++i)
        GiveThumbnail(i, 40, 40);
    Wheel(-3);  // item 15 first in view
    ASSERT_EQ(list_->geometry.scrollY, 360);
    // 386 less the border is 384, and (384 - 20) / 108 = 3 columns.
    MoveWindow(view_, 0, 0, 386, 400, TRUE);  // 3 columns
    UpdateWindow(view_);
    PumpMessages();
    EXPECT_EQ(list_->geometry.columns, 3);
    EXPECT_EQ(list_->geometry.scrollY, 5 * 120);  // 15 / 3
    EXPECT_EQ(GetScrollPos(view_, SB_VERT), 5);
    Capture narrow(view_);
    narrow.Save("resized-narrow.bmp");
    // Checked first, because the colour samples below mean little if item 15 is not in the top
    // row.
    ASSERT_EQ(CellRect(list_->geometry, 15).top, 0);
    EXPECT_EQ(narrow.At(BoxCentre(15).x, BoxCentre(15).y), ItemColour(15));
    EXPECT_EQ(narrow.At(BoxCentre(17).x, BoxCentre(17).y), ItemColour(17));
    // 778 inside the border gives (778 - 20) / 108 = 7 columns, and 15 / 7 = 2.
    MoveWindow(view_, 0, 0, 780, 400, TRUE);  // 7 columns: item 15 in row 2
    UpdateWindow(view_);
    PumpMessages();
    EXPECT_EQ(list_->geometry.columns, 7);
    EXPECT_EQ(list_->geometry.scrollY, 2 * 120);
    Capture wide(view_);
    wide.Save("resized-wide.bmp");
    // Row 2 of seven columns starts at item 14, so the kept item is in the top row but no longer
    // its first.
    EXPECT_EQ(wide.At(BoxCentre(14).x, BoxCentre(14).y), ItemColour(14));
    EXPECT_EQ(wide.At(BoxCentre(15).x, BoxCentre(15).y), ItemColour(15));
}

TEST_F(ListViewGuiTest, ClearAndResortRepaintTheView) {
    AddItems(6);
    for (int i = 0; i < 6; ++i)
        GiveThumbnail(i, 20, 20);
    list_->sortType = kSortByScore;
    // 0 sorts downwards, so item 5 with 57.5 moves to the front.
    list_->sortUp = 0;
    Wheel(-1);
    ResortList(list_, view_);  // highest score first, back to the top
    EXPECT_EQ(list_->geometry.scrollY, 0);
    EXPECT_EQ(list_->items[0].score, 50.0 + 5 * 1.5);
    UpdateWindow(view_);
    Capture sorted(view_);
    // The thumbnail was given at index 5 before the sort, so its colour in the first cell shows
    // that image and item moved together.
    EXPECT_EQ(sorted.At(BoxCentre(0).x, BoxCentre(0).y), ItemColour(5));
    ClearList(list_, view_);
    UpdateWindow(view_);
    EXPECT_EQ(list_->count, 0);
    // Clearing also gives up the image pool; 0 means that the list has none.
    EXPECT_EQ(list_->poolId, 0);
    Capture empty(view_);
    EXPECT_EQ(empty.At(BoxCentre(0).x, BoxCentre(0).y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ListSelectAll(list_), 0);
}

TEST_F(ListViewGuiTest, RefreshDropsDeletedFilesAndPullsTheScrollBack) {
    AddItems(40);
    for (int i = 0; i < 40; ++i)
        GiveThumbnail(i, 30, 30);
    Wheel(-5);  // the last row
    ASSERT_EQ(list_->geometry.scrollY, 600);
    // Deletes the files behind items 10 to 39 but leaves the list alone, so it is RefreshList that
    // has to notice.
    for (int i = 10; i < 40; ++i)
        ASSERT_TRUE(DeleteFileA(list_->items[i].path));
    RefreshList(list_);
    UpdateWindow(view_);
    EXPECT_EQ(list_->count, 10);
    EXPECT_EQ(gReportedCount, 10);
    // The old scrollY of 600 would leave an empty view, as the remaining items fill just two rows.
    EXPECT_EQ(list_->geometry.scrollY, 0);  // 10 items fit on one page
    EXPECT_EQ(GetScrollPos(view_, SB_VERT), 0);
    Capture shot(view_);
    shot.Save("refreshed.bmp");
    EXPECT_EQ(shot.At(BoxCentre(9).x, BoxCentre(9).y), ItemColour(9));
    EXPECT_EQ(shot.At(BoxCentre(10).x, BoxCentre(10).y), GetSysColor(COLOR_WINDOW));
    // Unchanged files keep their thumbnails; nothing is requested again.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(list_->items[i].flags & kItemHasThumbnail, 0u) << i;
}

TEST_F(ListViewGuiTest, LongNamesAreCutToTheBox) {
    std::string path = dir_.Child("a_very_long_file_name_that_cannot_fit_the_box.jpeg");
    ASSERT_TRUE(WriteFileBytes(path, "x"));
    ASSERT_EQ(AddListItem(list_, view_, path.c_str(), 12.3456), 1);
    Repaint();
    Capture shot(view_);
    shot.Save("long-name.bmp");
    ListRect cell = CellRect(list_->geometry, 0);
    ListRect box = CellImageBox(list_->geometry, 0);
    // Dark pixels in the first and last 10 columns show that the cut name uses the whole width;
    // the two zero counts below show that it does not run into the margins.
    EXPECT_GT(shot.CountDark(box.left, box.bottom, box.left + 10, cell.bottom), 0);  // fills the width
    EXPECT_GT(shot.CountDark(box.right - 10, box.bottom, box.right, cell.bottom), 0);
    EXPECT_EQ(shot.CountDark(cell.left, box.bottom, box.left, cell.bottom), 0);
    EXPECT_EQ(shot.CountDark(box.right, box.bottom, cell.right + 1, cell.bottom), 0);
}

TEST_F(ListViewGuiTest, GroupListIsASecondInstanceWithoutScores) {
    AddItems(3);
    // Starts at y 410, below the 400 pixel high result view, so neither window covers the other.
    HWND groupView = CreateWindowExA(0, kGroupListClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0, 410,
                                     602, 150, host_, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(groupView, nullptr);
    ResultList* group = GetGroupList();
    ASSERT_NE(group, list_);
    EXPECT_EQ(group->window, groupView);
    EXPECT_EQ(group->sortType, kSortByDate);
    for (int i = 0; i < 2; ++i) {
        std::string path = dir_.Child("reference" + std::to_string(i) + ".jpg");
        ASSERT_TRUE(WriteFileBytes(path, "x"));
        ASSERT_EQ(AddListItem(group, groupView, path.c_str(), 77.0), 1);
    }
    // The callback ignores the list kind, so the group list's reports have replaced the earlier 3.
    EXPECT_EQ(gReportedCount, 2);
    EXPECT_EQ(group->count, 2);
    EXPECT_EQ(list_->count, 3);
    // With separate pools, clearing one list cannot take the other's images away.
    EXPECT_NE(group->poolId, list_->poolId);
    InvalidateRect(groupView, nullptr, TRUE);
    UpdateWindow(groupView);
    Capture shot(groupView);
    shot.Save("group-list.bmp");
    // No score label: the placeholder reaches the box's top-left corner.
    ListRect box = CellImageBox(group->geometry, 0);
    // All 50 x 10 = 500 pixels have the placeholder colour, in the same area where the result list
    // shows its white label.
    EXPECT_EQ(shot.Count(box.left, box.top, box.left + 50, box.top + 10, GetSysColor(COLOR_BTNSHADOW)), 500);
    DestroyWindow(groupView);
    EXPECT_EQ(group->count, 0);
    EXPECT_EQ(group->window, nullptr);
    // Destroying the group view empties its own list and must leave the result list untouched.
    EXPECT_EQ(list_->count, 3);
    EXPECT_NE(gFont, nullptr);  // the group list leaves the fonts alone
}

// Compares the two captures pixel by pixel, right and bottom excluded. Points outside both images
// compare as equal, so keep the area within the window.
bool SameArea(const Capture& a, const Capture& b, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

TEST_F(ListViewGuiTest, RubberBandIsDrawnWithXorAndSurvivesRepaints) {
    AddItems(8);
    Repaint();
    Capture before(view_);
    ListPoint start = {30, 20}, end = {250, 170};
    HDC dc = GetDC(view_);
    DrawRubberBand(list_, dc, start, end, true);
    ReleaseDC(view_, dc);
    // The band is drawn straight into the window's context without a paint message, so batched
    // drawing has to be flushed before the capture.
    GdiFlush();
    Capture shown(view_);
    shown.Save("band.bmp");
    EXPECT_TRUE(list_->interaction.bandShown);
    // Dashes on all four sides; nothing changes away from the outline.
    int changedTop = 0, changedLeft = 0, changedRight = 0, changedBottom = 0;
    for (int x = 30; x <= 250; ++x) {
        changedTop += shown.At(x, 20) != before.At(x, 20);
        changedBottom += shown.At(x, 170) != before.At(x, 170);
    }
    for (int y = 20; y <= 170; ++y) {
        changedLeft += shown.At(30, y) != before.At(30, y);
        changedRight += shown.At(250, y) != before.At(250, y);
    }
    // The outline is dashed, so part of each side stays as it was: more than 50 of the 221 pixels
    // across and more than 30 of the 151 down have to change.
    EXPECT_GT(changedTop, 50);
    EXPECT_GT(changedBottom, 50);
    EXPECT_GT(changedLeft, 30);
    EXPECT_GT(changedRight, 30);
    // The area starts one pixel inside the outline and stops before its right and bottom lines.
    EXPECT_TRUE(SameArea(before, shown, 31, 21, 250, 170));
    // A repaint keeps the band where it was.
    Repaint();
    Capture repainted(view_);
    // The repaint erases the window, so the same picture can come back only if painting draws the
    // band again from the stored state.
    EXPECT_TRUE(SameArea(shown, repainted, 0, 0, 400, 300));
    dc = GetDC(view_);
    // Uses the same two points as before: drawing an outline a second time with XOR restores the
    // pixels only where both outlines coincide.
    DrawRubberBand(list_, dc, start, end, false);
    ReleaseDC(view_, dc);
    GdiFlush();
    Capture erased(view_);
    EXPECT_FALSE(list_->interaction.bandShown);
    EXPECT_TRUE(SameArea(before, erased, 0, 0, 400, 300));
}

}  // namespace
