#pragma once

#include <windows.h>

#include "quenby/commands/tool_table.h"

// The toolbar: a strip of seven picture buttons above the result list, in
// a child window of class QuenbyToolClass that the search panel creates.
// Each button is drawn disabled, normal, hot (raised, under the mouse) or
// pressed (sunken), in the current system button colours.

constexpr char kToolbarClassName[] = "QuenbyToolClass";

// Creates the image pool ToolCommandStack and the seven button records:
// each bitmap resource ("%sUpBmp" of the button's name) and its hot,
// pressed and disabled looks, with the handler. After InitImageStore and
// SetToolLabels; LayoutToolButtons follows.
void RegisterToolButtons();

// Destroys the pool of the button pictures; at shutdown, after the loop.
void FreeToolButtons();

// 0 while a search runs: the toolbar ignores the mouse. 1 restores it.
void SetToolbarActive(int active);

// Runs the command of a toolbar position (as a click on the button, the
// command menu and a double click on a result do): not without a selection
// when it needs one, nor while a file command runs. The buttons are
// refreshed afterwards. Answers the handler's result, 0 when it did not run.
int ExecuteToolCommand(int position);

// Redraws the buttons whose availability changed since they were drawn.
void RefreshToolButtons();

// The window procedure of QuenbyToolClass.
LRESULT CALLBACK ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
