#include "quenby/shell/source_view.h"

#include <shellapi.h>
#include <windowsx.h>

#include "common/path_separator.h"
#include "outside/bitmill/bitmill.h"
#include "quenby/commands/cursors.h"
#include "quenby/commands/file_commands.h"
#include "quenby/commands/popup_menus.h"
#include "quenby/commands/stretch_draw.h"
#include "quenby/resources/resource.h"
#include "quenby/shell/hit_store.h"
#include "quenby/shell/source_page.h"
#include "quenby/shell/source_picture.h"

namespace {

// A dropped name may be this long; longer ones are not taken.
constexpr int kDroppedNameSize = 2048;

HWND gSourceView = nullptr;

LRESULT OnCreate(HWND view) {
    gSourceView = view;
    DragAcceptFiles(view, TRUE);
    return 1;
}

LRESULT OnDestroy(HWND view) {
    if (gSourceView == view) {
        gSourceView = nullptr;
    }
    return 1;
}

// The thumbnail unscaled in the middle of the client area; without one the
// background stays as it is.
void PaintThumbnail(HWND view, HDC dc, const SourcePicture& picture) {
    if (!picture.thumbnail) {
        return;
    }
    BITMAPINFO* header = static_cast<BITMAPINFO*>(picture.thumbnail);
    int width = header->bmiHeader.biWidth, height = header->bmiHeader.biHeight;
    const unsigned char* pixels = static_cast<const unsigned char*>(picture.thumbnail) + header->bmiHeader.biSize +
                                  RasGetColorCntFromBMIF(picture.thumbnail) * 4;
    RECT client;
    GetClientRect(view, &client);
    int x = (client.right - width) / 2, y = (client.bottom - height) / 2;
    int oldMode = SetListStretchMode(dc, COLORONCOLOR);
    StretchDib(dc, x, y, width, height, 0, 0, width, height, pixels, header, DIB_RGB_COLORS, SRCCOPY);
    SetListStretchMode(dc, oldMode);
}

LRESULT OnPaint(HWND view) {
    if (!GetUpdateRect(view, nullptr, FALSE)) {
        return 1;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(view, &paint);
    if (dc) {
        PaintThumbnail(view, dc, CurrentSourcePicture());
    }
    EndPaint(view, &paint);
    return 1;
}

LRESULT OnMouseMove() {
    SetCursorById(GetCursorId(0, kOpenCursorName));
    return 1;
}

// The click opens the picture with its program, which reports its own
// failure.
LRESULT OnLeftButtonUp() {
    OpenWithShell(GetSearchTab(kSourceTab)->path);
    return 1;
}

LRESULT OnRightButtonUp(HWND view, int x, int y) {
    const char* path = GetSearchTab(kSourceTab)->path;
    if (path[0]) {
        ShowSourceMenu(view, x, y, path);
    }
    return 1;
}

// The first dropped file becomes the source picture; a name too long for a
// path is not taken.
LRESULT OnDropFiles(HDROP drop) {
    char path[kDroppedNameSize];
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    UINT length = count > 0 ? DragQueryFileA(drop, 0, nullptr, 0) : 0;
    int taken = length > 0 && length < static_cast<UINT>(kPathBufferSize) &&
                DragQueryFileA(drop, 0, path, sizeof path) == length;
    // Finished before the change, which may switch tabs and so destroy this
    // window.
    DragFinish(drop);
    if (taken) {
        SetSourcePicture(path);
    }
    return 1;
}

}  // namespace

LRESULT CALLBACK SourceViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(view);
        case WM_DESTROY:
            return OnDestroy(view);
        case WM_PAINT:
            return OnPaint(view);
        case WM_MOUSEMOVE:
            return OnMouseMove();
        case WM_LBUTTONUP:
            return OnLeftButtonUp();
        case WM_RBUTTONUP:
            return OnRightButtonUp(view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        case WM_DROPFILES:
            return OnDropFiles(reinterpret_cast<HDROP>(wParam));
    }
    return DefWindowProcW(view, message, wParam, lParam);
}

HWND SourceView() {
    return gSourceView;
}
