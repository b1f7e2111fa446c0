#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include "common/wide_text.h"
#include "outside/toolbelt/toolbelt.h"

// The chooser's tree, a child or grandchild of its window.
static HWND FindChooserTree(HWND window) {
    HWND tree = FindWindowExW(window, nullptr, L"SysTreeView32", nullptr);
    for (HWND child = FindWindowExW(window, nullptr, nullptr, nullptr); !tree && child;
         child = FindWindowExW(window, child, nullptr, nullptr)) {
        tree = FindWindowExW(child, nullptr, L"SysTreeView32", nullptr);
    }
    return tree;
}

constexpr UINT_PTR kShowStartTimer = 1;
constexpr int kShowStartTries = 20;
constexpr UINT kShowStartInterval = 50;

// The chooser is modal: one at a time. The starting folder belongs to the
// running GetDirNameWithList22 call.
static const wchar_t* gStartFolder;
static int gShowStartTriesLeft;

// The text of the selected item of the tree, or empty.
static void SelectedItemText(HWND tree, wchar_t* text, int size) {
    text[0] = 0;
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = size;
    if (item.hItem) {
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The last component of a folder path ("C:\a\b\" gives "b").
static void LastComponent(const wchar_t* path, wchar_t* name, int size) {
    int end = lstrlenW(path);
    while (end > 0 && path[end - 1] == L'\\') {
        end--;
    }
    int start = end;
    while (start > 0 && path[start - 1] != L'\\') {
        start--;
    }
    lstrcpynW(name, path + start, end - start + 1 < size ? end - start + 1 : size);
}

// Brings the starting folder into view once the chooser has laid itself out:
// selecting it expands the tree down to it, but a shell that fills the tree
// lazily may stop at a level not filled yet, and some leave the tree showing
// its top, the drives. The selection is asked for again until it lands on the
// folder, a few times at most, then scrolled into view with its parent above.
static void CALLBACK ShowStartFolder(HWND window, UINT, UINT_PTR timer, DWORD) {
    HWND tree = FindChooserTree(window);
    if (!gStartFolder || !tree || gShowStartTriesLeft <= 0) {
        KillTimer(window, timer);
        return;
    }
    wchar_t selected[MAX_PATH], wanted[MAX_PATH];
    SelectedItemText(tree, selected, MAX_PATH);
    LastComponent(gStartFolder, wanted, MAX_PATH);
    if (lstrcmpiW(selected, wanted) != 0 && --gShowStartTriesLeft > 0) {
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(gStartFolder));
        return;
    }
    KillTimer(window, timer);
    HTREEITEM item = TreeView_GetSelection(tree);
    if (item) {
        HTREEITEM parent = TreeView_GetParent(tree, item);
        TreeView_Select(tree, parent ? parent : item, TVGN_FIRSTVISIBLE);
        TreeView_EnsureVisible(tree, item);
    }
}

// Opens the chooser on the starting folder once its window exists.
static int CALLBACK FolderChooserProc(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data) {
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
        gStartFolder = reinterpret_cast<const wchar_t*>(data);
        gShowStartTriesLeft = kShowStartTries;
        SetTimer(window, kShowStartTimer, kShowStartInterval, ShowStartFolder);
    }
    return 0;
}

int QUENBY_CALL GetDirNameWithList22(HWND owner, const char* title, char* folder, int size, int flags) {
    (void)flags;
    if (!folder || size <= 0) {
        return 0;
    }
    WideText wideTitle(title ? title : "");
    // The folder is a path in the system code page, the title a program text.
    wchar_t startFolder[1024] = L"";
    if (CodePageTextToWide(folder, startFolder, 1024) <= 0) {
        startFolder[0] = 0;
    }
    wchar_t chosen[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = chosen;
    info.lpszTitle = wideTitle.get();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = FolderChooserProc;
    info.lParam = reinterpret_cast<LPARAM>(startFolder[0] ? startFolder : nullptr);

    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int answer = 0;
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    gStartFolder = nullptr;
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
