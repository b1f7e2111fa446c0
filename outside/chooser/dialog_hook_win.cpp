/*
 * Runs the dialog's own child window from its first message to its last. WM_INITDIALOG hangs the
 * session on the child as a window property, later messages fetch it from there, and WM_DESTROY
 * takes it off after the geometry is saved. A change of selection or folder loads a new preview
 * and invalidates the picture box, and the WM_DRAWITEM that follows paints it. The dialog the user
 * sees is the child's parent, so placing and path queries go to GetParent.
 */
#include "outside/chooser/dialog_hook.h"

#include <stdio.h>

#include "common/wide_text.h"
#include "outside/chooser/dialog_geometry.h"

namespace {

constexpr char kSessionProperty[] = "ChooserSession";
constexpr int kPathSize = 1024;
constexpr UINT kPlaceDialogMessage = WM_APP + 1;

DialogSession* SessionOf(HWND child) {
    return static_cast<DialogSession*>(GetPropA(child, kSessionProperty));
}

// Without a request the texts are English.
int Japanese(const DialogSession& session) {
    return session.request && session.request->useJapanese;
}

void SetControlText(HWND child, int id, const char* text) {
    wchar_t wide[128];
    if (TextToWide(text, wide, 128) > 0) {
        SetDlgItemTextW(child, id, wide);
    }
}

void ShowPreviewOf(HWND child, DialogSession* session) {
    HWND dialog = GetParent(child);
    wchar_t widePath[kPathSize];
    char path[kPathSize];
    LRESULT length = SendMessageW(dialog, CDM_GETFILEPATH, kPathSize, reinterpret_cast<LPARAM>(widePath));
    DWORD attributes = length > 0 ? GetFileAttributesW(widePath) : INVALID_FILE_ATTRIBUTES;
    HWND box = GetDlgItem(child, kPreviewPicture);
    RECT area;
    GetClientRect(box, &area);
    // The shorter side of the box bounds the preview, so a 220 x 180 box asks for 180.
    int side = area.right < area.bottom ? area.right : area.bottom;
    int smooth = session->request ? session->request->beautyZoomOut : 1;
    int shown = 0;
    // A folder, a failed query or a path the system code page cannot hold empties the preview, so
    // the previous picture does not linger.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        WideToCodePageText(widePath, path, kPathSize)) {
        shown = LoadPreview(session->preview, path, side, smooth);
    } else {
        ClearPreview(session->preview);
    }
    char size[64] = "";
    if (shown) {
        snprintf(size, sizeof size, Japanese(*session) ? "%d × %d" : "%d x %d", session->preview->fullWidth,
                 session->preview->fullHeight);
    }
    SetControlText(child, kPreviewSizeText, size);
    // No background erase is needed, because PaintPreview fills the whole area first.
    InvalidateRect(box, nullptr, FALSE);
}

UINT_PTR OnInitDialog(HWND child, const OPENFILENAMEW* openFile) {
    DialogSession* session = reinterpret_cast<DialogSession*>(openFile->lCustData);
    SetPropA(child, kSessionProperty, session);
    SetControlText(child, kPreviewCaption, Japanese(*session) ? "プレビュー" : "Preview");
    SetControlText(child, kPreviewSizeText, "");
    return TRUE;
}

UINT_PTR OnNotify(HWND child, DialogSession* session, const OFNOTIFYW* notice) {
    switch (notice->hdr.code) {
        case CDN_INITDONE:
            if (session->request) {
                // Placed once the dialog has finished its own start, which
                // would otherwise take the stored size as its least size.
                PostMessageW(child, kPlaceDialogMessage, 0, 0);
            }
            break;
        case CDN_SELCHANGE:
        case CDN_FOLDERCHANGE:
            ShowPreviewOf(child, session);
            break;
    }
    return 0;
}

// FALSE leaves other controls to the default drawing.
UINT_PTR OnDrawItem(DialogSession* session, const DRAWITEMSTRUCT* item) {
    if (item->CtlID != kPreviewPicture) {
        return FALSE;
    }
    PaintPreview(*session->preview, item->hDC, item->rcItem);
    return TRUE;
}

UINT_PTR OnDestroy(HWND child, DialogSession* session) {
    // The parent's window handle is still valid while its child handles WM_DESTROY, so the
    // geometry can be read here.
    if (session->request) {
        RememberGeometry(GetParent(child), session->request);
    }
    RemovePropA(child, kSessionProperty);
    return 0;
}

}  // namespace

UINT_PTR CALLBACK OpenPictureHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        return OnInitDialog(child, reinterpret_cast<const OPENFILENAMEW*>(lParam));
    }
    // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no session; 0 passes them
    // to the default handling.
    DialogSession* session = SessionOf(child);
    if (!session) {
        return 0;
    }
    switch (message) {
        case WM_NOTIFY:
            return OnNotify(child, session, reinterpret_cast<const OFNOTIFYW*>(lParam));
        case WM_DRAWITEM:
            return OnDrawItem(session, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_DESTROY:
            return OnDestroy(child, session);
        case kPlaceDialogMessage:
            if (session->request) {
                PlaceDialog(GetParent(child), *session->request);
            }
            return TRUE;
    }
    return 0;
}
