#pragma once

#include <stdint.h>

// The values the program keeps between runs in "Quenby.ini". The program
// reads mainMaximum and the main window's geometry; the src... values and
// the other booleans belong to the open-picture dialog, which the program
// only stores and hands over.
struct AppSettings {
    int32_t mainMaximum;
    int32_t useJapanese;
    int32_t beautyZoomOut;
    int32_t zrsdSaveDrive;
    int32_t mainX;
    int32_t mainY;
    int32_t mainW;
    int32_t mainH;
    int32_t srcMaximum;
    int32_t expandOpenDir;
    int32_t srcChooserSortOrdUp;
    int32_t srcChooserSortType;
    int32_t srcPictViewSize;
    int32_t srcX;
    int32_t srcY;
    int32_t srcW;
    int32_t srcH;
};

// The one record of the process; other modules read and write its fields.
AppSettings& Settings();

// The defaults; useJapanese follows the interface language.
void ResetSettings(AppSettings* settings, int japanese);

// Applies one line of a settings file: "key = value" with the tolerant
// scanners; lines of no known key or with an unusable value change nothing.
void ApplySettingsLine(const char* line, AppSettings* settings);

// Reads a settings file over the record, which keeps the values of every
// key the file does not set. 0 when the file cannot be opened.
int ReadSettingsFile(const char* path, AppSettings* settings);

// Writes the whole record as a settings file. The text goes to a temporary
// file beside it, which replaces the old file only when it is complete, so
// a failed or interrupted save leaves the earlier settings in place.
// 1 when the file was replaced.
int WriteSettingsFile(const char* path, const AppSettings& settings);

// Parses an integer value: an optional '-' and one or more digits, nothing
// else, within the 32-bit range. 1 with the value, else 0.
int ParseSettingsInteger(const char* token, int length, int32_t* value);
