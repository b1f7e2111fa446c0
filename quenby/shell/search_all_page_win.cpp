/*
 * Handles the messages of the search-all page and keeps its group list fitted to the search panel.
 * WM_INITDIALOG registers the page as the current one and creates the list over a placeholder
 * control; a later WM_SIZE moves the placeholder first and then fits the list to it. WM_DESTROY
 * drops both handles again.
 */
#include "quenby/shell/search_all_page.h"

#include "quenby/lists/list_view.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/hosted_window.h"
#include "quenby/shell/main_title.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_texts.h"
#include "quenby/shell/sort_boxes.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/tab_switch.h"
#include "quenby/shell/ui_services.h"

namespace {

HWND gGroupList = nullptr;

INT_PTR OnInitDialog(HWND page) {
    SetCurrentTabPage(kSearchAllTab, page);
    ShowMainTitle(Pick(kImageSearchText), Pick(kSearchAllTabText));
    ShowGroupCount(0);
    FillSortBoxes(page, 0);
    // Created before the page is placed, so that a WM_SIZE that follows finds a list to fit.
    gGroupList =
        CreateHostedWindow(page, kPagePlaceholder, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL,
                           COLOR_WINDOW, kGroupListClassName, GroupListWndProc);
    PlaceCurrentPage(GetParent(page));
    return TRUE;
}

INT_PTR OnCommand(HWND page, int id) {
    if (id == kSortOrderBox || id == kSortDirectionBox) {
        OnSortBoxChange(page, id, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR OnDestroy(HWND page) {
    // A page that is no longer the current one leaves the handles of its successor alone.
    if (CurrentTabPage() == page) {
        SetCurrentTabPage(CurrentTabIndex(), nullptr);
        gGroupList = nullptr;
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK SearchAllPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(page);
        case WM_SIZE:
            FollowPanelSizeOnPage(GetParent(page));
            return TRUE;
        case WM_COMMAND:
            return OnCommand(page, LOWORD(wParam));
        case WM_DESTROY:
            return OnDestroy(page);
    }
    return FALSE;
}

void FollowPanelSizeOnPage(HWND panel) {
    HWND page = CurrentTabPage();
    if (CurrentTabIndex() != kSearchAllTab || !page) {
        return;
    }
    HWND placeholder = GetDlgItem(page, kPagePlaceholder);
    RECT panelRect, status, rect;
    GetWindowRect(panel, &panelRect);
    GetWindowRect(GetDlgItem(panel, kStatusLine), &status);
    int statusHeight = status.bottom - status.top;
    GetWindowRect(placeholder, &rect);
    rect.bottom = panelRect.bottom - (statusHeight + 15);
    // MoveWindow takes a child's position in its parent's client coordinates, so the screen
    // rectangle is converted as two points.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    MoveWindow(placeholder, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    FitHostedWindow(gGroupList, placeholder);
}
