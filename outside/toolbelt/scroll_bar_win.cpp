/*
 * Translates between two ways of stating a scroll range and applies scroll requests to a bar.
 * SetScrollParam stores the caller's last position as a Windows range widened by the page, and
 * ScrollMessageProc reads that range back, moves the position inside it and writes it. The bar
 * itself holds all the state between calls; nothing is kept here.
 */
#include "outside/toolbelt/toolbelt.h"

// The bar keeps Windows' range convention (the last position is
// max - page + 1); the callers speak of the last position itself.
static int LastPosition(const SCROLLINFO& info) {
    int page = info.nPage > 0 ? static_cast<int>(info.nPage) : 1;
    int last = info.nMax - page + 1;
    return last < info.nMin ? info.nMin : last;
}

int QUENBY_CALL SetScrollParam(HWND window, int bar, int position, int minimum, int maximum, int page, int redraw) {
    if (!window || !IsWindow(window)) {
        return 0;
    }
    if (maximum < minimum) {
        maximum = minimum;
    }
    if (page < 0) {
        page = 0;
    }
    if (position < minimum) {
        position = minimum;
    }
    if (position > maximum) {
        position = maximum;
    }
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = minimum;
    // With maximum 10 and page 4 this stores 13, and LastPosition later gets 13 - 4 + 1 = 10 back.
    // A page of 0 counts as 1, so nMax is then maximum itself.
    info.nMax = maximum + (page > 0 ? page : 1) - 1;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    SetScrollInfo(window, bar, &info, redraw ? TRUE : FALSE);
    return 1;
}

int QUENBY_CALL
ScrollMessageProc(HWND window, int bar, int code, VexScrollProc callback, void* data, int lineStep, int reserved) {
    (void)reserved;
    if (!window) {
        return 0;
    }
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, bar, &info)) {
        return 0;
    }
    if (lineStep < 1) {
        lineStep = 1;
    }
    int page = info.nPage > 0 ? static_cast<int>(info.nPage) : 1;
    int last = LastPosition(info);
    int position = info.nPos;
    switch (LOWORD(code)) {
        case SB_LINEUP:
            position -= lineStep;
            break;
        case SB_LINEDOWN:
            position += lineStep;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The bar gives the track position in 32 bits, where the message's high word would cut
            // it to 16.
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = info.nMin;
            break;
        case SB_BOTTOM:
            position = last;
            break;
        default:
            return 0;
    }
    if (position > last) {
        position = last;
    }
    if (position < info.nMin) {
        position = info.nMin;
    }
    // A request that ends where it began, such as a line up at the minimum, leaves the bar and the
    // callback alone.
    if (position == info.nPos) {
        return 0;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(window, bar, &info, TRUE);
    if (callback) {
        callback(1, window, bar, position, data);
    }
    return 1;
}
