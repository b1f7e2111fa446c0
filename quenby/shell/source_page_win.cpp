/*
 * Runs the source page and changes the source picture. The path lives in the source tab's search
 * record, the decoded picture in the one CurrentSourcePicture, and gSourcePage tells whether there
 * is a page to update. A new path comes from the dialog button or from SetSourcePicture; with a
 * page present it is stored, put in the title and loaded by RefreshSource. From the search-all tab
 * the path is stored first, and the page made by the tab switch picks it up in OnInitDialog.
 */
#include "quenby/shell/source_page.h"

#include <stdio.h>
#include <string.h>

#include <commctrl.h>
#include <commdlg.h>

#include "common/char_index.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "outside/bitmill/bitmill.h"
#include "outside/chooser/chooser.h"
#include "quenby/commands/file_commands.h"
#include "quenby/shell/chooser_settings.h"
#include "quenby/shell/date_text.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/hosted_window.h"
#include "quenby/shell/main_title.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_texts.h"
#include "quenby/shell/search_panel.h"
#include "quenby/shell/search_run.h"
#include "quenby/shell/settings.h"
#include "quenby/shell/size_text.h"
#include "quenby/shell/source_picture.h"
#include "quenby/shell/source_thumbnail.h"
#include "quenby/shell/source_view.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/tab_switch.h"
#include "quenby/shell/ui_text.h"

namespace {

// Set while the page exists; RefreshSource does nothing while it is null.
HWND gSourcePage = nullptr;

char* SourcePath() {
    return GetSearchTab(kSourceTab)->path;
}

// The page shows path from now on; the caller has checked that it fits.
void ChangeSourcePath(const char* path) {
    // path must not be SourcePath() itself, as snprintf may not copy between overlapping buffers;
    // both callers pass a local copy.
    snprintf(SourcePath(), kPathBufferSize, "%s", path);
    ShowMainTitlePath(path);
    ForgetSourcePicture(&CurrentSourcePicture());
    RefreshSource();
}

// The open-picture dialog of the "Reference" button, started on the current
// source picture. Its own settings are kept also when it is cancelled.
void ChooseSourcePicture(HWND page) {
    char file[kPathBufferSize];
    char folder[kPathBufferSize];
    snprintf(file, sizeof file, "%s", SourcePath());
    snprintf(folder, sizeof folder, "%s", file);
    int separator = FindLastSeparator(folder);
    // "C:\\pics\\a.bmp" starts the dialog in "C:\\pics"; a path with no separator, or only a
    // leading one, gives an empty folder.
    folder[separator > 0 ? separator : 0] = '\0';

    OPENFILENAMEA record = {};
    record.lStructSize = CHOOSER_OPEN_FILE_RECORD_SIZE;
    record.hwndOwner = page;
    record.lpstrFilter = BitMillFileSpecEnd();
    record.lpstrFile = file;
    record.nMaxFile = sizeof file;
    record.lpstrInitialDir = folder;
    record.Flags = OFN_HIDEREADONLY;
    record.lpstrDefExt = "";
    ChooserRequest request;
    FillChooserRequest(Settings(), &request);
    if (OpPicFileOpen(Pick(kSourceDialogTitle), &record, &request, 0) && file[0]) {
        ChangeSourcePath(file);
    }
    // Runs after a choice and a cancel alike, and the request is read back only after it.
    OpPicFileEpilogue();
    TakeChooserSettings(request, &Settings());
}

INT_PTR OnInitDialog(HWND page) {
    // Set before RefreshSource below, which would otherwise return at once and leave a new page
    // without its picture.
    gSourcePage = page;
    SetCurrentTabPage(kSourceTab, page);
    ShowMainTitleWithPath(Pick(kImageSearchText), SourcePath());
    CreateHostedWindow(page, kPagePlaceholder, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, COLOR_BTNFACE,
                       "QuenbySrcViewClass", SourceViewProc);
    PlaceCurrentPage(GetParent(page));
    // The template's sample texts are no picture's: nothing shows until
    // there is a source.
    const int texts[] = {kPixelSizeText, kFileSizeText, kSourceDateText};
    for (int id : texts) {
        SetDlgItemTextUtf8(page, id, "");
    }
    RefreshSource();
    return TRUE;
}

INT_PTR OnCommand(HWND page, int id) {
    if (id == kSourceChooserButton) {
        ChooseSourcePicture(page);
        return TRUE;
    }
    return FALSE;
}

INT_PTR OnDestroy(HWND page) {
    ForgetSourcePicture(&CurrentSourcePicture());
    // Only the page's own registration is cleared, so the end of an old page cannot wipe out a
    // newer one.
    if (gSourcePage == page) {
        gSourcePage = nullptr;
    }
    if (CurrentTabPage() == page) {
        SetCurrentTabPage(CurrentTabIndex(), nullptr);
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK SourcePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(page);
        case WM_COMMAND:
            return OnCommand(page, LOWORD(wParam));
        case WM_DESTROY:
            return OnDestroy(page);
    }
    return FALSE;
}

void SetSourcePicture(const char* path) {
    // A length equal to the buffer size is refused too, since the terminator would not fit.
    if (!path || !path[0] || strlen(path) >= static_cast<size_t>(kPathBufferSize)) {
        return;
    }
    // The path may belong to a list that the tab switch below empties.
    char chosen[kPathBufferSize];
    snprintf(chosen, sizeof chosen, "%s", path);
    HWND panel = SearchPanelWindow();
    if (CurrentTabIndex() == kSearchAllTab && panel) {
        // Stored before the switch, because the new page reads its title and picture from this
        // path while it is being made.
        snprintf(SourcePath(), kPathBufferSize, "%s", chosen);
        if (!IsSearchRunning() && !IsFileCommandRunning()) {
            // The new page shows the new picture as it is made.
            SendDlgItemMessageA(panel, kTabControl, TCM_SETCURSEL, kSourceTab, 0);
            // TCM_SETCURSEL sends no change notification, so the pages have to be switched
            // explicitly.
            SwitchTab(panel);
        }
        // Comes after the switch, since OnInitDialog sets a title with the search text in it and
        // the path alone is to remain.
        ShowMainTitlePath(chosen);
        return;
    }
    // On any other tab without a source page, even the stored path stays as it was.
    if (!gSourcePage) {
        return;
    }
    ChangeSourcePath(chosen);
}

void RefreshSource() {
    HWND page = gSourcePage;
    const char* path = SourcePath();
    if (!page || !path[0]) {
        return;
    }
    int japanese = IsJapaneseInterface();
    char text[64];
    // A file that is not there has no size (the one shown belongs to the
    // picture before).
    text[0] = '\0';
    VexFileStatus status;
    if (VexGetFileStatus(path, &status)) {
        FormatSizeText(text, sizeof text, static_cast<uint32_t>(status.size), japanese);
    }
    SetDlgItemTextUtf8(page, kFileSizeText, text);
    SourcePicture& picture = CurrentSourcePicture();
    // The old thumbnail has to be freed here: LoadSourceThumbnail overwrites the pointer without
    // freeing it, and leaves the size and time alone when the file is missing.
    ForgetSourcePicture(&picture);
    LoadSourceThumbnail(path, &picture);
    FormatPixelSizeText(picture, japanese, text, sizeof text);
    SetDlgItemTextUtf8(page, kPixelSizeText, text);
    text[0] = '\0';
    // Time 0 means not read, so the date is shown empty.
    if (picture.time != 0) {
        FormatDateText(picture.time, text, sizeof text);
    }
    SetDlgItemTextUtf8(page, kSourceDateText, text);
    if (HWND view = SourceView()) {
        InvalidateRect(view, nullptr, TRUE);
    }
}
