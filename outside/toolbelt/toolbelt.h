#pragma once

// toolbelt: window utilities shared by the program's windows and the
// engine: message boxes in the interface language, popup menus, scroll bars,
// the folder chooser and the kind of the running system.
//
// Texts that the program shows (message, caption, title) are UTF-8; a text
// that is not valid UTF-8 is read in the system code page instead. Paths
// (the folder buffer) are in the system code page, as every path is.

#include "common/callconv.h"

#ifdef _WIN32
#include <windows.h>
#ifdef TOOLBELT_BUILD
#define TOOLBELT_API __declspec(dllexport)
#else
#define TOOLBELT_API __declspec(dllimport)
#endif
#else
#define TOOLBELT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The answer of VexGetWindowsKind: a family bit and a version number.
//   0x10 | n: the Windows 95 family; n = 1 Windows 95, 2 Windows 98, 3 Me.
//   0x20 | n: the NT family, whose file names are UTF-16 (also in drop-file
//   blocks); n = 1 NT 4 and older, 2 2000, 3 XP and Server 2003, 4 Vista,
//   5 Windows 7, 6 Windows 8, 7 Windows 8.1, 8 Windows 10 and later.
// So 17 is Windows 95, which has no "MS UI Gothic" font.
// On POSIX systems the answer is 0x20 with version 0: file names there are
// not bound to an 8-bit code page and network folders must not be pruned,
// so the engine treats the system like a current Windows.
#define VEX_KIND_WINDOWS_95_FAMILY 0x10
#define VEX_KIND_NT_FAMILY 0x20
#define VEX_KIND_VERSION_MASK 0x0F

TOOLBELT_API int QUENBY_CALL VexGetWindowsKind(void);

#ifdef _WIN32

// A modal message box whose buttons read in Japanese (japanese != 0) or
// English whatever the language of the system. style is a MessageBox style;
// the answer is the button id (IDOK, IDYES, ...), 0 when no box could be
// shown.
TOOLBELT_API int QUENBY_CALL VexMsgBox(HWND owner, const char* text, const char* caption, UINT style, int japanese);

// Shows a popup menu at screen coordinates x, y for the owner window and
// answers the chosen item id, 0 for none. flags are TrackPopupMenu flags;
// without TPM_RETURNCMD the choice is also sent to the owner as WM_COMMAND.
// reserved is 0; rect, when given, is an area of the screen the menu keeps
// clear of. The menu stays the caller's, who destroys it.
TOOLBELT_API int QUENBY_CALL
VexTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Sets a scroll bar (bar SB_HORZ 0 or SB_VERT 1) to a position between
// minimum and maximum, the largest position a view can scroll to, with a
// page of page units; redraw != 0 repaints the bar. Answers 1, 0 for a bad
// window.
TOOLBELT_API int QUENBY_CALL
SetScrollParam(HWND window, int bar, int position, int minimum, int maximum, int page, int redraw);

// Called by ScrollMessageProc when the position changed: changed is 1 and
// position the new position; data is the caller's. Answers nonzero.
typedef int(QUENBY_CALL* VexScrollProc)(int changed, HWND window, int bar, int position, void* data);

// Turns a scroll request into a new position inside the bar's range, sets
// the bar and calls the callback when the position changed. code is the
// first parameter of WM_VSCROLL or WM_HSCROLL: its low word the scroll code
// (SB_LINEUP, SB_PAGEDOWN, SB_THUMBTRACK, ...); the high word is not read,
// the track position is taken from the bar itself. lineStep is the number
// of units of a line step (at least 1); reserved is 0. Answers 1 when the
// position changed, else 0.
TOOLBELT_API int QUENBY_CALL
ScrollMessageProc(HWND window, int bar, int code, VexScrollProc callback, void* data, int lineStep, int reserved);

// The system's folder chooser, opened on the folder in the buffer (size
// bytes, at least 1). flags is 1. Answers 1 when the user chose a folder of
// the file system, whose path then stands in the buffer; 0 leaves the
// buffer as it was (also when the chosen path does not fit).
TOOLBELT_API int QUENBY_CALL GetDirNameWithList22(HWND owner, const char* title, char* folder, int size, int flags);

#endif

#ifdef __cplusplus
}
#endif
