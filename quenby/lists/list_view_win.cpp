/*
 * Runs both list windows with one message procedure, each class's window procedure passing in its
 * own static list. Creation stores the window in the list, lays out the geometry and connects the
 * view to the relay and to Tolvo; destruction undoes this and clears the window again. Scrolling
 * goes through a callback that turns the bar's row into a pixel offset. The list also remembers
 * the values last given to the scroll bar, and code that changes the bar must keep them in step or
 * reset barSet.
 */
#include "quenby/lists/list_view.h"

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "outside/toolbelt/toolbelt.h"
#include "quenby/commands/cursors.h"
#include "quenby/lists/list_input.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_paint.h"
#include "quenby/lists/list_services.h"
#include "quenby/lists/thumbnail_requests.h"
#include "quenby/lists/tolvo_link.h"
#include "quenby/lists/tolvo_replies.h"

namespace {

ResultList gResultList;
ResultList gGroupList;
bool gResultListReady;
bool gGroupListReady;

void MeasureView(ResultList* list, HWND view) {
    // The outer window rectangle includes the scroll bar, so the measured size does not depend on
    // whether the bar is showing.
    RECT outer;
    GetWindowRect(view, &outer);
    RelayoutListGeometry(&list->geometry, outer.right - outer.left, outer.bottom - outer.top, list->count);
}

// Sets the wait cursor through the cursor registry and at once puts the
// previous one back, which loads the hourglass before the first long
// operation needs it.
void FlashWaitCursor() {
    SetCursorById(GetCursorId(1, IDC_WAIT));
    RestoreCursor();
}

LRESULT OnCreate(ResultList* list, HWND view) {
    list->window = view;
    const ListViewServices& services = GetListViewServices();
    if (list->kind == kResultListKind && services.setStatusText)
        services.setStatusText("");
    // Initialised before measuring, because the layout works on this geometry.
    InitListGeometry(&list->geometry);
    MeasureView(list, view);
    // Called for its effect of having the font made; the answer is not needed here.
    ListFont();
    // Tolvo's replies arrive through the relay.
    VexVMPrologue(view);
    SetScrollParam(view, SB_VERT, 0, 0, 0, 0, 1);
    // Records the empty bar just set, so the first SetListScrollBar call acts only when its values
    // differ from zero.
    list->barSet = 1;
    list->barPosition = list->barLast = list->barPage = 0;
    list->interaction.doubleClick = 0;
    list->interaction.captured = 0;
    AcceptListDrops(view);
    list->tolvoWindow = LinkViewToTolvo(view);
    BitMillSetBackgroundColor(GetSysColor(COLOR_WINDOW));
    FlashWaitCursor();
    // Only -1 from this message would stop the window's creation.
    return 1;
}

LRESULT OnDestroy(ResultList* list, HWND view) {
    UnacceptListDrops(view);
    DetachTolvo(view, static_cast<HWND>(list->tolvoWindow));
    list->tolvoWindow = nullptr;
    VexVMEpilogue(view);
    ClearList(list, view);
    const ListViewServices& services = GetListViewServices();
    if (list->kind == kResultListKind && services.deleteListFonts)
        services.deleteListFonts();
    // Cleared after the steps above have finished with the view. From here on ListWindow answers
    // null, and the scroll bar and frame functions return early.
    list->window = nullptr;
    // A later window starts with a new bar, so the remembered values no longer count.
    list->barSet = 0;
    return 1;
}

LRESULT OnSize(ResultList* list, HWND view) {
    MeasureView(list, view);
    list->barSet = 0;  // a size change always sets the bar anew
    SetListScrollBar(list);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

// Called back by ScrollMessageProc with the list in data; when the position has not changed,
// nothing is requested or repainted.
int QUENBY_CALL OnScrollPosition(int changed, HWND view, int, int position, void* data) {
    ResultList* list = static_cast<ResultList*>(data);
    if (!changed)
        return 1;
    // Rows become pixels: position 3 at rowHeight 120 gives scrollY 360. The offset is set before
    // the thumbnails are requested, because it decides which cells are visible.
    list->geometry.scrollY = position * list->geometry.rowHeight;
    list->barPosition = position;  // the bar has moved itself
    RequestVisibleThumbnailsFirst(list, view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

LRESULT OnVScroll(ResultList* list, HWND view, WPARAM wParam) {
    ScrollMessageProc(view, SB_VERT, static_cast<int>(wParam), OnScrollPosition, list, 1, 0);
    return 1;
}

// One notch scrolls one row.
LRESULT OnMouseWheel(ResultList* list, HWND view, WPARAM wParam) {
    // The high word is signed: 0xFF88 is -120 and scrolls down, while 120 scrolls up. Zero has no
    // direction and is dropped.
    short delta = static_cast<short>(HIWORD(wParam));
    if (delta == 0)
        return 1;
    int code = (delta <= 0 ? SB_LINEDOWN : SB_LINEUP) | 0x10000;
    ScrollMessageProc(view, SB_VERT, code, OnScrollPosition, list, 1, 0);
    return 1;
}

// Pointer messages carry signed client coordinates: a captured pointer may
// lie above or left of the view.
int ClientX(LPARAM lParam) {
    // The cast restores the sign: a low word of 0xFFFB is -5, not 65531.
    return static_cast<short>(LOWORD(lParam));
}

int ClientY(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}

}  // namespace

ResultList* GetResultList() {
    // Initialised by whichever caller comes first, so the list can be used before its window
    // exists.
    if (!gResultListReady) {
        InitResultList(&gResultList, kResultListKind);
        gResultListReady = true;
    }
    return &gResultList;
}

ResultList* GetGroupList() {
    if (!gGroupListReady) {
        InitResultList(&gGroupList, kGroupListKind);
        gGroupListReady = true;
    }
    return &gGroupList;
}

HWND ListWindow(const ResultList* list) {
    return static_cast<HWND>(list->window);
}

void SetListScrollBar(ResultList* list) {
    HWND view = ListWindow(list);
    if (!view)
        return;
    const ListGeometry& g = list->geometry;
    int position = g.scrollY / g.rowHeight, last = LastScrollRow(g, list->count), page = g.perPage / g.columns;
    // Setting the bar draws it, so equal values return here. barSet has to be checked first, since
    // the other three mean nothing while it is 0.
    if (list->barSet && list->barPosition == position && list->barLast == last && list->barPage == page)
        return;
    // The last argument 1 draws the bar at once, unlike the add path, which passes 0 and leaves
    // the drawing to the next paint.
    SetScrollParam(view, SB_VERT, position, 0, last, page, 1);
    list->barSet = 1;
    list->barPosition = position;
    list->barLast = last;
    list->barPage = page;
}

LRESULT ListViewProc(ResultList* list, HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(list, view);
        case WM_DESTROY:
            return OnDestroy(list, view);
        case WM_SIZE:
            return OnSize(list, view);
        case WM_PAINT:
            return PaintListView(list, view);
        case WM_ERASEBKGND:
            // For this message wParam carries the DC to erase with.
            return EraseListBackground(list, view, reinterpret_cast<HDC>(wParam));
        case WM_VSCROLL:
            return OnVScroll(list, view, wParam);
        case WM_MOUSEWHEEL:
            return OnMouseWheel(list, view, wParam);
        case kTolvoReply:
            return OnTolvoReply(list, view, wParam, lParam);
        case WM_KEYDOWN:
            // A key the list does not use leaves the switch and reaches the default procedure,
            // like the messages not listed here.
            if (OnListKeyDown(list, view, wParam))
                return 1;
            break;
        case WM_MOUSEMOVE:
            return OnListMouseMove(list, view, wParam, ClientX(lParam), ClientY(lParam));
        case WM_LBUTTONDOWN:
            return OnListLeftButtonDown(list, view, wParam, ClientX(lParam), ClientY(lParam));
        case WM_LBUTTONUP:
            return OnListLeftButtonUp(list, view, wParam, ClientX(lParam), ClientY(lParam));
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            // The right and middle buttons share one handler, which tells them apart by the flag
            // that is true for the right one.
            return OnListOtherButtonUp(list, view, message == WM_RBUTTONUP, wParam, ClientX(lParam), ClientY(lParam));
    }
    return DefWindowProcA(view, message, wParam, lParam);
}

LRESULT CALLBACK ResultListWndProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListViewProc(GetResultList(), view, message, wParam, lParam);
}

LRESULT CALLBACK GroupListWndProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListViewProc(GetGroupList(), view, message, wParam, lParam);
}
