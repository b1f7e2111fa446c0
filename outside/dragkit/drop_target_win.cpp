/*
 * Lets a window receive dragged files by turning OLE's drop target calls into two callbacks. The
 * first callback is asked once, when the drag enters; its answer is kept in accepting_ and
 * repeated for each move of the pointer. The second is asked at the drop, and only if the first
 * agreed. OLE holds the target from registration until it is revoked.
 */
#include <ole2.h>
#include <shellapi.h>

#include <new>

#include "outside/dragkit/com_object.h"
#include "outside/dragkit/dragkit.h"

namespace {

// The files a data object carries, as a drop-file block the caller releases
// with ReleaseStgMedium; hGlobal null when there are none.
STGMEDIUM GetDroppedFiles(IDataObject* data) {
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (!data || FAILED(data->GetData(&format, &medium)) || medium.tymed != TYMED_HGLOBAL) {
        STGMEDIUM none = {};
        return none;
    }
    return medium;
}

// A drop target that asks the registration's callbacks.
class CallbackDropTarget final : public ComObject<IDropTarget, IID_IDropTarget> {
  public:
    CallbackDropTarget(HWND window, CDDropFilesProc canDrop, CDDropFilesProc dropped, void* data)
        : window_(window), canDrop_(canDrop), dropped_(dropped), data_(data) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
        accepting_ = Ask(canDrop_, data, point);
        return Answer(effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        accepting_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
        // The && keeps the second callback from being called for files that were refused on entry.
        accepting_ = accepting_ && Ask(dropped_, data, point);
        HRESULT result = Answer(effect);
        // No DragLeave follows a drop, so the state is cleared here for the next drag.
        accepting_ = false;
        return result;
    }

  private:
    bool Ask(CDDropFilesProc callback, IDataObject* data, POINTL point) {
        if (!callback) {
            return false;
        }
        POINT client = {point.x, point.y};
        // OLE gives the pointer in screen coordinates, while the callbacks expect client ones.
        ScreenToClient(window_, &client);
        STGMEDIUM files = GetDroppedFiles(data);
        int answer = callback(window_, static_cast<HDROP>(files.hGlobal), client.x, client.y, data_);
        // Released only after the callback returns, so the callback must not keep the handle.
        if (files.hGlobal) {
            ReleaseStgMedium(&files);
        }
        return answer != 0;
    }
    // On entry *effect holds what the source allows. Copy and link offered together leave copy,
    // and link alone leaves nothing.
    HRESULT Answer(DWORD* effect) {
        if (!effect) {
            return E_INVALIDARG;
        }
        *effect = accepting_ ? (*effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) : DROPEFFECT_NONE;
        return S_OK;
    }

    HWND window_;
    CDDropFilesProc canDrop_;
    CDDropFilesProc dropped_;
    void* data_;
    bool accepting_ = false;
};

}  // namespace

int QUENBY_CALL CDDragAcceptFiles(HWND window, CDDropFilesProc canDrop, CDDropFilesProc dropped, void* data) {
    if (!window) {
        return 0;
    }
    CallbackDropTarget* target = new (std::nothrow) CallbackDropTarget(window, canDrop, dropped, data);
    if (!target) {
        return 0;
    }
    // OLE keeps its own reference while the window is registered.
    HRESULT result = RegisterDragDrop(window, target);
    // Gives up the reference from creation; if the registration failed, this deletes the target.
    target->Release();
    return SUCCEEDED(result) ? 1 : 0;
}

void QUENBY_CALL CDDragUnacceptFiles(HWND window) {
    if (window) {
        RevokeDragDrop(window);
    }
}
