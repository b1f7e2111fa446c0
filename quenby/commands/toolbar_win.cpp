/*
 * Draws the toolbar's buttons from pooled pictures and turns mouse input into commands.
 * Registration fills the pool and the button records; painting, mouse handling and refreshes all
 * end in DrawToolButton, which records the look it draws, and later decisions read that record
 * back. One gToolbar record holds the window, the pool id and the hover, press and capture state,
 * so it serves a single toolbar window at a time. A click goes through press and release to
 * ExecuteToolCommand, which checks again whether the command may run. Registration and layout come
 * before the first paint, because drawing needs image ids and layout entries.
 */
#include "quenby/commands/toolbar.h"

#include <stdio.h>

#include "common/bmif_header.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/command_context.h"
#include "quenby/commands/cursors.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/image_store.h"
#include "quenby/commands/image_store_bitmap.h"
#include "quenby/commands/scoped_gdi.h"
#include "quenby/commands/stretch_draw.h"
#include "quenby/commands/tool_commands.h"
#include "quenby/commands/tool_looks.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"

namespace {

constexpr char kToolPoolName[] = "ToolCommandStack";
constexpr int kSeparatorWidth = 2;
// 18 pixels: the bar starts 3 pixels below the button's top edge, so it also ends 3 pixels above
// the bottom one.
constexpr int kSeparatorHeight = kToolButtonSize - 6;

struct ToolbarState {
    HWND window;
    int poolId;
    int active;
    int hot;  // the button last entered or pressed, -1 for none
    // Set by a press on a button not drawn disabled, and cleared when the pointer leaves that
    // button; a release runs a command only while it is set.
    int tracking;
    // Mirrors this window's own SetCapture, so that the capture is neither taken twice nor
    // released when another window holds it.
    int captured;
};

ToolbarState gToolbar = {nullptr, 0, 1, -1, 0, 0};

bool IsButton(int position) {
    return position >= 0 && position < kToolCount;
}

int SelectedResults() {
    return ListSelectedCount(GetResultList());
}

// Available, and not a second file command while one lets messages
// through: the selection commands and Redraw work during an open's settle.
bool CanRunTool(int position, int selectedCount) {
    return IsToolAvailable(position, selectedCount) && !(DescribeTool(position).actsOnFiles && IsFileCommandRunning());
}

int AvailableLook(int position, int selectedCount) {
    return CanRunTool(position, selectedCount) ? kToolLookNormal : kToolLookDisabled;
}

// The normal picture is also the answer for a look without a case. An id of 0 means that the
// picture could not be made.
int ImageIdOfLook(const ToolButton& button, int look) {
    switch (look) {
        case kToolLookDisabled:
            return button.disabledImageId;
        case kToolLookHot:
            return button.hotImageId;
        case kToolLookPressed:
            return button.pressedImageId;
    }
    return button.normalImageId;
}

BITMAPINFO* HeaderOf(void* block) {
    return static_cast<BITMAPINFO*>(block);
}

// The pixels lie behind the header and the colour table, so their offset depends on the number of
// colours in the block.
const void* PixelsOf(void* block) {
    return static_cast<unsigned char*>(block) + BmifPixelOffset(RasGetColorCntFromBMIF(block));
}

int BlockWidth(void* block) {
    return HeaderOf(block)->bmiHeader.biWidth;
}

int BlockHeight(void* block) {
    return HeaderOf(block)->bmiHeader.biHeight;
}

// The face colour drawn transparent on 16-bit displays, whose colours
// cannot hold the face grey exactly.
void DrawMasked(HDC dc, int x, int y, void* picture, uint32_t face) {
    // Two copies, because the mask and the image are altered in different ways; the picture itself
    // stays with the caller. If either copy fails, nothing is drawn.
    void* mask = CopyAsTwentyFourBit(picture);
    void* image = CopyAsTwentyFourBit(picture);
    if (mask && image) {
        MakeTransparencyMask(mask, face);
        BlackenFaceColour(image, face);
        RECT square = {x, y, x + kToolButtonSize, y + kToolButtonSize};
        FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));
        int w = BlockWidth(mask), h = BlockHeight(mask);
        // The AND keeps the background where the mask is white and clears it where the mask is
        // black. The OR then adds the image, whose blackened face pixels leave the background as
        // it is. The two steps only work in this order.
        StretchDib(dc, x, y, w, h, 0, 0, w, h, PixelsOf(mask), HeaderOf(mask), DIB_RGB_COLORS, SRCAND);
        StretchDib(dc, x, y, w, h, 0, 0, w, h, PixelsOf(image), HeaderOf(image), DIB_RGB_COLORS, SRCPAINT);
    }
    RasFree(image);
    RasFree(mask);
}

// Draws a button in a look and records the look; a button without a
// picture for it records the look and draws nothing.
void DrawToolButton(HDC dc, int position, int look) {
    ToolButton* button = GetToolButton(position);
    if (!button || !dc)
        return;
    // Recorded before the picture is fetched: the mouse handlers and RefreshToolButtons go by the
    // record, so they also work for a button that has no picture.
    RecordToolLook(position, look);
    int boxWidth = 0, boxHeight = 0;
    void* stored = GetPoolImage(gToolbar.poolId, ImageIdOfLook(*button, look), &boxWidth, &boxHeight);
    // A private copy, because the mapping below overwrites pixels. The pooled picture keeps its
    // placeholder greys and can be mapped again after the system colours change.
    void* picture = CopyAsTwentyFourBit(stored);
    if (!picture)
        return;
    uint32_t face = GetSysColor(COLOR_BTNFACE);
    MapPlaceholderGreys(picture, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW), face);
    const ToolLayoutItem& item = GetToolLayout().items[button->layoutIndex];
    if (GetDeviceCaps(dc, BITSPIXEL) == 16) {
        DrawMasked(dc, item.x, item.y, picture, face);
    } else {
        int w = BlockWidth(picture), h = BlockHeight(picture);
        StretchDib(dc, item.x, item.y, w, h, 0, 0, w, h, PixelsOf(picture), HeaderOf(picture), DIB_RGB_COLORS, SRCCOPY);
    }
    RasFree(picture);
}

// Draws one button at once, outside WM_PAINT. A position of -1 or a closed window makes it do
// nothing, so callers may pass gToolbar.hot unchecked.
void DrawToolButtonNow(int position, int look) {
    if (!gToolbar.window || !IsButton(position))
        return;
    ScopedWindowDC dc(gToolbar.window);
    DrawToolButton(dc.get(), position, look);
}

// A raised bar: left column and top row in the highlight colour, right
// column and bottom row in the shadow colour.
void DrawSeparator(HDC dc, int x, int y) {
    // FillRect leaves out the right and bottom edges. For x = 50 and y = 6 the highlight fills
    // column 50 in rows 6 to 22; the shadow fills column 51 in rows 6 to 23 and row 23 in both
    // columns.
    RECT topLeft[2] = {{x, y, x + kSeparatorWidth - 1, y + 1}, {x, y, x + 1, y + kSeparatorHeight - 1}};
    RECT bottomRight[2] = {{x + kSeparatorWidth - 1, y, x + kSeparatorWidth, y + kSeparatorHeight},
                           {x, y + kSeparatorHeight - 1, x + kSeparatorWidth, y + kSeparatorHeight}};
    for (const RECT& r : topLeft)
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    for (const RECT& r : bottomRight)
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

// With the capture the window still receives mouse moves after the pointer has left it, which is
// how OnMouseMove learns that a hot look has to end.
void TakeCapture() {
    if (!gToolbar.captured && gToolbar.window) {
        SetCapture(gToolbar.window);
        gToolbar.captured = 1;
    }
}

void DropCapture() {
    if (gToolbar.captured) {
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED to this window before it
        // returns.
        gToolbar.captured = 0;
        ReleaseCapture();
    }
}

// The button under a client point of the toolbar, or -1.
int HitTestToolbar(HWND window, int x, int y) {
    return window == gToolbar.window ? HitTestToolLayout(x, y) : -1;
}

// The button under the screen pointer, or -1 when the pointer is not over
// the toolbar.
int ButtonUnderCursor(HWND window) {
    POINT point;
    // WindowFromPoint also rules out a spot where another window covers the toolbar.
    if (!GetCursorPos(&point) || WindowFromPoint(point) != window)
        return -1;
    ScreenToClient(window, &point);
    return HitTestToolbar(window, point.x, point.y);
}

// Goes by the look last drawn, not by the current selection. The position must be valid; callers
// test it with IsButton first.
bool LookIsDisabled(int position) {
    return GetToolButton(position)->state == kToolLookDisabled;
}

LRESULT OnPaint(HWND window) {
    RECT update;
    if (!GetUpdateRect(window, &update, FALSE))
        return 1;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return 1;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    int selected = SelectedResults();
    const ToolLayout& layout = GetToolLayout();
    for (int i = 0; i < layout.count; ++i) {
        const ToolLayoutItem& item = layout.items[i];
        DrawToolButton(dc, item.position, AvailableLook(item.position, selected));
        // The bar stands in the middle of the 6-pixel gap: before a button at x = 57 the gap is
        // columns 51 to 56 and the bar covers 53 and 54.
        int sx = item.x - 4, sy = item.y + 3;
        // A bar that would start within 3 pixels of the strip's left edge, such as at -1 before a
        // button at x = 3, is left out, and so is one too near the right edge.
        if (item.separator && sx >= 3 && sx <= client.right - 3)
            DrawSeparator(dc, sx, sy);
    }
    EndPaint(window, &paint);
    return 1;
}

// Works in two modes: during a press it only watches whether the pointer leaves the pressed
// button; otherwise the hot look and the status text follow the pointer.
LRESULT OnMouseMove(HWND window, int x, int y) {
    if (!gToolbar.active)
        return 1;
    POINT screen;
    GetCursorPos(&screen);
    // Under capture, moves also arrive from outside the window, so the point alone does not prove
    // that the pointer is over the toolbar.
    int over = WindowFromPoint(screen) == window ? HitTestToolbar(window, x, y) : -1;
    if (gToolbar.tracking) {
        if (over != gToolbar.hot) {
            // Leaving the button cancels the press for good: coming back does not sink it again,
            // and the release runs nothing.
            gToolbar.tracking = 0;
            DrawToolButtonNow(gToolbar.hot, kToolLookNormal);
        }
    } else {
        if (over != gToolbar.hot) {
            if (IsButton(gToolbar.hot) && !LookIsDisabled(gToolbar.hot))
                DrawToolButtonNow(gToolbar.hot, kToolLookNormal);
            if (IsButton(over) && !LookIsDisabled(over)) {
                DrawToolButtonNow(over, kToolLookHot);
                TakeCapture();
            }
            // Stored for a disabled button too, which gets no hot look but still shows its label
            // below.
            gToolbar.hot = over;
        }
        if (over < 0) {
            ShowCommandStatus("");
            // Off the buttons the capture has to go, or other windows would get no mouse input.
            DropCapture();
        } else {
            // A label holds at most 63 bytes and its terminator; with the leading space that makes
            // 65, so the text is not cut.
            char text[kToolLabelSize + 2];
            snprintf(text, sizeof(text), " %s", GetToolButton(over)->label);
            ShowCommandStatus(text);
        }
    }
    SetCursorById(GetCursorId(1, IDC_ARROW));
    return 1;
}

LRESULT OnLeftButtonDown(HWND window, int x, int y) {
    if (!gToolbar.active)
        return 1;
    ShowCommandStatus("");
    gToolbar.hot = HitTestToolbar(window, x, y);
    if (IsButton(gToolbar.hot)) {
        // Keeps the release coming here even if the pointer is dragged out of the window.
        TakeCapture();
        if (!LookIsDisabled(gToolbar.hot)) {
            gToolbar.tracking = 1;
            DrawToolButtonNow(gToolbar.hot, kToolLookPressed);
        }
    } else {
        DropCapture();
    }
    return 1;
}

LRESULT OnLeftButtonUp(HWND window, int x, int y) {
    if (!gToolbar.active)
        return 1;
    // Given up before the command runs, so that a handler that lets messages through does not
    // leave the mouse bound to the toolbar.
    DropCapture();
    ShowCommandStatus("");
    if (!gToolbar.tracking)
        return 1;
    // Cleared before the command, because messages handled during it can re-enter this window
    // procedure and must not find a press under way.
    gToolbar.tracking = 0;
    // The position is tested again, as the pointer can leave the button without a mouse move being
    // delivered before the release.
    if (HitTestToolbar(window, x, y) == gToolbar.hot)
        ExecuteToolCommand(gToolbar.hot);
    if (!gToolbar.window)
        return 1;  // the command closed the window
    // The command may have changed the selection and the pointer may be
    // elsewhere by now.
    int now = ButtonUnderCursor(window);
    int selected = SelectedResults();
    bool nowHot = false;
    if (IsButton(now)) {
        nowHot = CanRunTool(now, selected);
        DrawToolButtonNow(now, nowHot ? kToolLookHot : kToolLookDisabled);
    }
    if (now != gToolbar.hot && IsButton(gToolbar.hot))
        DrawToolButtonNow(gToolbar.hot, AvailableLook(gToolbar.hot, selected));
    // A hot look needs the capture, so that the pointer's leaving is noticed.
    if (nowHot)
        TakeCapture();
    return 1;
}

LRESULT OnCaptureChanged(HWND window, HWND gaining) {
    // Losing the capture to another window, or to none, clears the flag, so the next TakeCapture
    // really calls SetCapture.
    if (gaining != window)
        gToolbar.captured = 0;
    return 1;
}

// Only -1 would refuse WM_CREATE, so the answer 1 lets the window be made. The pool id and the
// active flag do not belong to the window and are left alone.
LRESULT OnCreate(HWND window) {
    gToolbar.window = window;
    gToolbar.hot = -1;
    gToolbar.tracking = 0;
    gToolbar.captured = 0;
    return 1;
}

LRESULT OnDestroy(HWND window) {
    if (gToolbar.window == window) {
        // The null window turns later draws and refreshes into no-ops, including those that follow
        // a command that closed the toolbar. The pictures stay in the pool.
        gToolbar.window = nullptr;
        gToolbar.hot = -1;
        gToolbar.tracking = 0;
        gToolbar.captured = 0;
    }
    return 1;
}

// The picture of a look derived from the normal one, added to the pool.
int AddDerivedLook(void* derived) {
    int width = 0, height = 0;
    int id = derived ? AddImageFromBlock(gToolbar.poolId, 0, derived, &width, &height) : 0;
    // The derived block belongs to this function and is freed whether or not it was added. A null
    // block yields id 0.
    RasFree(derived);
    return id;
}

void RegisterToolButton(int position, HINSTANCE instance, uint32_t shadow, uint32_t highlight) {
    ToolButton* button = GetToolButton(position);
    // Cleared first, so a bitmap that fails to load leaves no ids from an earlier registration.
    button->normalImageId = button->hotImageId = button->pressedImageId = button->disabledImageId = 0;
    char name[32];
    snprintf(name, sizeof(name), "%sUpBmp", DescribeTool(position).name);
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (bitmap) {
        int width = 0, height = 0;
        button->normalImageId = AddImageFromBitmap(gToolbar.poolId, bitmap, &width, &height);
        DeleteObject(bitmap);
        int boxWidth = 0, boxHeight = 0;
        // The other three looks are computed from the pooled normal picture; without it their ids
        // stay 0.
        if (const void* normal = GetPoolImage(gToolbar.poolId, button->normalImageId, &boxWidth, &boxHeight)) {
            button->hotImageId = AddDerivedLook(DeriveHotLook(normal));
            button->pressedImageId = AddDerivedLook(DerivePressedLook(normal));
            button->disabledImageId = AddDerivedLook(DeriveDisabledLook(normal, shadow, highlight));
        }
    }
    button->width = button->height = kToolButtonSize;
    // Set even without a bitmap, since the command menu and a double click reach the handler
    // through ExecuteToolCommand.
    button->handler = ToolHandlerAt(position);
}

}  // namespace

void RegisterToolButtons() {
    gToolbar.poolId = CreateImagePool(kToolPoolName, kToolButtonSize, kToolButtonSize);
    HINSTANCE instance = static_cast<HINSTANCE>(ImageStoreInstance());
    // The disabled look keeps the system colours of the start.
    uint32_t shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int position = 0; position < kToolCount; ++position)
        RegisterToolButton(position, instance, shadow, highlight);
}

void FreeToolButtons() {
    if (gToolbar.poolId)
        DestroyImagePool(gToolbar.poolId);
    gToolbar.poolId = 0;
    for (int position = 0; position < kToolCount; ++position) {
        ToolButton* button = GetToolButton(position);
        // Ids of a destroyed pool mean nothing, so each goes back to 0, the value for no picture.
        button->normalImageId = button->hotImageId = button->pressedImageId = button->disabledImageId = 0;
    }
}

void SetToolbarActive(int active) {
    gToolbar.active = active ? 1 : 0;
    // Turning on draws nothing: turning off has set hot to -1, so the next mouse move finds its
    // button afresh.
    if (gToolbar.active)
        return;
    // A press or a hot look left over from before the run ends here.
    gToolbar.tracking = 0;
    DropCapture();
    if (IsButton(gToolbar.hot))
        DrawToolButtonNow(gToolbar.hot, AvailableLook(gToolbar.hot, SelectedResults()));
    gToolbar.hot = -1;
}

int ExecuteToolCommand(int position) {
    ToolButton* button = GetToolButton(position);
    int result = 0;
    // The selection is counted anew, because the look on the screen may be out of date.
    if (button && button->handler && CanRunTool(position, SelectedResults()))
        result = button->handler();
    RefreshToolButtons();
    return result;
}

void RefreshToolButtons() {
    if (!gToolbar.window)
        return;
    int selected = SelectedResults();
    ScopedWindowDC dc(gToolbar.window);
    for (int position = 0; position < kToolCount; ++position) {
        int look = AvailableLook(position, selected);
        const ToolButton* button = GetToolButton(position);
        // Both recorded looks must match for a button to be skipped. One that went from hot to
        // normal has state 1 and previous state 2, so it is drawn once more; then both are 1 and
        // later refreshes pass it by.
        if (static_cast<int>(button->state) != look || static_cast<int>(button->previousState) != look)
            DrawToolButton(dc.get(), position, look);
    }
}

LRESULT CALLBACK ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(window);
        case WM_DESTROY:
            return OnDestroy(window);
        case WM_PAINT:
            return OnPaint(window);
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole strip
        case WM_MOUSEMOVE:
            // The coordinates are signed: under capture a pointer left of the window gives a
            // negative x, and LOWORD alone would turn -5 into 65531.
            return OnMouseMove(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        case WM_LBUTTONDOWN:
            return OnLeftButtonDown(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        case WM_LBUTTONUP:
            return OnLeftButtonUp(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        case WM_CAPTURECHANGED:
            return OnCaptureChanged(window, reinterpret_cast<HWND>(lParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
