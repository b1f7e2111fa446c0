#pragma once

#include <windows.h>

// The program's texts are UTF-8 in the source; they reach the screen
// through the wide-character calls, so they read right whatever code page
// the system uses. A text that is not valid UTF-8 (a path of a system whose
// code page is not UTF-8) is read in the system code page instead.

// SetWindowTextW and SetDlgItemTextW with such a text; 1 on success.
int SetWindowTextUtf8(HWND window, const char* text);
int SetDlgItemTextUtf8(HWND dialog, int id, const char* text);

// A window's text as UTF-8 into buffer (size bytes); 1 when it fit whole,
// else 0 with an empty buffer.
int GetWindowTextUtf8(HWND window, char* buffer, int size);

// Paths are 8-bit text in the system code page, as the file calls take
// them. A path field is written and read in that code page alone, so any
// name comes back as it went in, also one whose bytes happen to be valid
// UTF-8.
int SetDlgItemPathText(HWND dialog, int id, const char* path);
// The field's path into buffer (size bytes); 1 when it fit whole and the
// code page has every character, else 0 with an empty buffer.
int GetDlgItemPathText(HWND dialog, int id, char* buffer, int size);

// A path as UTF-8 into buffer (size bytes), for a program text that shows
// it; 1 when it fit whole, else 0.
int PathToUtf8(const char* path, char* buffer, int size);

// "text - path" (text a program text, each part converted its own way), or
// the path alone when text is null; 1 on success.
int SetWindowTextWithPath(HWND window, const char* text, const char* path);
