/*
 * Moves an open dialog to the rectangle stored in a request and later reads its rectangle back
 * into the same fields. PlaceDialog finds the work area nearest the stored corner, has
 * PlaceRectInArea clamp the rectangle to it, and applies the maximised state last.
 * RememberGeometry stores the restored rectangle together with that state.
 */
#include "outside/chooser/dialog_geometry.h"

#include "outside/chooser/placement.h"

namespace {

// Below this a stored size is taken as no size at all.
constexpr int kLeastWidth = 200;
constexpr int kLeastHeight = 150;

RECT WorkAreaNear(const RECT& rect) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return monitor.rcWork;
    }
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return screen;
}

}  // namespace

void PlaceDialog(HWND dialog, const ChooserRequest& request) {
    // One pixel at the stored corner picks the monitor, so a stored width or height of zero plays
    // no part.
    RECT wanted = {request.srcX, request.srcY, request.srcX + 1, request.srcY + 1};
    RECT work = WorkAreaNear(wanted);
    ChooserRect placed = PlaceRectInArea(request.srcX, request.srcY, request.srcW, request.srcH, kLeastWidth,
                                         kLeastHeight, ChooserRect{work.left, work.top, work.right, work.bottom});
    // Restored first, so that the size set next becomes the normal rectangle.
    if (IsZoomed(dialog)) {
        ShowWindow(dialog, SW_RESTORE);
    }
    SetWindowPos(dialog, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowLongW(dialog, GWL_STYLE, GetWindowLongW(dialog, GWL_STYLE) | WS_MAXIMIZEBOX);
    // Maximising comes after the normal rectangle is set, so un-maximising returns to it.
    if (request.srcMaximum) {
        ShowWindow(dialog, SW_MAXIMIZE);
    }
}

void RememberGeometry(HWND dialog, ChooserRequest* request) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    RECT rect;
    int maximised = IsZoomed(dialog) ? 1 : 0;
    if (maximised && GetWindowPlacement(dialog, &placement)) {
        // The restored rectangle is given relative to the work area.
        RECT work = WorkAreaNear(placement.rcNormalPosition);
        rect = placement.rcNormalPosition;
        OffsetRect(&rect, work.left, work.top);
    } else if (!GetWindowRect(dialog, &rect)) {
        // With no rectangle to be had, the request keeps its earlier values.
        return;
    }
    request->srcMaximum = maximised;
    request->srcX = rect.left;
    request->srcY = rect.top;
    request->srcW = rect.right - rect.left;
    request->srcH = rect.bottom - rect.top;
}
