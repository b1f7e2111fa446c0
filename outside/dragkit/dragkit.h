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
