#include "outside/chooser/chooser.h"

#include <string.h>

#include "common/char_index.h"
#include "common/wide_text.h"
#include "outside/bitmill/bitmill.h"
#include "outside/chooser/dialog_hook.h"

namespace {

// The preview of the last dialog; the epilogue frees it.
PicturePreview gPreview = {nullptr, 0, 0};

// The filter text (zero-terminated pieces, an empty piece at the end) as
// UTF-16 in the same form; null for a null filter or when a piece cannot be
// converted.
wchar_t* NewWideFilter(const char* filter) {
    if (!filter) {
        return nullptr;
    }
    size_t total = 1;
    for (const char* piece = filter; *piece; piece += strlen(piece) + 1) {
        int length = TextToWide(piece, nullptr, 0);
        if (length <= 0) {
            return nullptr;
        }
        total += static_cast<size_t>(length);
    }
    wchar_t* wide = static_cast<wchar_t*>(RasMalloc(total * sizeof(wchar_t)));
    if (!wide) {
        return nullptr;
    }
    size_t used = 0;
    for (const char* piece = filter; *piece; piece += strlen(piece) + 1) {
        used += static_cast<size_t>(TextToWide(piece, wide + used, static_cast<int>(total - used)));
    }
    wide[used] = L'\0';
    return wide;
}

HINSTANCE ChooserModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ChooserModule), &module);
    return module;
}

// The file name and extension offsets of a path in the caller's record.
void SetNameOffsets(OPENFILENAMEA* openFile) {
    const char* path = openFile->lpstrFile;
    int separator = FindLastSeparator(path);
    int name = separator + 1;
    int dot = FindCharIndex(path + name, -1, '.', 0);
    openFile->nFileOffset = static_cast<WORD>(name);
    openFile->nFileExtension = static_cast<WORD>(dot >= 0 ? name + dot + 1 : 0);
}

// The caller's texts in UTF-16: the single texts converted as they are,
// the filter and a buffer for the chosen path made by CompleteWideRecord.
struct WideRecord {
    WideRecord(const char* shownTitle, const OPENFILENAMEA& openFile)
        : title(shownTitle), initialFolder(openFile.lpstrInitialDir), defaultExtension(openFile.lpstrDefExt) {}
    ~WideRecord() {
        RasFree(filter);
        RasFree(file);
    }
    WideRecord(const WideRecord&) = delete;
    WideRecord& operator=(const WideRecord&) = delete;

    WideText title;
    WideText initialFolder;
    WideText defaultExtension;
    wchar_t* filter = nullptr;
    wchar_t* file = nullptr;
};

// The filter and the path buffer of the record; 0 when one of the caller's
// texts cannot be converted or memory ran out.
int CompleteWideRecord(const char* shownTitle, const OPENFILENAMEA& openFile, WideRecord* record) {
    record->filter = NewWideFilter(openFile.lpstrFilter);
    // A path of n bytes needs at most n UTF-16 units.
    record->file = static_cast<wchar_t*>(RasMalloc(static_cast<size_t>(openFile.nMaxFile) * sizeof(wchar_t)));
    if (!record->file || (shownTitle && !record->title.get()) || (openFile.lpstrFilter && !record->filter) ||
        (openFile.lpstrInitialDir && !record->initialFolder.get()) ||
        (openFile.lpstrDefExt && !record->defaultExtension.get())) {
        return 0;
    }
    record->file[0] = L'\0';
    if (openFile.lpstrFile[0] &&
        TextToWide(openFile.lpstrFile, record->file, static_cast<int>(openFile.nMaxFile)) <= 0) {
        return 0;
    }
    return 1;
}

}  // namespace

extern "C" {

CHOOSER_API int QUENBY_CALL OpPicFileOpen(const char* title,
                                          OPENFILENAMEA* openFile,
                                          ChooserRequest* request,
                                          int /*reserved*/) {
    if (!openFile || openFile->lStructSize < CHOOSER_OPEN_FILE_RECORD_SIZE || !openFile->lpstrFile ||
        openFile->nMaxFile == 0) {
        return 0;
    }
    ClearPreview(&gPreview);
    const char* shownTitle = title ? title : openFile->lpstrTitle;
    WideRecord wide(shownTitle, *openFile);
    if (!CompleteWideRecord(shownTitle, *openFile, &wide)) {
        return 0;
    }
    DialogSession session = {request, &gPreview};
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = openFile->hwndOwner;
    dialog.hInstance = ChooserModule();
    dialog.lpstrFilter = wide.filter;
    dialog.nFilterIndex = openFile->nFilterIndex;
    dialog.lpstrFile = wide.file;
    dialog.nMaxFile = openFile->nMaxFile;
    dialog.lpstrInitialDir = wide.initialFolder.get();
    dialog.lpstrTitle = wide.title.get();
    dialog.lpstrDefExt = wide.defaultExtension.get();
    // One existing picture; the dialog's own part carries the preview.
    dialog.Flags = (openFile->Flags & ~(OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATEHANDLE)) | OFN_EXPLORER |
                   OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    dialog.lCustData = reinterpret_cast<LPARAM>(&session);
    dialog.lpfnHook = OpenPictureHook;
    dialog.lpTemplateName = L"CHOOSERPREVIEW";

    int chosen = 0;
    if (GetOpenFileNameW(&dialog) && wide.file[0] &&
        WideToCodePageText(wide.file, openFile->lpstrFile, static_cast<int>(openFile->nMaxFile))) {
        SetNameOffsets(openFile);
        openFile->nFilterIndex = dialog.nFilterIndex;
        chosen = 1;
    }
    return chosen;
}

CHOOSER_API void QUENBY_CALL OpPicFileEpilogue(void) {
    ClearPreview(&gPreview);
}

}  // extern "C"
