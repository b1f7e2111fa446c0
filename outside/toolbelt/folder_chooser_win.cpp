#include <shlobj.h>

#include "outside/toolbelt/toolbelt.h"
#include "outside/toolbelt/wide_text.h"

// Opens the chooser on the starting folder once its window exists.
static int CALLBACK FolderChooserProc(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data) {
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    }
    return 0;
}

int QUENBY_CALL GetDirNameWithList22(HWND owner, const char* title, char* folder, int size, int flags) {
    (void)flags;
    if (!folder || size <= 0) {
        return 0;
    }
    WideText wideTitle(title ? title : "");
    WideText startFolder(folder);
    wchar_t chosen[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = chosen;
    info.lpszTitle = wideTitle.get();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = FolderChooserProc;
    info.lParam = reinterpret_cast<LPARAM>(startFolder.get() && startFolder.get()[0] ? startFolder.get() : nullptr);

    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int answer = 0;
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    if (item) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(item, path) && path[0]) {
            answer = WideToCodePageText(path, folder, size);
        }
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return answer;
}
