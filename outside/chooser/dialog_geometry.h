#pragma once

#include <windows.h>

#include "outside/chooser/chooser.h"

// The dialog's window geometry, taken from the request when it opens and
// written back into it when it ends.

// Puts the dialog at the request's place and size, inside the work area of
// its screen, maximised when srcMaximum is set. The system keeps it from
// becoming smaller than its controls need.
void PlaceDialog(HWND dialog, const ChooserRequest& request);

// Writes the dialog's place, size and maximised state into request: the
// restored rectangle when it is maximised.
void RememberGeometry(HWND dialog, ChooserRequest* request);
