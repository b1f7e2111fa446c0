/*
 * Shows a message box whose button texts follow the language the caller asks for. VexMsgBox
 * installs a CBT hook on its own thread and points a thread-local at a record on its stack; the
 * hook procedure finds that record, relabels the dialog's buttons on first activation and marks it
 * done. The record must outlive the hook, so the hook is removed and the pointer restored before
 * VexMsgBox returns.
 */
#include "outside/toolbelt/toolbelt.h"

#include "common/wide_text.h"

// The standard buttons of a message box, by id, in both languages.
struct ButtonText {
    int id;
    const wchar_t* english;
    const wchar_t* japanese;
};

static const ButtonText kButtonTexts[] = {
    {IDOK, L"OK", L"OK"},
    {IDCANCEL, L"Cancel", L"\u30AD\u30E3\u30F3\u30BB\u30EB"},  // キャンセル
    {IDABORT, L"&Abort", L"\u4E2D\u6B62(&A)"},                 // 中止
    {IDRETRY, L"&Retry", L"\u518D\u8A66\u884C(&R)"},           // 再試行
    {IDIGNORE, L"&Ignore", L"\u7121\u8996(&I)"},               // 無視
    {IDYES, L"&Yes", L"\u306F\u3044(&Y)"},                     // はい
    {IDNO, L"&No", L"\u3044\u3044\u3048(&N)"},                 // いいえ
    {IDTRYAGAIN, L"&Try Again", L"\u518D\u5B9F\u884C(&T)"},    // 再実行
    {IDCONTINUE, L"&Continue", L"\u7D9A\u884C(&C)"},           // 続行
};

// The box being opened on this thread: the hook relabels its buttons when
// the box is activated for the first time, before it is painted.
struct PendingBox {
    HHOOK hook;
    int japanese;
    int relabelled;
};

static thread_local PendingBox* tPendingBox = nullptr;

// Buttons are found by control id, and ids this box does not have are passed over.
static void RelabelButtons(HWND box, int japanese) {
    for (const ButtonText& button : kButtonTexts) {
        HWND control = GetDlgItem(box, button.id);
        if (control) {
            SetWindowTextW(control, japanese ? button.japanese : button.english);
        }
    }
}

static LRESULT CALLBACK MessageBoxHookProc(int code, WPARAM wParam, LPARAM lParam) {
    PendingBox* pending = tPendingBox;
    if (!pending) {
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    if (code == HCBT_ACTIVATE && !pending->relabelled) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // #32770 is the system's dialog class. Another window activated first does not use up the
        // one relabelling.
        if (lstrcmpW(className, L"#32770") == 0) {
            RelabelButtons(window, pending->japanese);
            pending->relabelled = 1;
        }
    }
    return CallNextHookEx(pending->hook, code, wParam, lParam);
}

int QUENBY_CALL VexMsgBox(HWND owner, const char* text, const char* caption, UINT style, int japanese) {
    WideText wideText(text ? text : "");
    WideText wideCaption(caption ? caption : "");
    // Answers 0, as MessageBoxExW does on failure, when a text could not be converted.
    if (!wideText.get() || !wideCaption.get()) {
        return 0;
    }
    PendingBox pending = {};
    pending.japanese = japanese;
    // Kept for nesting: a box opened on this thread while another is up must hand the pointer back
    // to the outer one.
    PendingBox* outer = tPendingBox;
    pending.hook = SetWindowsHookExW(WH_CBT, MessageBoxHookProc, nullptr, GetCurrentThreadId());
    // Without a hook the box still opens, only with the button texts the system gives it.
    if (pending.hook) {
        tPendingBox = &pending;
    }
    LANGID language =
        japanese ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT) : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    int answer = MessageBoxExW(owner, wideText.get(), wideCaption.get(), style, language);
    if (pending.hook) {
        UnhookWindowsHookEx(pending.hook);
        tPendingBox = outer;
    }
    return answer;
}
