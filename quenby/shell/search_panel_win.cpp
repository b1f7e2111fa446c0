#include "quenby/shell/search_panel.h"

#include <commctrl.h>

#include "quenby/commands/file_commands.h"
#include "quenby/commands/popup_menus.h"
#include "quenby/commands/screen.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/list_services.h"
#include "quenby/lists/list_view.h"
#include "quenby/lists/tolvo_link.h"
#include "quenby/shell/date_text.h"
#include "quenby/shell/dialog_templates.h"
#include "quenby/shell/group_selection.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/hosted_window.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_layout.h"
#include "quenby/shell/search_run.h"
#include "quenby/shell/size_text.h"
#include "quenby/shell/sort_boxes.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/tab_switch.h"
#include "quenby/shell/ui_services.h"
#include "quenby/shell/window_rect.h"

namespace {

struct SearchPanelState {
    HWND panel;
    HWND mainWindow;
    HWND toolbar;
    HWND resultList;
    int minimumWidth;
    int minimumHeight;
};

SearchPanelState gPanel = {};

void ReportListCount(ListKind kind, int count) {
    if (kind == kResultListKind) {
        ShowResultCount(gPanel.panel, count);
    } else {
        ShowGroupCount(count);
    }
}

// Files may have gone from the result list: the search-all groups follow.
void OnListRefreshed(ListKind kind) {
    if (kind == kResultListKind && CurrentTabIndex() == kSearchAllTab && !IsSearchRunning()) {
        DropEmptiedGroups();
    }
}

void FormatSizeInLanguage(char* text, int size, uint32_t bytes) {
    FormatSizeText(text, size, bytes, IsJapaneseInterface());
}

// Enter in a list view: the panel's default command, posted like Enter in
// the fields, so a run does not start inside the list's key handling.
void RunDefaultCommand() {
    PostMessageW(gPanel.panel, WM_COMMAND, MAKEWPARAM(kStartStopButton, BN_CLICKED), 0);
}

// The list views report their counts and hover texts to this panel and
// reach the toolbar, the menus and the file commands through it.
void ConnectListViews() {
    ListViewServices services = {};
    services.reportCount = ReportListCount;
    services.listRefreshed = OnListRefreshed;
    services.setStatusText = ShowStatusText;
    services.refreshToolButtons = RefreshToolButtons;
    services.makeListFont = MakeListFont;
    services.deleteListFonts = DeleteListFonts;
    services.executeToolCommand = ExecuteToolCommand;
    services.showCommandMenu = ShowCommandMenu;
    services.showGroupMenu = ShowGroupMenu;
    services.openWithShell = OpenWithShell;
    services.selectGroup = SelectGroup;
    services.runDefaultCommand = RunDefaultCommand;
    services.formatSizeText = FormatSizeInLanguage;
    services.formatDateText = FormatDateText;
    SetListViewServices(services);
    SetCommandStatusLine(ShowStatusText);
    // Each list view starts its own Tolvo from the program folder.
    SetTolvoProgram(ProgramFolder(), LaunchArgument());
}

// Enter in the rate and next-count fields, and on the Start/Stop button
// (the panel's first focus), starts or stops a run; the rest goes on to the
// control's own procedure, kept in a window property.
constexpr char kOwnProcedureProperty[] = "QuenbyOwnProcedure";

LRESULT CALLBACK EnterStartsProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC own = reinterpret_cast<WNDPROC>(GetPropA(control, kOwnProcedureProperty));
    if ((message == WM_CHAR || message == WM_KEYDOWN) && wParam == VK_RETURN) {
        if (message == WM_CHAR) {
            // Posted, so the run does not start inside the control's own
            // message handling.
            PostMessageW(gPanel.panel, WM_COMMAND, MAKEWPARAM(kStartStopButton, BN_CLICKED), 0);
        }
        return 0;
    }
    if (message == WM_GETDLGCODE && lParam && reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN) {
        return DLGC_WANTALLKEYS;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropA(control, kOwnProcedureProperty);
    }
    return CallWindowProcW(own, control, message, wParam, lParam);
}

void SubclassForEnter(HWND panel) {
    const int ids[] = {kRateField, kNextCountField, kStartStopButton};
    for (int id : ids) {
        HWND control = GetDlgItem(panel, id);
        LONG_PTR own = GetWindowLongPtrW(control, GWLP_WNDPROC);
        SetPropA(control, kOwnProcedureProperty, reinterpret_cast<HANDLE>(own));
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EnterStartsProc));
    }
}

// Grows the main window so that the result group box shows, and keeps that
// size as the smallest one; a window whose title bar lies partly off the
// work area is brought back into it.
void FitMainWindowToPanel(HWND panel) {
    LayoutRect window = ScreenRect(gPanel.mainWindow);
    LayoutRect box = ScreenRect(GetDlgItem(panel, kResultGroupBox));
    MinimumTrackSize(window, box, &gPanel.minimumWidth, &gPanel.minimumHeight);
    WorkArea work = GetWorkArea();
    LayoutRect area{work.left, work.top, work.left + work.width, work.top + work.height};
    int titleBarHeight = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    LayoutRect grown = PlaceMainWindow(window, box, area, titleBarHeight);
    if (grown.left != window.left || grown.top != window.top || grown.right != window.right ||
        grown.bottom != window.bottom) {
        MoveWindow(gPanel.mainWindow, grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top, TRUE);
    }
}

// Moves a control's right and bottom edges (screen coordinates; -1 keeps
// an edge) and answers its new screen rectangle.
RECT MoveControlEdges(HWND panel, int id, int right, int bottom, int top = -1) {
    HWND control = GetDlgItem(panel, id);
    RECT rect;
    GetWindowRect(control, &rect);
    if (right >= 0) {
        rect.right = right;
    }
    if (bottom >= 0) {
        rect.bottom = bottom;
    }
    if (top >= 0) {
        rect.top = top;
    }
    RECT screen = rect;
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&rect), 2);
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    return screen;
}

void OnPanelSize(HWND panel) {
    RECT panelRect;
    GetWindowRect(panel, &panelRect);
    RECT status;
    GetWindowRect(GetDlgItem(panel, kStatusLine), &status);
    int statusHeight = status.bottom - status.top;
    MoveControlEdges(panel, kStatusLine, panelRect.right, panelRect.bottom, panelRect.bottom - statusHeight);
    MoveControlEdges(panel, kFolderField, panelRect.right - 10, -1);
    MoveControlEdges(panel, kSeparatorLine, panelRect.right, -1);
    MoveControlEdges(panel, kTabControl, -1, panelRect.bottom - (statusHeight + 5));
    MoveControlEdges(panel, kResultGroupBox, panelRect.right - 5, panelRect.bottom - (statusHeight + 5));
    MoveControlEdges(panel, kToolbarPlaceholder, panelRect.right - 15, -1);
    FitHostedWindow(gPanel.toolbar, GetDlgItem(panel, kToolbarPlaceholder));
    MoveControlEdges(panel, kResultListPlaceholder, panelRect.right - 15, panelRect.bottom - (statusHeight + 15));
    FitHostedWindow(gPanel.resultList, GetDlgItem(panel, kResultListPlaceholder));
    PlaceCurrentPage(panel);
    InvalidateRect(panel, nullptr, TRUE);
}

BOOL OnPanelInit(HWND panel) {
    gPanel.panel = panel;
    ConnectListViews();
    InitSearchRun(panel);
    FillSortBoxes(panel, 1);
    FitMainWindowToPanel(panel);
    gPanel.resultList =
        CreateHostedWindow(panel, kResultListPlaceholder, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER,
                           COLOR_WINDOW, kResultListClassName, ResultListWndProc);
    gPanel.toolbar = CreateHostedWindow(panel, kToolbarPlaceholder, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                        COLOR_BTNFACE, "QuenbyToolClass", ToolbarWindowProc);
    SubclassForEnter(panel);
    InitTabPages(panel);
    SetFocus(GetDlgItem(panel, kStartStopButton));
    return FALSE;
}

BOOL OnPanelCommand(HWND panel, int id, int code) {
    switch (id) {
        case kStartStopButton:
            StartOrStopSearch(panel);
            return TRUE;
        case kFolderChooserButton:
            ChooseSearchFolder(panel);
            return TRUE;
        case kRateField:
        case kNextCountField:
            if (code == EN_CHANGE) {
                CheckNumberField(panel, id);
            }
            return TRUE;
        case kSortOrderBox:
        case kSortDirectionBox:
            OnSortBoxChange(panel, id, 1);
            return TRUE;
    }
    return FALSE;
}

BOOL OnPanelNotify(HWND panel, const NMHDR* notice) {
    if (notice->idFrom != kTabControl) {
        return FALSE;
    }
    if (notice->code == TCN_SELCHANGING) {
        // The tabs stay while a run or a file command may still change the
        // lists: the page switch would clear them under it.
        SetWindowLongPtrW(panel, DWLP_MSGRESULT, IsSearchRunning() || IsFileCommandRunning());
        return TRUE;
    }
    if (notice->code == TCN_SELCHANGE) {
        SwitchTab(panel);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK SearchPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnPanelInit(panel);
        case WM_SIZE:
            OnPanelSize(panel);
            return TRUE;
        case WM_COMMAND:
            return OnPanelCommand(panel, LOWORD(wParam), HIWORD(wParam));
        case WM_NOTIFY:
            return OnPanelNotify(panel, reinterpret_cast<const NMHDR*>(lParam));
    }
    return FALSE;
}

}  // namespace

HWND CreateSearchPanel(HWND mainWindow) {
    gPanel.mainWindow = mainWindow;
    const DLGTEMPLATE* panelTemplate = FindDialogTemplate("LIKENESSDLG");
    if (!panelTemplate) {
        return nullptr;
    }
    return CreateDialogIndirectParamW(GetModuleHandleA(nullptr), panelTemplate, mainWindow, SearchPanelProc, 0);
}

HWND SearchPanelWindow() {
    return gPanel.panel;
}

void SearchPanelMinimumSize(int* width, int* height) {
    *width = gPanel.minimumWidth;
    *height = gPanel.minimumHeight;
}
