// Every one-line text of the dialog templates fits its control with the font
// the control is drawn with: a text wider than its control is cut off on
// screen ("Rotation images are includec"), which no other test sees.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

struct Clipped {
    std::string templateName;
    int id;
    std::wstring text;
    int textWidth;
    int room;
};

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

std::string ClassName(HWND control) {
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    return name;
}

// The width the control leaves for its text, or -1 for controls whose text
// is not a one-line label (edits, combo boxes, group boxes, wrapped texts).
int TextRoom(HWND control, HDC dc, int lineHeight) {
    RECT client;
    GetClientRect(control, &client);
    int width = client.right - client.left;
    if (client.bottom - client.top >= 2 * lineHeight) {
        return -1;
    }
    std::string kind = ClassName(control);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    if (kind == "Static") {
        return width;
    }
    if (kind != "Button") {
        return -1;
    }
    switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return width - 4;  // the button's edges
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: {
            // The box, then half a digit's width before the text.
            SIZE digit;
            GetTextExtentPoint32W(dc, L"0", 1, &digit);
            return width - (GetSystemMetrics(SM_CXMENUCHECK) + digit.cx / 2 + 1);
        }
    }
    return -1;
}

std::vector<Clipped> ClippedTexts(const char* templateName) {
    std::vector<Clipped> clipped;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, templateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
    EXPECT_NE(nullptr, resource) << templateName;
    if (!resource) {
        return clipped;
    }
    auto dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, resource)));
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    HWND dialog = CreateDialogIndirectParamW(module, dialogTemplate, owner, QuietDialogProc, 0);
    EXPECT_NE(nullptr, dialog) << templateName;
    for (HWND control = dialog ? GetWindow(dialog, GW_CHILD) : nullptr; control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        wchar_t text[256] = {};
        int length = GetWindowTextW(control, text, 256);
        if (length == 0) {
            continue;
        }
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        int room = TextRoom(control, dc, metrics.tmHeight);
        SIZE extent;
        GetTextExtentPoint32W(dc, text, length, &extent);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        if (room >= 0 && extent.cx > room) {
            clipped.push_back({templateName, GetDlgCtrlID(control), text, static_cast<int>(extent.cx), room});
        }
    }
    if (dialog) {
        DestroyWindow(dialog);
    }
    DestroyWindow(owner);
    return clipped;
}

class TemplateTextFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TemplateTextFit, EveryOneLineTextFitsItsControl) {
    const char* display = getenv("DISPLAY");
    if (!display || !display[0]) {
        GTEST_SKIP() << "dialogs need an X display (DISPLAY unset)";
    }
    for (const Clipped& c : ClippedTexts(GetParam())) {
        ADD_FAILURE() << c.templateName << " control " << c.id << ": text of " << c.textWidth << " pixels in " << c.room
                      << " (" << c.text.size() << " characters)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates,
    TemplateTextFit,
    ::testing::Values("LIKENESSDLGE", "LIKENESS1E", "LIKENESS2E", "LIKENESSDLGJ", "LIKENESS1J", "LIKENESS2J"));

}  // namespace
