/*
 * Hosts a custom window inside a dialog's placeholder control. The placeholder is the parent, so
 * the position is (0, 0) and only the differences of its screen coordinates matter.
 */
#include "quenby/shell/hosted_window.h"

HWND CreateHostedWindow(HWND host,
                        int placeholderId,
                        DWORD style,
                        int colorIndex,
                        const char* className,
                        WNDPROC procedure) {
    HWND placeholder = GetDlgItem(host, placeholderId);
    if (!placeholder) {
        return nullptr;
    }
    RECT rect;
    GetWindowRect(placeholder, &rect);

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    // Windows takes a system colour as its index plus one, so that index 0 is not read as a null
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colorIndex + 1));
    windowClass.lpszClassName = className;
    // The result is ignored because the class may already exist; later calls with the same name
    // then keep the first procedure and colour.
    RegisterClassA(&windowClass);

    return CreateWindowExA(0, className, "", style, 0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1,
                           placeholder, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void FitHostedWindow(HWND hosted, HWND placeholder) {
    if (!hosted || !placeholder) {
        return;
    }
    RECT rect;
    GetWindowRect(placeholder, &rect);
    MoveWindow(hosted, 0, 0, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}
