/*
 * Drives the real program from outside for the GUI tests: it writes pictures, starts the program,
 * runs a search and then reads the outcome from window texts and screen pixels. Pictures must be
 * written before the launch, and the launch must succeed before a search, since the later steps
 * work through the window handles it stores. Name order ties an item's index to its picture's
 * number, which reading the scroll offset relies on. Pointing at cells and reading frames share
 * one grid calculation, so both depend on the cell size below. A second, smaller driver runs a
 * separate drop target and follows it through its log file.
 */
#include "quenby/tests/gui/result_session.h"

#include <stdio.h>
#include <stdlib.h>

#include "quenby_test_config.h"
#include "testsupport/bmp_bytes.h"

namespace gui {

namespace {

// Cell size in pixels. Clicks, frame readings and scroll offsets are all computed from these two
// values, so they must agree with what the list views draw.
constexpr int kCellWidth = 108;
constexpr int kRowHeight = 120;
constexpr int kSearchTimeoutMs = 60000;

// A picture of the group's colours with a small mark of its own, so that
// pictures of one group look alike and those of others do not.
std::string GroupPicture(int group, int index) {
    return BmpBytes(48, 48, [group, index](int x, int y) {
        // Each channel wraps at 256: group 100 gives red 9740 % 256 = 12, green 5500 % 256 = 124
        // and blue 18190 % 256 = 14.
        uint8_t r = static_cast<uint8_t>((group * 97 + 40) % 256);
        uint8_t g = static_cast<uint8_t>((group * 53 + 200) % 256);
        uint8_t b = static_cast<uint8_t>((group * 181 + 90) % 256);
        // Upright bands 6 pixels wide, shifted by 5 pixels per group, so groups differ in pattern
        // as well as in colour.
        bool stripe = ((x + group * 5) / 6) % 2 == 0;
        // Three white pixels at the left edge, in a row chosen by the index, keep files of one
        // group from being identical. The row repeats after 48 pictures.
        if (x < 3 && y == index % 48) {
            return ::Rgb{255, 255, 255};
        }
        return stripe ? ::Rgb{r, g, b} : ::Rgb{static_cast<uint8_t>(255 - r), g, static_cast<uint8_t>(b / 2)};
    });
}

// The leading space lets the result be appended to an xdotool command line, and no modifier adds
// nothing.
std::string Modifiers(Modifier modifier, bool down) {
    if (modifier == kNoModifier) {
        return "";
    }
    std::string key = modifier == kShift ? "shift" : "ctrl";
    return (down ? " keydown " : " keyup ") + key;
}

}  // namespace

// Done before any launch, so settings left by an earlier run cannot change how the program starts.
ResultSession::ResultSession() {
    RemoveSettingsFile();
}

ResultSession::~ResultSession() {
    if (main_ && program_.Running()) {
        program_.CloseWindowAndWait(main_, 10000);
    }
}

std::string ResultSession::Picture(int index) const {
    char name[32];
    // Two digits keep name order equal to index order up to p99; p100 would sort between p10 and
    // p11.
    snprintf(name, sizeof name, "p%02d.bmp", index);
    return dir_.Child(name);
}

void ResultSession::WritePictures(int count, const std::vector<int>& groups) {
    WriteFileBytes(dir_.Child("source.bmp"), GroupPicture(1000, 0));
    for (int i = 0; i < count; i++) {
        // Pictures beyond the given list get a group of their own from 100 up: with groups {1, 1}
        // and a count of 3, p02 falls in group 102.
        int group = i < static_cast<int>(groups.size()) ? groups[i] : 100 + i;
        WriteFileBytes(Picture(i), GroupPicture(group, i));
    }
}

bool ResultSession::Launch(const char* language) {
    main_ = StartQuenby(program_, {"launch", dir_.Child("source.bmp"), language});
    if (!main_) {
        return false;
    }
    panel_ = SearchPanelOf(main_);
    if (!WaitUntil([&] { return ResultView() && Toolbar(); })) {
        return false;
    }
    // The window ends at x = 770, clear of the drop target that starts at 820.
    SetWindowPos(main_, nullptr, 10, 10, 760, 860, SWP_NOZORDER);
    return WaitForIdle(main_);
}

bool ResultSession::StartSearched(int count, const char* language) {
    WritePictures(count);
    return Launch(language) && SearchAndSortByName();
}

bool DropTarget::Start() {
    LaunchOptions options;
    // The log path, then position and size. DropTarget::Centre is worked out from these: 820 + 400
    // / 2 = 1020 and 100 + 300 / 2 = 250.
    options.arguments = {log_, "820", "100", "400", "300"};
    if (!program_.Start(std::string(QUENBY_BINARY_DIR) + "\\bin\\quenby_drop_target.exe", options)) {
        return false;
    }
    window_ = program_.WaitForWindow("QuenbyDropTargetClass");
    return window_ != nullptr;
}

std::string DropTarget::Log() const {
    return ReadFileBytes(log_);
}

bool DropTarget::WaitForDrop(int timeoutMs) const {
    // Looks through the whole log, so the first drop's closing line satisfies later calls too.
    return WaitUntil([&] { return Log().find("--") != std::string::npos; }, timeoutMs);
}

bool DropTarget::Close() {
    return window_ && program_.CloseWindowAndWait(window_);
}

bool ResultSession::SearchAndSortByName() {
    SetText(Control(kRateFieldId), "0");
    SetText(Control(kNextCountFieldId), "0");
    PostMessageW(Control(kStartStopId), BM_CLICK, 0, 0);
    bool done = WaitUntil(
        [&] {
            std::string status = Status();
            return status == "Image search completion" || status == "画像検索終了";
        },
        kSearchTimeoutMs);
    // The status line can report the end while the list is still disabled, and a disabled window
    // takes no mouse input.
    if (!done || !WaitUntil([&] { return IsWindowEnabled(ResultView()) != FALSE; })) {
        return false;
    }
    // Name order upwards: item i is the picture pi.
    SendMessageW(Control(kSortOrderId), CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL changes the selection without notifying the parent, so the notification is sent
    // by hand; otherwise the program would not learn of the new order.
    SendMessageW(panel_, WM_COMMAND, MAKEWPARAM(kSortOrderId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control(kSortOrderId)));
    SendMessageW(Control(kSortDirectionId), CB_SETCURSEL, 0, 0);
    SendMessageW(panel_, WM_COMMAND, MAKEWPARAM(kSortDirectionId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control(kSortDirectionId)));
    return WaitForIdle(main_);
}

HWND ResultSession::ResultView() const {
    return FindDescendant(main_, "QuenbyDstViewClass", nullptr);
}

HWND ResultSession::GroupView() const {
    return FindDescendant(main_, "QuenbySrcView2Class", nullptr);
}

HWND ResultSession::Toolbar() const {
    return FindDescendant(main_, "QuenbyToolClass", nullptr);
}

HWND ResultSession::CurrentPage() const {
    return FindDescendant(panel_, "#32770", nullptr);
}

int ResultSession::Columns(HWND view) const {
    RECT outer = ScreenRectOf(view);
    int viewWidth = outer.right - outer.left - 2;
    // An outer width of 452 gives (450 + 2 - 20) / 108 = 4 columns, and 451 gives 3. The result is
    // kept at 1 or more because callers divide by it.
    int columns = (viewWidth + 2 - 20) / kCellWidth;
    return columns > 1 ? columns : 1;
}

std::string ResultSession::StatusOverCell(HWND view, int index, int scrollY) {
    // First between two cells, where the line is empty, so the text that
    // follows is written anew.
    MoveMouseTo(CellPoint(view, index, kCellWidth - 2, kRowHeight / 2, scrollY));
    // The result is ignored: if the line does not empty in time, the pointer still moves on to the
    // cell.
    WaitUntil([&] { return Status().empty(); }, 3000);
    MoveMouseTo(CellCentre(view, index, scrollY));
    std::string status;
    WaitUntil([&] {
        status = Status();
        return status.find(".bmp") != std::string::npos;
    });
    return status;
}

int ResultSession::ReadScrollY(HWND view) {
    // The top-left cell in view shows the item at the scroll offset.
    std::string status = StatusOverCell(view, 0);
    size_t name = status.rfind("\\p");
    if (name == std::string::npos || status.size() < name + 4) {
        return -1;
    }
    // Needs the list in name order. With four columns, "\p13.bmp" gives 13 / 4 = 3 rows, so 360;
    // the answer is a whole number of rows.
    return (atoi(status.c_str() + name + 2) / Columns(view)) * kRowHeight;
}

POINT ResultSession::CellPoint(HWND view, int index, int dx, int dy, int scrollY) const {
    int columns = Columns(view);
    int left = (index % columns) * kCellWidth;
    // With four columns and scrollY 120, item 5 is in column 1, row 1, so its cell starts at (108,
    // 0) in the view.
    int top = (index / columns) * kRowHeight - scrollY;
    return ClientToScreenPoint(view, left + dx, top + dy);
}

POINT ResultSession::CellCentre(HWND view, int index, int scrollY) const {
    return CellPoint(view, index, kCellWidth / 2, kRowHeight / 2, scrollY);
}

std::set<int> ResultSession::FramedItems(HWND view, int count, int scrollY) const {
    // A repaint may still be under way: two readings must agree.
    std::set<int> previous = ReadFrames(view, count, scrollY);
    for (int attempt = 0; attempt < 10; attempt++) {
        std::set<int> framed = ReadFrames(view, count, scrollY);
        if (framed == previous) {
            return framed;
        }
        previous = framed;
        Sleep(100);
    }
    // No two readings in a row agreed, so the latest one is returned.
    return previous;
}

::testing::AssertionResult ResultSession::FramesShow(HWND view,
                                                     int count,
                                                     const std::set<int>& expected,
                                                     int scrollY,
                                                     int timeoutMs) const {
    std::set<int> framed;
    // The reading is kept outside the lambda so that a failure can list the frames last seen.
    if (WaitUntil([&] { return (framed = FramedItems(view, count, scrollY)) == expected; }, timeoutMs, 100)) {
        return ::testing::AssertionSuccess();
    }
    std::string list;
    for (int item : framed) {
        list += (list.empty() ? "" : " ") + std::to_string(item);
    }
    return ::testing::AssertionFailure() << "the frames show {" << list << "}";
}

std::set<int> ResultSession::ReadFrames(HWND view, int count, int scrollY) const {
    std::set<int> framed;
    Image image = CaptureClient(view);
    Rgb window = SystemColour(COLOR_WINDOW);
    int columns = Columns(view);
    for (int i = 0; i < count; i++) {
        // The left edge of the frame, 2 pixels inside the cell.
        int x = (i % columns) * kCellWidth + 2;
        // Half way down the left edge: with four columns and no scrolling, item 6 is probed at
        // (218, 180).
        int y = (i / columns) * kRowHeight - scrollY + kRowHeight / 2;
        // Cells scrolled out of view cannot be read and count as unframed.
        if (y < 0 || y >= image.height || x >= image.width) {
            continue;
        }
        if (!SimilarColour(image.At(x, y), window, 0)) {
            framed.insert(i);
        }
    }
    return framed;
}

bool ResultSession::Click(POINT screen, Modifier modifier, int button) {
    // Everything goes into one xdotool command, so the modifier is down before the click and
    // released after it.
    bool clicked = Xdotool(MoveCommand(screen) + Modifiers(modifier, true) + " click " + std::to_string(button) +
                           Modifiers(modifier, false));
    WaitForIdle(main_);
    return clicked;
}

bool ResultSession::ClickCell(HWND view, int index, Modifier modifier) {
    return Click(CellCentre(view, index), modifier);
}

bool ResultSession::Drag(POINT from, POINT to, Modifier modifier, int steps) {
    char text[96];
    std::string command = MoveCommand(from) + Modifiers(modifier, true) + " mousedown 1";
    for (int i = 1; i <= steps; i++) {
        // Multiplying before dividing spreads the rounding and makes the last step land exactly on
        // the target: 100 to 160 in 6 steps goes 110, 120 and so on to 160.
        long x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
        snprintf(text, sizeof text, " sleep 0.05 mousemove %ld %ld", x, y);
        command += text;
    }
    // The modifier is released after the button, so it is still held at the moment of the drop.
    command += " sleep 0.1 mouseup 1" + Modifiers(modifier, false);
    bool dragged = Xdotool(command);
    WaitForIdle(main_);
    return dragged;
}

bool ResultSession::WaitForStatus(const std::string& text, int timeoutMs) const {
    return WaitUntil([&] { return Status() == text; }, timeoutMs);
}

void ResultSession::ClickTab(int tab) {
    // The qualifier is needed: inside the class, the plain name would find this method instead of
    // the harness function.
    gui::ClickTab(Control(kTabControlId), tab);
}

}  // namespace gui
