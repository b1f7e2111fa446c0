/*
 * Carries a search from the Start button to the final status text. StartOrStopSearch checks that a
 * run may begin, and RunSearch reads the fields, locks the inputs and calls the engine, which does
 * not return until the run is over. Meanwhile the engine's callbacks fill the lists and pump
 * messages, so clicks still arrive and can re-enter this code. The caption of the Start/Stop
 * button doubles as the stop signal, and gRun holds what the callbacks and the panel share.
 */
#include "quenby/shell/search_run.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "common/ascii_case.h"
#include "likeness/likeness.h"
#include "outside/toolbelt/toolbelt.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/message_pump.h"
#include "quenby/commands/toolbar.h"
#include "quenby/lists/list_operations.h"
#include "quenby/lists/list_view.h"
#include "quenby/lists/path_compare.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_texts.h"
#include "quenby/shell/search_values.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/tab_switch.h"
#include "quenby/shell/ui_services.h"
#include "quenby/shell/ui_text.h"

namespace {

constexpr int kStatusTextSize = 2048;

// One instance serves the panel. The two text buffers hold what was last written to the progress
// text and the status line, so that repeated texts cause no new write.
struct SearchRunState {
    HWND panel;
    char lastProgress[64];
    char lastStatus[kStatusTextSize];
    int nextCount;
    int mode;
    // Stays 1 until the engine has returned, even when the caption already reads the start text
    // again.
    int running;
    int stopAsked;  // the run's progress poll saw the start text
    // Counted per run; above 0 it proves that the folder held pictures, which ShowRunOutcome
    // relies on.
    int groupsReported;
    // Not null while a close waits for the run to end; StartOrStopSearch then posts WM_CLOSE to
    // this window.
    HWND closeWhenDone;
};

SearchRunState gRun = {nullptr, "", "", 5, LikenessModePower, 0, 0, 0, nullptr};

// Compares with the start text of the current language, so the caption has to be written through
// Pick as well. During a run, a 1 from here means stop.
int ButtonReadsStart() {
    char text[1024];
    return GetWindowTextUtf8(GetDlgItem(gRun.panel, kStartStopButton), text, sizeof(text)) &&
           EqualsIgnoringAsciiCase(text, Pick(kStartText));
}

void WriteFieldNumber(int id, int value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    SetDlgItemTextUtf8(gRun.panel, id, text);
}

int IsChecked(int id) {
    return IsDlgButtonChecked(gRun.panel, id) == BST_CHECKED ? 1 : 0;
}

int QUENBY_CALL OnProgress(int total, int done) {
    ShowProgress(total, done);
    // Pumping comes before the caption check: a click on Stop is handled in here,
    // StartOrStopSearch writes the start text, and the same poll already answers 0.
    PumpMessages();
    if (ButtonReadsStart()) {
        gRun.stopAsked = 1;
        return 0;
    }
    return 1;
}

int QUENBY_CALL OnHit(const char* path, double score) {
    ResultList* results = GetResultList();
    AddListItem(results, ListWindow(results), path, score);
    // The list row is what the user sees now; the stored hit belongs to the source tab. A hit that
    // could not be stored hands 0 back to the engine.
    int stored = StoreHit(kSourceTab, path, score);
    PumpMessages();
    return stored;
}

int QUENBY_CALL OnGroup(const char* referencePath, int count, LikenessMatch* items) {
    // Counted before anything can fail, so a group that cannot be opened still rules out the
    // message about a folder without pictures.
    gRun.groupsReported++;
    ResultList* groups = GetGroupList();
    AddListItem(groups, ListWindow(groups), referencePath, 0.0);
    // Opened before the loop, because the hits stored below belong to this group.
    if (!OpenHitGroup(kSearchAllTab, referencePath)) {
        return 0;
    }
    const char* selected = GetSearchTab(kSearchAllTab)->path;
    // With no group selected, the hits of each group go to the result list; otherwise just those
    // of the selected group do. Hits are stored in both cases.
    bool shown = selected[0] == 0 || ComparePathsFolded(referencePath, selected) == 0;
    ResultList* results = GetResultList();
    int stored = 1;
    for (int i = 0; i < count; i++) {
        if (shown) {
            AddListItem(results, ListWindow(results), items[i].path, items[i].score);
        }
        stored = StoreHit(kSearchAllTab, items[i].path, items[i].score);
        if (!stored) {
            break;
        }
    }
    PumpMessages();
    return stored;
}

// The status line after a run. A search-all run answers 0 also when the
// folder holds no picture at all, which is no cancel: it says so.
void ShowRunOutcome(int result, bool searchAll, const char* folder) {
    if (result) {
        ShowStatusText(Pick(kSearchDoneText));
        return;
    }
    if (!searchAll || gRun.stopAsked || gRun.groupsReported > 0) {
        ShowStatusText(Pick(kSearchCancelledText));
        return;
    }
    // Three times the path size leaves room for a path that grows when it is turned into UTF-8.
    char shownFolder[kPathBufferSize * 3];
    if (!PathToUtf8(folder, shownFolder, sizeof shownFolder)) {
        // When the conversion fails, the message appears with an empty folder name rather than
        // unset bytes.
        shownFolder[0] = 0;
    }
    char text[kStatusTextSize];
    snprintf(text, sizeof text, Pick(kNoPicturesFormat), shownFolder);
    ShowStatusText(text);
}

// Runs one search from start to end on the calling thread. The caller has already made sure that a
// folder is given and that no other run or file command is active.
void RunSearch(const char* folder) {
    char text[1024] = "";
    GetWindowTextUtf8(GetDlgItem(gRun.panel, kRateField), text, sizeof(text));
    int rate = RateFromFieldText(text);
    // The value in use is written back, so the field shows what the run works with: 150 typed
    // becomes 100.
    WriteFieldNumber(kRateField, rate);

    GetWindowTextUtf8(GetDlgItem(gRun.panel, kNextCountField), text, sizeof(text));
    // The previous count is passed in because a text without a number keeps it.
    gRun.nextCount = NextCountFromFieldText(text, gRun.nextCount);
    WriteFieldNumber(kNextCountField, gRun.nextCount);

    int subfolders = IsChecked(kSubfoldersCheck);
    int rotations = IsChecked(kRotationCheck);
    gRun.mode = IsChecked(kPowerCheck) ? LikenessModePower : LikenessModeNormal;

    ResultList* results = GetResultList();
    ResultList* groups = GetGroupList();
    // Pending thumbnail work is cancelled before the lists it belongs to are emptied.
    CancelListThumbnails(results);
    CancelListThumbnails(groups);
    ListClearAll(results);
    RefreshToolButtons();
    ShowProgress(0, 0);
    ShowResultCount(gRun.panel, 0);
    ShowStatusText(Pick(kSearchingText));
    // Remembered before the inputs are disabled, so that the focus can go back to the same control
    // after the run.
    HWND focus = GetFocus();
    EnableSearchControls(0);
    if (focus && !IsWindowEnabled(focus)) {
        // A disabled field takes no keys: the main window keeps Enter
        // working as Stop.
        SetFocus(GetParent(gRun.panel));
    }
    // Must stand before the engine starts: with the start text still on the button, the first
    // progress poll would end the run.
    SetDlgItemTextUtf8(gRun.panel, kStartStopButton, Pick(kStopText));
    ClearList(results, ListWindow(results));

    // Set before the engine call, because the callbacks pump messages: this flag keeps a second
    // run from starting and the panel from switching tabs.
    gRun.running = 1;
    gRun.stopAsked = 0;
    gRun.groupsReported = 0;
    int result;
    // Any tab other than the source tab searches for groups.
    bool searchAll = CurrentTabIndex() != kSourceTab;
    if (!searchAll) {
        ReleaseTabHits(kSourceTab);
        // The source picture may change while the run pumps messages (a
        // file dropped on the source view); the run keeps the one it began
        // with.
        char source[kPathBufferSize];
        snprintf(source, sizeof source, "%s", GetSearchTab(kSourceTab)->path);
        result = LKLikeness(source, folder, subfolders, rate, static_cast<unsigned>(gRun.nextCount), rotations, OnHit,
                            OnProgress, gRun.mode);
    } else {
        // Old groups go from the view and from the store together, so the new run's hits do not
        // mix with them.
        ClearList(groups, ListWindow(groups));
        ReleaseTabHits(kSearchAllTab);
        ShowGroupCount(0);
        result = LKLikenessAll(folder, subfolders, rotations, OnGroup, OnProgress, gRun.mode);
    }
    gRun.running = 0;

    ShowRunOutcome(result, searchAll, folder);
    // A run that ended by itself still reads the stop text here; without this the next click would
    // count as a stop.
    SetDlgItemTextUtf8(gRun.panel, kStartStopButton, Pick(kStartText));
    EnableSearchControls(1);
    // The control may have been destroyed during the run or may still be disabled, so both are
    // checked before it gets the focus.
    if (focus && IsWindow(focus) && IsWindowEnabled(focus)) {
        SetFocus(focus);
    }
}

}  // namespace

void InitSearchRun(HWND panel) {
    // Comes first, since the field, status and progress helpers write through gRun.panel.
    gRun.panel = panel;
    gRun.lastProgress[0] = 0;
    gRun.lastStatus[0] = 0;
    ShowResultCount(panel, 0);
    SetDlgItemTextUtf8(panel, kRateField, "70");
    WriteFieldNumber(kNextCountField, gRun.nextCount);
    SetDlgItemPathText(panel, kFolderField, GetStartupValues().searchFolder);
    CheckDlgButton(panel, kSubfoldersCheck, BST_CHECKED);
    CheckDlgButton(panel, kPowerCheck, gRun.mode == LikenessModePower ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(panel, kRotationCheck, BST_CHECKED);
    SendDlgItemMessageA(panel, kProgressBar, PBM_SETRANGE32, 0, kProgressSteps);
    // The emptied lastProgress differs from "0 / 0", so this call does write the text and set the
    // bar.
    ShowProgress(0, 0);
}

// Entered again from the message pump while a run is active; that inner call just changes the
// caption or returns, and the outer call is the one that finishes the run.
void StartOrStopSearch(HWND panel) {
    if (panel != gRun.panel) {
        return;
    }
    if (!ButtonReadsStart()) {
        // The engine sees the start text at its next progress poll and ends;
        // the inputs stay disabled until it has returned.
        SetDlgItemTextUtf8(panel, kStartStopButton, Pick(kStartText));
        return;
    }
    if (gRun.running || IsFileCommandRunning()) {
        // A run that was asked to stop has not returned yet: the engine is
        // not re-entrant. Nor does a run start while a file command lets
        // messages through: it would clear the list under the command.
        return;
    }
    char folder[1024] = "";
    GetDlgItemPathText(panel, kFolderField, folder, sizeof(folder));
    if (!folder[0]) {
        // No folder is no search (the engine finds nothing in it): the user
        // is told where the folder comes from.
        ShowStatusText(Pick(kChooseFolderText));
        return;
    }
    RunSearch(folder);
    if (gRun.closeWhenDone) {
        HWND mainWindow = gRun.closeWhenDone;
        // Cleared before posting, so one request closes the window once and a later run does not
        // close it again.
        gRun.closeWhenDone = nullptr;
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }
}

int IsSearchRunning() {
    return gRun.running;
}

// Signals the stop in the same way as a click on Stop. The window handle is stored first, and
// StartOrStopSearch picks it up after RunSearch returns.
void CloseAfterRun(HWND mainWindow) {
    gRun.closeWhenDone = mainWindow;
    SetDlgItemTextUtf8(gRun.panel, kStartStopButton, Pick(kStartText));
}

void CheckNumberField(HWND panel, int id) {
    char text[1024];
    if (!GetWindowTextUtf8(GetDlgItem(panel, id), text, sizeof(text))) {
        return;
    }
    char replacement[16];
    int maximum = id == kRateField ? 100 : kMaxNextCount;
    if (CheckNumberFieldText(text, maximum, replacement, sizeof(replacement))) {
        // Setting the text can bring another EN_CHANGE. It ends there, as the replacement lies in
        // range: 101 in the rate field becomes 100, which the next check leaves alone.
        SetDlgItemTextUtf8(panel, id, replacement);
    }
}

void ChooseSearchFolder(HWND panel) {
    // The buffer serves both ways: it hands the present folder to the chooser and takes the chosen
    // one. The field stays as it is when the chooser answers 0.
    char folder[1024] = "";
    GetDlgItemPathText(panel, kFolderField, folder, sizeof(folder));
    if (GetDirNameWithList22(panel, Pick(kChooserTitle), folder, sizeof(folder), 1)) {
        SetDlgItemPathText(panel, kFolderField, folder);
    }
}

void ShowStatusText(const char* text) {
    if (!gRun.panel || !text || EqualsIgnoringAsciiCase(text, gRun.lastStatus)) {
        return;
    }
    // A text longer than the buffer is kept cut, so it does not match on the next call and is
    // written again.
    snprintf(gRun.lastStatus, sizeof(gRun.lastStatus), "%s", text);
    SetDlgItemTextUtf8(gRun.panel, kStatusLine, gRun.lastStatus);
}

void ShowProgress(int total, int done) {
    char text[64];
    FormatProgressText(total, done, text, sizeof(text));
    if (!gRun.panel || strcmp(text, gRun.lastProgress) == 0) {
        return;
    }
    // Both buffers have 64 bytes, so the copy fits. The bar moves only along with a changed text.
    strcpy(gRun.lastProgress, text);
    SetDlgItemTextUtf8(gRun.panel, kProgressText, text);
    SendDlgItemMessageA(gRun.panel, kProgressBar, PBM_SETPOS, static_cast<WPARAM>(ProgressBarPosition(total, done)), 0);
}

void EnableSearchControls(int enable) {
    HWND panel = gRun.panel;
    if (!panel) {
        return;
    }
    // The Start/Stop button is left out on purpose: it has to stay usable as Stop during a run.
    const int followers[] = {kTabControl, kSubfoldersCheck, kPowerCheck, kRotationCheck, kFolderChooserButton};
    for (int id : followers) {
        EnableWindow(GetDlgItem(panel, id), enable);
    }
    // Rate and next count apply to the source tab alone; on another tab they stay disabled even
    // when enable is 1.
    HWND sourcePage = CurrentTabIndex() == kSourceTab ? CurrentTabPage() : nullptr;
    EnableWindow(GetDlgItem(panel, kRateField), sourcePage ? enable : FALSE);
    EnableWindow(GetDlgItem(panel, kNextCountField), sourcePage ? enable : FALSE);
    if (sourcePage) {
        EnableWindow(GetDlgItem(sourcePage, kSourceChooserButton), enable);
    }
    ResultList* results = GetResultList();
    if (HWND view = ListWindow(results)) {
        EnableWindow(view, enable);
    }
    SetListEnabled(results, enable);
    SetToolbarActive(enable);
}
