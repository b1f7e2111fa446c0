#pragma once

#include <windows.h>

// The cursor registry: every mouse cursor the program shows is loaded once
// and known by a small id (1-based, 0 for none). The system wait cursor is
// replaced by the animated hourglass file of the Windows cursors folder
// when that file loads, and the arrow by the replacement file given at
// initialisation when that text is not empty.

// The animated hourglass that stands in for IDC_WAIT.
constexpr char kHourglassCursorFile[] = "c:\\windows\\cursors\\Hourglas.ani";

// Empties the registry and remembers the instance whose cursor resources
// are asked for and the arrow's replacement file ("" for none).
void InitCursors(HINSTANCE instance, const char* arrowReplacement);

// The id of a cursor, loading and registering it the first time. system
// nonzero: name is a system cursor id (MAKEINTRESOURCE(IDC_ARROW)); zero:
// name is a cursor resource of the program, matched without regard to the
// case of ASCII letters. 0 when nothing could be loaded.
int GetCursorId(int system, const char* name);

// Makes the cursor current and remembers the one it replaced, which it
// answers. An unknown id changes nothing and answers null.
HCURSOR SetCursorById(int id);

// Puts back the cursor remembered by the last SetCursorById, once.
void RestoreCursor();

// Destroys the loaded cursors and empties the registry.
void FreeCursors();

// The number of registered cursors, and whether an entry is a system one.
int CursorCount();
int IsSystemCursorEntry(int id);
