#pragma once

#include "outside/chooser/chooser.h"
#include "quenby/shell/settings.h"

// The settings the open-picture dialog keeps in the program's settings: its
// geometry, sort order, view size and options, handed over before each use
// and taken back after it.

// The request for the dialog: the program's instance, folder, name, icon
// and launch argument, and the dialog's twelve settings.
void FillChooserRequest(const AppSettings& settings, ChooserRequest* request);

// The twelve settings as the dialog handed them back.
void TakeChooserSettings(const ChooserRequest& request, AppSettings* settings);
