#pragma once

#include <stddef.h>
#include <windows.h>

#include "tolvo/tolvo_protocol.h"

// The link between a list view and its Tolvo process, the helper that makes
// thumbnails in a process of its own. Each view has its own instance, found
// by a window name built from the view's handle.

// The window name of the view's instance, "Tolvo" and the view's handle in
// decimal. 1, or 0 when it does not fit.
int BuildTolvoWindowName(HWND view, char* buffer, size_t size);

// The command line that starts the view's instance: Tolvo.exe in the program
// folder (one backslash inserted when the folder does not end with one), the
// view's handle in decimal and the launch argument (empty when null). The
// program path is quoted when it holds a blank, so that no other file along
// the path can be started in its place. 1, or 0 when it does not fit.
int BuildTolvoCommandLine(const char* programFolder, HWND view, const char* launchArgument, char* buffer, size_t size);

// A ThumbnailRequest block of count records, each of flags (little-endian)
// and a zero-terminated path: 5 + n bytes per path of n bytes. The block comes
// from RasMalloc and belongs to the caller; null when count < 1 or memory ran
// out.
unsigned char* BuildThumbnailRequestBlock(const char* const* paths, int count, unsigned flags, DWORD* length);

// Where Tolvo.exe is (the program folder, with its trailing backslash) and
// the launch argument it is given; set once at start-up. Until it is set,
// views link to no Tolvo.
void SetTolvoProgram(const char* programFolder, const char* launchArgument);
// The view's instance as LinkTolvo finds or starts it with the values set
// above; null when none are set or Tolvo is not there.
HWND LinkViewToTolvo(HWND view);

// Finds the view's instance, or starts it and looks once more, and attaches
// it: 1536, then the thumbnail size and the background colour. Answers the
// Tolvo window, or null when there is none.
HWND LinkTolvo(HWND view, const char* programFolder, const char* launchArgument);

// Forgets the view's unanswered requests (when tolvo is known).
void CancelTolvo(HWND view, HWND tolvo);

// Sends a ThumbnailRequest block; the block stays the caller's and may be
// freed as soon as the call returns. 1 when it was posted.
int RequestTolvoThumbnails(HWND view, HWND tolvo, const void* block, DWORD length);

// Tells the instance that the view goes away (when tolvo is known).
void DetachTolvo(HWND view, HWND tolvo);
