#pragma once

// chooser: the open-picture dialog. The system's open-file dialog, placed and
// sized where the user left it last time, with a preview of the picture under
// the selection beside the file list.

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include <commdlg.h>

#include "common/callconv.h"

#ifdef CHOOSER_BUILD
#define CHOOSER_API __declspec(dllexport)
#else
#define CHOOSER_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The settings the dialog is handed and hands back: seventeen 4-byte fields,
// 68 bytes, a layout shared with its callers. The dialog reads and writes its
// window geometry (srcMaximum, srcX, srcY, srcW, srcH, screen pixels),
// smooths its preview when beautyZoomOut is nonzero and speaks Japanese when
// useJapanese is nonzero; it hands the other settings back as it got them.
// The four texts are borrowed for the call.
typedef struct ChooserRequest {
    HINSTANCE instance;           // the program's instance
    int32_t useJapanese;          // offset 4
    int32_t beautyZoomOut;        // 8
    int32_t expandOpenDir;        // 12
    int32_t srcChooserSortOrdUp;  // 16
    int32_t srcChooserSortType;   // 20
    int32_t zrsdSaveDrive;        // 24
    int32_t srcPictViewSize;      // 28
    const char* programFolder;    // 32
    const char* applicationName;  // 36
    const char* iconName;         // 40
    const char* launchArgument;   // 44
    int32_t srcMaximum;           // 48
    int32_t srcX;                 // 52
    int32_t srcY;                 // 56
    int32_t srcW;                 // 60
    int32_t srcH;                 // 64
} ChooserRequest;

// The open-file record in the form the callers build: the fields up to
// lpTemplateName, 76 bytes on the 32-bit system.
#define CHOOSER_OPEN_FILE_RECORD_SIZE 76

// Shows the modal open-picture dialog. openFile: the caller's record of at
// least CHOOSER_OPEN_FILE_RECORD_SIZE bytes; its owner, filter (pairs of
// zero-terminated description and patterns, one more zero at the end), file
// buffer (the starting file; nMaxFile bytes), initial folder, flags and
// default extension are used; title (UTF-8, or null for the record's own)
// names the dialog. Answers 1 when a picture was chosen: its path, in the
// system code page, then stands in the file buffer, with nFileOffset and
// nFileExtension set. Answers 0 when the dialog was cancelled, failed, or the
// chosen path does not fit the buffer (a cut path would name another file);
// the buffer then holds what it held. The geometry fields of request (which
// may be null) come back with the dialog's last position, size and maximised
// state, also when it was cancelled. reserved is 0.
CHOOSER_API int QUENBY_CALL OpPicFileOpen(const char* title,
                                          OPENFILENAMEA* openFile,
                                          ChooserRequest* request,
                                          int reserved);

// Releases what the last OpPicFileOpen kept (its last preview picture).
// Called after every OpPicFileOpen, whatever it answered.
CHOOSER_API void QUENBY_CALL OpPicFileEpilogue(void);

#ifdef __cplusplus
}

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(ChooserRequest) == 68, "ChooserRequest is a shared 68-byte record");
static_assert(offsetof(ChooserRequest, programFolder) == 32, "ChooserRequest layout");
static_assert(offsetof(ChooserRequest, srcMaximum) == 48, "ChooserRequest layout");
static_assert(offsetof(ChooserRequest, srcH) == 64, "ChooserRequest layout");
static_assert(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR) == CHOOSER_OPEN_FILE_RECORD_SIZE,
              "the 76-byte open-file record");
#endif
#endif
