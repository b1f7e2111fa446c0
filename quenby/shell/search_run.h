#pragma once

#include <windows.h>

// The run side of the search panel: its start/stop state machine, the
// callbacks handed to the engine, the progress display and the status line.

// The creation steps that belong to the run: initial field values, check
// boxes, progress bar.
void InitSearchRun(HWND panel);

// Command 1: starts a run when the button reads the start text, else asks
// the running one to stop.
void StartOrStopSearch(HWND panel);

// 1 while the engine has not returned from a run, even one asked to stop.
int IsSearchRunning();

// Closing during a run: the run is stopped and the main window is closed
// once the engine has returned.
void CloseAfterRun(HWND mainWindow);

// Live check of the rate and next-count fields.
void CheckNumberField(HWND panel, int id);

// The folder chooser of button 1234.
void ChooseSearchFolder(HWND panel);

// Writes the status line unless it already reads the text (case ignored).
void ShowStatusText(const char* text);

// "%d / %d" and the bar; nothing happens when the text is unchanged.
void ShowProgress(int total, int done);

// Enables or disables the panel's inputs for a run.
void EnableSearchControls(int enable);
