#pragma once

// The settings of the process, read once at start-up and written once at
// shutdown.

// Resets the record to the defaults (useJapanese from the interface
// language), then reads "Quenby.ini" over it when it exists.
void LoadSettings();

// Writes the whole record to "Quenby.ini"; a failure keeps the old file and
// is not reported.
void SaveSettings();
