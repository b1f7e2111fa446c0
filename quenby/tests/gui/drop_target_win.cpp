// A window that takes files dropped on it with OLE drag and drop, as
// Explorer or any program that takes dropped files would, for the drag-out
// tests: quenby_drop_target LOG X Y WIDTH HEIGHT. Each drop appends the
// dropped paths, one a line in UTF-8 in the order of the drop-file block,
// then a line "--" to the log. Copies are accepted; the files stay where
// they are. The window's title is "QuenbyDropTarget"; WM_CLOSE ends it.

#include <ole2.h>
#include <shellapi.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "outside/dragkit/com_object.h"

namespace {

wchar_t gLog[MAX_PATH];

void WriteDrop(HDROP files) {
    FILE* log = _wfopen(gLog, L"ab");
    if (!log) {
        return;
    }
    UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; i++) {
        wchar_t path[2048] = {};
        DragQueryFileW(files, i, path, 2048);
        char text[4096] = {};
        WideCharToMultiByte(CP_UTF8, 0, path, -1, text, sizeof text, nullptr, nullptr);
        fprintf(log, "%s\n", text);
    }
    fprintf(log, "--\n");
    fclose(log);
}

class FileDropTarget final : public ComObject<IDropTarget, IID_IDropTarget> {
  public:
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        hasFiles_ = data && data->QueryGetData(&format) == S_OK;
        *effect = hasFiles_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = hasFiles_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        *effect = DROPEFFECT_NONE;
        if (data && SUCCEEDED(data->GetData(&format, &medium))) {
            WriteDrop(static_cast<HDROP>(medium.hGlobal));
            ReleaseStgMedium(&medium);
            *effect = DROPEFFECT_COPY;
        }
        return S_OK;
    }

  private:
    bool hasFiles_ = false;
};

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        RevokeDragDrop(window);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 6) {
        return 2;
    }
    lstrcpynW(gLog, arguments[1], MAX_PATH);
    int x = _wtoi(arguments[2]), y = _wtoi(arguments[3]), width = _wtoi(arguments[4]), height = _wtoi(arguments[5]);
    LocalFree(arguments);
    if (FAILED(OleInitialize(nullptr))) {
        return 3;
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = TargetProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    windowClass.lpszClassName = L"QuenbyDropTargetClass";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"QuenbyDropTargetClass", L"QuenbyDropTarget", WS_POPUP | WS_VISIBLE,
                                  x, y, width, height, nullptr, nullptr, instance, nullptr);
    FileDropTarget* target = new FileDropTarget();
    RegisterDragDrop(window, target);
    target->Release();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    OleUninitialize();
    return 0;
}
