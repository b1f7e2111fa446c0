#pragma once

#include "quenby/commands/command_context.h"

// The operations on picture files: delete to the recycle bin, open with the
// associated program, view the selected results, make a result the source
// picture, and the drop-file block of a drag-out. Those without a path work
// on the result list's selection, read when they start. Boxes and shell
// deletions are owned by CommandOwnerWindow(); texts follow
// CommandsInJapanese().
//
// Opening a file keeps the program's messages flowing for a while (the
// settling time), so the user can act meanwhile: select, redraw, open the
// menus. While a command runs, no second one starts: each answers 0 (or
// does nothing) at once, the toolbar and the menus show the file commands
// disabled, and the shell starts no search and switches no tab
// (IsFileCommandRunning).

// Opens the file with its associated program; on failure (absent or empty
// path, no picture extension, the shell refused) beeps and shows the path
// with "could not execute." under "Open File". 1 on success.
int OpenWithShell(const char* path);

// Opens the file with its associated program and keeps dispatching messages
// for 2000 ms. Only files whose extension the raster layer lists as a
// picture type are opened. 1 on success, 0 on failure (nothing shown).
int LaunchAndSettle(const char* path);

// Sends one file to the recycle bin (deleted outright while Shift is
// held), with the shell's confirmation. No list is refreshed. A path that
// does not fit the 2048-byte name list with its two closing zeros is
// refused.
void DeleteOneFile(const char* path);

// The Delete command: the selected results, the last first, go to the
// recycle bin as DeleteOneFile's file does; the list is refreshed after, so
// only entries whose files are gone disappear.
void DeleteSelectedFiles();

// The View command: opens every selected result in index order, each with
// its settling time, asking first from 5 files on.
void ViewSelectedFiles();

// The SRCCHG command: the one selected result becomes the source picture
// (through the source-change handler); with another count a message says
// that the command works with one file. 1 when the path was handed on.
int ChangeSourceToSelected();

// The source-image page's change operation, which ChangeSourceToSelected
// and the group menu hand their path to (a copy, valid during the call).
void SetSourceChangeHandler(void (*handler)(const char* path));

// Hands a copy of the path to the source-change handler later, from the
// message loop: the change may switch tabs and so destroy the window whose
// handler asks for it.
void PostSourceChange(const char* path);

// The drop-file block of the selected results in index order (see
// quenby/lists/drop_file_block.h), from RasGMalloc, or null.
void* BuildDropFileList();

// 1 while a file command runs (deleting, opening, settling).
int IsFileCommandRunning();

// Destroys the window that carries posted source changes; at shutdown.
void ReleaseFileCommands();
