#include "quenby/shell/tab_switch.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "quenby/commands/file_commands.h"
#include "quenby/lists/path_compare.h"
#include "quenby/shell/dialog_templates.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/hosted_window.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_layout.h"
#include "quenby/shell/panel_texts.h"
#include "quenby/shell/search_run.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/ui_services.h"
#include "quenby/shell/ui_text.h"
#include "quenby/shell/view_links.h"

namespace {

constexpr int kResultOrderCount = 8;
constexpr int kGroupOrderCount = 7;

struct TabSwitchState {
    HWND panel;
    HWND groupList;
};

TabSwitchState gTabs = {nullptr, nullptr};

LayoutRect ScreenRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return LayoutRect{rect.left, rect.top, rect.right, rect.bottom};
}

void SetMainTitle(const char* first, const char* second) {
    char title[2100];
    snprintf(title, sizeof(title), "%s - %s", first, second);
    SetWindowTextUtf8(GetParent(gTabs.panel), title);
}

INT_PTR CALLBACK SourcePageProc(HWND page, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetCurrentTabPage(kSourceTab, page);
            SetMainTitle("Quenby", GetSearchTab(kSourceTab)->path);
            PlaceCurrentPage(gTabs.panel);
            return TRUE;
        case WM_DESTROY:
            if (CurrentTabPage() == page) {
                SetCurrentTabPage(CurrentTabIndex(), nullptr);
            }
            return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK SearchAllPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetCurrentTabPage(kSearchAllTab, page);
            SetMainTitle(Pick(kImageSearchText), Pick(kSearchAllTabText));
            ShowGroupCount(0);
            FillSortBoxes(page, 0);
            gTabs.groupList = CreateHostedWindow(page, kPagePlaceholder,
                                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL,
                                                 COLOR_WINDOW, "QuenbySrcView2Class", GroupListWindowProc);
            PlaceCurrentPage(gTabs.panel);
            return TRUE;
        case WM_SIZE:
            FollowPanelSizeOnPage(gTabs.panel);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == kSortOrderBox || LOWORD(wParam) == kSortDirectionBox) {
                OnSortBoxChange(page, LOWORD(wParam), 0);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            if (CurrentTabPage() == page) {
                SetCurrentTabPage(CurrentTabIndex(), nullptr);
                gTabs.groupList = nullptr;
            }
            return FALSE;
    }
    return FALSE;
}

void InsertTab(HWND tabControl, int index, const UiText& text) {
    wchar_t wide[64];
    MultiByteToWideChar(CP_UTF8, 0, Pick(text), -1, wide, 64);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = wide;
    SendMessageW(tabControl, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void AddEntries(HWND box, const UiText* texts, int count, int selected) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; i++) {
        wchar_t wide[64];
        MultiByteToWideChar(CP_UTF8, 0, Pick(texts[i]), -1, wide, 64);
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void AddStoredResults(const HitGroup& group) {
    for (int i = 0; i < group.entryCount; i++) {
        ResultListAddItem(group.entries[i].path, group.entries[i].score);
    }
}

// The page's refill after a switch; the search-all tab drops the groups
// whose reference picture the group list no longer takes.
void RefillListsForTab(int tab) {
    SearchTab* record = GetSearchTab(tab);
    if (tab == kSourceTab) {
        if (record->groupCount > 0) {
            AddStoredResults(record->groups[0]);
        }
        return;
    }
    ShowGroupCount(0);
    int index = 0;
    while (index < record->groupCount) {
        if (GroupListAddReference(record->groups[index].key)) {
            index++;
        } else {
            RemoveHitGroup(tab, index);
        }
    }
    FillResultsFromGroups();
}

}  // namespace

void InitTabPages(HWND panel) {
    gTabs.panel = panel;
    SetCurrentTabPage(-1, nullptr);
    HWND tabControl = GetDlgItem(panel, kTabControl);
    InsertTab(tabControl, kSourceTab, kSourceTabText);
    GetSearchTab(kSourceTab)->pageTemplate = FindDialogTemplate("LIKENESS1");
    InsertTab(tabControl, kSearchAllTab, kSearchAllTabText);
    GetSearchTab(kSearchAllTab)->pageTemplate = FindDialogTemplate("LIKENESS2");
    SwitchTab(panel);
}

void SwitchTab(HWND panel) {
    if (IsSearchRunning() || IsFileCommandRunning()) {
        return;
    }
    int selected = static_cast<int>(SendDlgItemMessageA(panel, kTabControl, TCM_GETCURSEL, 0, 0));
    if (selected != kSourceTab && selected != kSearchAllTab) {
        return;
    }
    if (HWND oldPage = CurrentTabPage()) {
        if (CurrentTabIndex() == kSearchAllTab) {
            GroupListCancelThumbnails();
        }
        DestroyWindow(oldPage);
    }
    SetCurrentTabPage(selected, nullptr);
    const DLGTEMPLATE* pageTemplate = static_cast<const DLGTEMPLATE*>(GetSearchTab(selected)->pageTemplate);
    if (pageTemplate) {
        CreateDialogIndirectParamW(GetModuleHandleA(nullptr), pageTemplate, panel,
                                   selected == kSourceTab ? SourcePageProc : SearchAllPageProc, 0);
    }
    RefreshToolButtons();
    EnableSearchControls(1);
    if (ResultListWindow()) {
        ResultListCancelThumbnails();
        ResultListClear();
        ShowResultCount(panel, 0);
        RefreshToolButtons();
        RefillListsForTab(selected);
    }
    const char* selectedKey = GetSearchTab(kSearchAllTab)->path;
    if (selected == kSearchAllTab && selectedKey[0]) {
        GroupListSelectByPath(selectedKey);
    }
}

void PlaceCurrentPage(HWND panel) {
    HWND page = CurrentTabPage();
    if (!page) {
        return;
    }
    HWND tabControl = GetDlgItem(panel, kTabControl);
    RECT item = {};
    int current = static_cast<int>(SendMessageA(tabControl, TCM_GETCURSEL, 0, 0));
    SendMessageA(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(current < 0 ? 0 : current),
                 reinterpret_cast<LPARAM>(&item));
    RECT pageRect;
    GetWindowRect(page, &pageRect);
    LayoutRect placed = PlacePageInTab(ScreenRect(tabControl), item.bottom, pageRect.right - pageRect.left);
    POINT topLeft = {placed.left, placed.top};
    ScreenToClient(panel, &topLeft);
    SetWindowPos(page, HWND_TOP, topLeft.x, topLeft.y, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_SHOWWINDOW);
}

void FillSortBoxes(HWND panel, int forResultList) {
    int sortType = forResultList ? ResultListSortType() : GroupListSortType();
    int sortUp = forResultList ? ResultListSortUp() : GroupListSortUp();
    AddEntries(GetDlgItem(panel, kSortOrderBox), kSortOrderTexts, forResultList ? kResultOrderCount : kGroupOrderCount,
               sortType);
    AddEntries(GetDlgItem(panel, kSortDirectionBox), kSortDirectionTexts, 2, sortUp ? 0 : 1);
}

void OnSortBoxChange(HWND panel, int id, int forResultList) {
    int sortType = forResultList ? ResultListSortType() : GroupListSortType();
    int sortUp = forResultList ? ResultListSortUp() : GroupListSortUp();
    int selection = static_cast<int>(SendDlgItemMessageA(panel, id, CB_GETCURSEL, 0, 0));
    if (id == kSortOrderBox) {
        if (selection < 0) {
            SendDlgItemMessageA(panel, id, CB_SETCURSEL, static_cast<WPARAM>(sortType), 0);
            return;
        }
        if (selection == sortType) {
            return;
        }
        sortType = selection;
    } else {
        int up = selection == 0 ? 1 : 0;
        if (up == sortUp) {
            return;
        }
        sortUp = up;
    }
    if (forResultList) {
        ResultListSetSort(sortType, sortUp);
    } else {
        GroupListSetSort(sortType, sortUp);
    }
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
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    MoveWindow(placeholder, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    FitHostedWindow(gTabs.groupList, placeholder);
}

void FillResultsFromGroups() {
    SearchTab* record = GetSearchTab(kSearchAllTab);
    if (record->groupCount == 0) {
        return;
    }
    const HitGroup* chosen = nullptr;
    if (record->path[0]) {
        for (int i = 0; i < record->groupCount; i++) {
            if (ComparePathsFolded(record->groups[i].key, record->path) == 0) {
                chosen = &record->groups[i];
            }
        }
    }
    if (chosen) {
        AddStoredResults(*chosen);
        return;
    }
    for (int i = 0; i < record->groupCount; i++) {
        AddStoredResults(record->groups[i]);
    }
}

void SelectGroup(const char* path) {
    SearchTab* record = GetSearchTab(kSearchAllTab);
    if (!path) {
        path = "";
    }
    if (strlen(path) == strlen(record->path) && (!path[0] || ComparePathsFolded(path, record->path) == 0)) {
        return;
    }
    snprintf(record->path, sizeof(record->path), "%s", path);
    ResultListCancelThumbnails();
    ResultListClear();
    ShowResultCount(gTabs.panel, 0);
    RefreshToolButtons();
    FillResultsFromGroups();
}
