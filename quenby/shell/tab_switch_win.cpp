/*
 * Swaps the search panel's two tab pages and refills the lists from the hit store, which keeps the
 * hits while pages come and go. InitTabPages inserts the tabs and looks up their templates, then
 * hands over to SwitchTab, which destroys the old page, makes the new one and refills the lists.
 * PlaceCurrentPage works on whichever page is recorded as current and does nothing when there is
 * none.
 */
#include "quenby/shell/tab_switch.h"

#include <commctrl.h>

#include "folderkit/folderkit.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"
#include "quenby/shell/dialog_templates.h"
#include "quenby/shell/group_selection.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_layout.h"
#include "quenby/shell/panel_texts.h"
#include "quenby/shell/search_all_page.h"
#include "quenby/shell/search_run.h"
#include "quenby/shell/source_page.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/ui_services.h"
#include "quenby/shell/window_rect.h"

namespace {

void InsertTab(HWND tabControl, int index, const UiText& text) {
    wchar_t wide[64];
    // The length -1 converts the terminator as well, which pszText needs.
    MultiByteToWideChar(CP_UTF8, 0, Pick(text), -1, wide, 64);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = wide;
    SendMessageW(tabControl, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// A group's reference picture that the group list did not take is dropped
// with its group only when the file is gone: a thumbnail cache that could
// not be opened also makes the list answer no, yet lists the picture.
int ReferenceIsGone(const char* path) {
    VexFileStatus status;
    return !VexGetFileStatus(path, &status);
}

// The page's refill after a switch.
void RefillListsForTab(int tab) {
    SearchTab* record = GetSearchTab(tab);
    if (tab == kSourceTab) {
        if (record->groupCount > 0) {
            ResultList* results = GetResultList();
            // The source tab's hits are read from its first group, in stored order.
            const HitGroup& group = record->groups[0];
            for (int i = 0; i < group.entryCount; i++) {
                AddListItem(results, ListWindow(results), group.entries[i].path, group.entries[i].score);
            }
        }
        return;
    }
    ShowGroupCount(0);
    ResultList* groups = GetGroupList();
    int index = 0;
    while (index < record->groupCount) {
        const char* key = record->groups[index].key;
        // A group stays when its picture was listed or its file still exists; the file is looked
        // up only after the list has answered no.
        if (AddListItem(groups, ListWindow(groups), key, 0.0) || !ReferenceIsGone(key)) {
            index++;
        } else {
            // The last group has moved into this slot: it is looked at next.
            RemoveHitGroup(tab, index);
        }
    }
    // Comes after the loop, so that groups just dropped no longer count.
    FillResultsFromGroups();
}

}  // namespace

void InitTabPages(HWND panel) {
    // With no page recorded, the SwitchTab call below finds nothing to destroy.
    SetCurrentTabPage(-1, nullptr);
    HWND tabControl = GetDlgItem(panel, kTabControl);
    InsertTab(tabControl, kSourceTab, kSourceTabText);
    GetSearchTab(kSourceTab)->pageTemplate = FindDialogTemplate("LIKENESS1");
    InsertTab(tabControl, kSearchAllTab, kSearchAllTabText);
    GetSearchTab(kSearchAllTab)->pageTemplate = FindDialogTemplate("LIKENESS2");
    // Needs both templates in place: SwitchTab takes the selection from the tab control and makes
    // the page from the stored template.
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
        // The group list's pending thumbnails are cancelled while the old page still exists,
        // before DestroyWindow.
        if (CurrentTabIndex() == kSearchAllTab) {
            CancelListThumbnails(GetGroupList());
        }
        DestroyWindow(oldPage);
    }
    // Recorded before the page is made, so that code running during its creation sees the new tab;
    // the null drops the handle of the destroyed page.
    SetCurrentTabPage(selected, nullptr);
    const DLGTEMPLATE* pageTemplate = static_cast<const DLGTEMPLATE*>(GetSearchTab(selected)->pageTemplate);
    if (pageTemplate) {
        CreateDialogIndirectParamW(GetModuleHandleA(nullptr), pageTemplate, panel,
                                   selected == kSourceTab ? SourcePageProc : SearchAllPageProc, 0);
    }
    RefreshToolButtons();
    EnableSearchControls(1);
    ResultList* results = GetResultList();
    // Without a results window there is nothing to clear or refill, and the stored hits stay
    // untouched.
    if (HWND resultView = ListWindow(results)) {
        CancelListThumbnails(results);
        ClearList(results, resultView);
        ShowResultCount(panel, 0);
        RefreshToolButtons();
        RefillListsForTab(selected);
    }
    const char* selectedKey = GetSearchTab(kSearchAllTab)->path;
    // Checked after the refill, because RemoveHitGroup empties this key when the selected group is
    // the one dropped.
    if (selected == kSearchAllTab && selectedKey[0]) {
        SelectListItemByPath(GetGroupList(), selectedKey);
    }
}

void PlaceCurrentPage(HWND panel) {
    HWND page = CurrentTabPage();
    if (!page) {
        return;
    }
    HWND tabControl = GetDlgItem(panel, kTabControl);
    RECT item = {};
    // No selection gives -1; the first tab's rectangle then serves, as only the bottom edge of the
    // label is used.
    int current = static_cast<int>(SendMessageA(tabControl, TCM_GETCURSEL, 0, 0));
    SendMessageA(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(current < 0 ? 0 : current),
                 reinterpret_cast<LPARAM>(&item));
    RECT pageRect;
    GetWindowRect(page, &pageRect);
    LayoutRect placed = PlacePageInTab(ScreenRect(tabControl), item.bottom, pageRect.right - pageRect.left);
    POINT topLeft = {placed.left, placed.top};
    // The layout is worked out in screen coordinates, while SetWindowPos places a child relative
    // to its parent's client area.
    ScreenToClient(panel, &topLeft);
    SetWindowPos(page, HWND_TOP, topLeft.x, topLeft.y, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_SHOWWINDOW);
}
