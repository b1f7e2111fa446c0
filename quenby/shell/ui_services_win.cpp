/*
 * Holds the fonts of the list views, writes the two file counts and shows the error boxes. The
 * fonts are shared state: made on the first request, kept until DeleteListFonts, and made anew if
 * asked for after that. The count functions format into a local buffer and pass it on as UTF-8,
 * while memory and startup failures both end in ShowExecuteError.
 */
#include "quenby/shell/ui_services.h"

#include <stdio.h>
#include <string.h>

#include "outside/toolbelt/toolbelt.h"
#include "quenby/shell/panel_ids.h"
#include "quenby/shell/panel_texts.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/tab_pages.h"
#include "quenby/shell/ui_text.h"

namespace {

// The Windows kind that lacks "MS UI Gothic".
constexpr int kWindowsWithoutUiGothic = 17;

// One handle for each language, so both can exist at once. Null also stands for a failed creation,
// so the next request tries again.
HFONT gJapaneseListFont = nullptr;
HFONT gEnglishListFont = nullptr;

HFONT CreateListFont(int width, const wchar_t* face) {
    LOGFONTW font = {};
    // A positive height asks for a cell 12 units high; a negative one would mean the character
    // height without internal leading.
    font.lfHeight = 12;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace

HFONT MakeListFont() {
    if (IsJapaneseInterface()) {
        if (!gJapaneseListFont) {
            if (VexGetWindowsKind() != kWindowsWithoutUiGothic) {
                gJapaneseListFont = CreateListFont(5, L"MS UI Gothic");
            }
            // Reached when the first face was passed over for this Windows kind and also when its
            // creation failed.
            if (!gJapaneseListFont) {
                gJapaneseListFont = CreateListFont(6, L"ＭＳ ゴシック");
            }
        }
        return gJapaneseListFont;
    }
    if (!gEnglishListFont) {
        gEnglishListFont = CreateListFont(6, L"MS Sans Serif");
        if (!gEnglishListFont) {
            // The same attempt once more on purpose: a failed creation is retried once before the lists go without.
            gEnglishListFont = CreateListFont(6, L"MS Sans Serif");
        }
    }
    return gEnglishListFont;
}

void DeleteListFonts() {
    if (gJapaneseListFont) {
        DeleteObject(gJapaneseListFont);
        // Without the reset MakeListFont would go on answering the deleted handle.
        gJapaneseListFont = nullptr;
    }
    if (gEnglishListFont) {
        DeleteObject(gEnglishListFont);
        gEnglishListFont = nullptr;
    }
}

void FormatResultCountText(int count, int japanese, char* text, int size) {
    snprintf(text, size, japanese ? kResultCountFormat.japanese : kResultCountFormat.english, count);
}

void FormatGroupCountText(int count, char* text, int size) {
    // The English format serves both interface languages, so there is no language parameter.
    snprintf(text, size, kGroupCountFormat.english, count);
}

void ShowResultCount(HWND searchPanel, int count) {
    if (!searchPanel) {
        return;
    }
    char text[96];
    FormatResultCountText(count, IsJapaneseInterface(), text, sizeof text);
    SetDlgItemTextUtf8(searchPanel, kResultGroupBox, text);
}

void ShowGroupCount(int count) {
    HWND page = CurrentTabPage();
    // A count that arrives while another tab is current is dropped, not kept for later.
    if (CurrentTabIndex() != 1 || !page) {
        return;
    }
    char text[64];
    FormatGroupCountText(count, text, sizeof text);
    SetDlgItemTextUtf8(page, kGroupCountText, text);
}

namespace {

// A box with no owner under "Quenby : Execute Error" / "Quenby 起動エラー",
// after the warning beep.
void ShowExecuteError(const UiText& text) {
    // Read once, so that the caption and the flag given to VexMsgBox agree.
    int japanese = IsJapaneseInterface();
    char caption[64];
    snprintf(caption, sizeof caption, japanese ? kExecuteErrorFormat.japanese : kExecuteErrorFormat.english, "Quenby");
    MessageBeep(MB_ICONEXCLAMATION);
    VexMsgBox(nullptr, Pick(text), caption, 0, japanese);
}

}  // namespace

int CheckMemory(intptr_t value) {
    if (value) {
        return 1;
    }
    ShowExecuteError(kNoMemoryText);
    return 0;
}

void ShowStartupFailure(StartupFailure failure) {
    // There is no default case: a value outside the enum shows nothing.
    switch (failure) {
        case kStartupRasterLibraryFailed:
            ShowExecuteError(kRasterLibraryFailedText);
            return;
        case kStartupFewColours:
            ShowExecuteError(kFewColoursText);
            return;
        case kStartupNoMainWindow:
            ShowExecuteError(kNoMainWindowText);
            return;
    }
}
