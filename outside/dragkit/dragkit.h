#pragma once

// dragkit: clipboard and drag-and-drop services of the program, and the
// names of the shell's special folders.

#include "common/callconv.h"

#include <windows.h>

#ifdef DRAGKIT_BUILD
#define DRAGKIT_API __declspec(dllexport)
#else
#define DRAGKIT_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Bytes of the buffer that GetSHDisplayName fills, the terminator included.
#define DRAGKIT_SHELL_NAME_SIZE 512

// Prepares the thread for the clipboard and OLE drag and drop. Called once
// early at start-up, on the user-interface thread, with all arguments 0
// (they are reserved). Answers 1, or 0 when OLE could not be started: the
// program then runs without drag and drop.
DRAGKIT_API int QUENBY_CALL
ClipAndDragInitialize(void* reserved1, void* reserved2, void* reserved3, void* reserved4, int reserved5);

// Undoes ClipAndDragInitialize; the last call before the program ends.
DRAGKIT_API void QUENBY_CALL ClipAndDragEpilogue(void);

// Asked about files dragged over a registered window (the first callback of
// CDDragAcceptFiles, when they enter) and dropped on it (the second). files
// is the shell's drop-file block of the drag, valid during the call (null
// when the drag carries no files); x, y the pointer in the window's client
// coordinates; data the registration's. Answer nonzero to take the files.
typedef int(QUENBY_CALL* CDDropFilesProc)(HWND window, HDROP files, int x, int y, void* data);

// Registers the window as an OLE drop target whose answers come from the
// callbacks; a callback answering 0 (or absent) refuses the files, and the
// pointer shows that nothing can be dropped there. Answers 1 when the
// window was registered. Needs ClipAndDragInitialize.
DRAGKIT_API int QUENBY_CALL CDDragAcceptFiles(HWND window,
                                              CDDropFilesProc canDrop,
                                              CDDropFilesProc dropped,
                                              void* data);

// Revokes the registration; before the window is destroyed.
DRAGKIT_API void QUENBY_CALL CDDragUnacceptFiles(HWND window);

// Drags the files of a drop-file block (a DROPFILES header and the names,
// in fixed global memory such as the raster layer's RasGMalloc gives) from
// the window with OLE drag and drop, offering them to be copied or moved,
// until the button is released or Escape pressed. The block stays the
// caller's: the drag works on a copy, so *block is never changed. Answers
// 1 when the files were dropped on a target, 0 when the drag was cancelled
// or could not start.
DRAGKIT_API int QUENBY_CALL CDDragSetFiles(HWND window, void** block);

// The file-system path of a shell special folder (a CSIDL number, such as
// 26 for the per-user application data folder) in the system code page,
// into a buffer of DRAGKIT_SHELL_NAME_SIZE bytes. Answers 1 with the path;
// 0 with an empty text when the folder has no path, or its path does not
// fit or cannot be written in the code page (a shortened or altered path
// would name another folder).
DRAGKIT_API int QUENBY_CALL GetSHDisplayName(int folder, char* buffer);

#ifdef __cplusplus
}
#endif
