/*
 * Drags a block of file names out of a window with OLE drag and drop. CDDragSetFiles checks the
 * block and wraps a copy of it in a data object. It then hands that object and a drop source to
 * DoDragDrop, which returns only when the drag is over. Meanwhile the drop source decides when the
 * drag ends, and the data object answers the target's questions about formats. Both objects start
 * with one reference, held by CDDragSetFiles and released after the drag. The thread must have OLE
 * initialised beforehand.
 */
#include <ole2.h>
#include <shlobj.h>
#include <string.h>

#include <new>

#include "outside/dragkit/com_object.h"
#include "outside/dragkit/dragkit.h"

namespace {

// A copy of a memory block as movable global memory, which the receiver of
// a medium frees; null on failure.
HGLOBAL CopyGlobal(const void* bytes, SIZE_T size) {
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = copy ? GlobalLock(copy) : nullptr;
    // The lock can fail after the allocation succeeded; the new block is then freed here, as the
    // caller gets no handle to it.
    if (!target) {
        if (copy) {
            GlobalFree(copy);
        }
        return nullptr;
    }
    memcpy(target, bytes, size);
    GlobalUnlock(copy);
    return copy;
}

// Offers one drop-file block as CF_HDROP. It keeps its own copy, and every
// GetData hands out a further copy that the receiver releases, so no block
// is ever owned twice.
class FileDataObject final : public ComObject<IDataObject, IID_IDataObject> {
  public:
    // A factory instead of a public constructor, because the copy can fail and a constructor could
    // not report that. The caller owns the one reference of the object returned.
    static FileDataObject* Create(const void* block, SIZE_T size) {
        HGLOBAL files = CopyGlobal(block, size);
        if (!files) {
            return nullptr;
        }
        FileDataObject* object = new (std::nothrow) FileDataObject(files, size);
        // Without an object there is no destructor to free the copy, so it is freed here.
        if (!object) {
            GlobalFree(files);
        }
        return object;
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) {
            return E_INVALIDARG;
        }
        // The same test as QueryGetData, so that a format refused there is never delivered here.
        HRESULT offered = QueryGetData(format);
        if (offered != S_OK) {
            return offered;
        }
        // The block is movable, so its handle has to be locked to get an address.
        const void* bytes = GlobalLock(files_);
        HGLOBAL copy = bytes ? CopyGlobal(bytes, size_) : nullptr;
        GlobalUnlock(files_);
        if (!copy) {
            return E_OUTOFMEMORY;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        // With null here, ReleaseStgMedium frees the handle itself, which makes the receiver the
        // owner of the copy.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) {
            return E_INVALIDARG;
        }
        if (format->cfFormat != CF_HDROP) {
            return DV_E_FORMATETC;
        }
        // tymed is a set of bits: a target that accepts global memory or a stream passes, since
        // one common bit is enough.
        if (!(format->tymed & TYMED_HGLOBAL)) {
            return DV_E_TYMED;
        }
        return format->dwAspect == DVASPECT_CONTENT ? S_OK : DV_E_DVASPECT;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) {
            // The interface wants ptd set to null even when the call is not implemented.
            out->ptd = nullptr;
        }
        return E_NOTIMPL;
    }
    // Targets may leave notes (performed effect and the like); nothing here
    // needs them.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (!formats) {
            return E_INVALIDARG;
        }
        *formats = nullptr;
        // Only formats that can be fetched are listed; there are none to set, as SetData takes
        // nothing.
        if (direction != DATADIR_GET) {
            return E_NOTIMPL;
        }
        FORMATETC offered = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &offered, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    FileDataObject(HGLOBAL files, SIZE_T size) : files_(files), size_(size) {}
    ~FileDataObject() override { GlobalFree(files_); }

    HGLOBAL files_;
    // Kept beside the handle because GlobalSize may report more bytes than were asked for.
    SIZE_T size_;
};

// Drops on release of the left button, cancels on Escape.
class ButtonDropSource final : public ComObject<IDropSource, IID_IDropSource> {
  public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
        // Escape is tested first, so pressing it cancels even if the button is up at the same
        // moment.
        if (escapePressed) {
            return DRAGDROP_S_CANCEL;
        }
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// The bytes of a drop-file block whose header is plausible, or 0.
SIZE_T DropBlockSize(const void* block) {
    // For fixed global memory the handle and the address are the same, so the pointer serves both
    // for GlobalSize and as the header.
    SIZE_T size = GlobalSize(const_cast<void*>(block));
    // The header takes 20 bytes and the 2 more leave room for the end of the name list, so a block
    // under 22 bytes is refused.
    if (size < sizeof(DROPFILES) + 2) {
        return 0;
    }
    const DROPFILES* header = static_cast<const DROPFILES*>(block);
    // pFiles is the offset of the names, which must lie behind the header and inside the block.
    // The names themselves are not examined.
    return header->pFiles >= sizeof(DROPFILES) && header->pFiles < size ? size : 0;
}

}  // namespace

int QUENBY_CALL CDDragSetFiles(HWND window, void** block) {
    if (!block || !*block || (window && !IsWindow(window))) {
        return 0;
    }
    SIZE_T size = DropBlockSize(*block);
    if (!size) {
        return 0;
    }
    FileDataObject* data = FileDataObject::Create(*block, size);
    if (!data) {
        return 0;
    }
    ButtonDropSource* source = new (std::nothrow) ButtonDropSource();
    if (!source) {
        data->Release();
        return 0;
    }
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    // A target that still holds the data object keeps it alive with its own reference, and the
    // object has its own copy of the block.
    source->Release();
    data->Release();
    // The effect the target chose is not handed back: a drop answers 1 whatever it was.
    return result == DRAGDROP_S_DROP ? 1 : 0;
}
