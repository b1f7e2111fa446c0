/*
 * Ties the process's record to its file, finding the path anew for each load and save; without a
 * path, loading leaves the defaults and saving does nothing.
 */
#include "quenby/shell/settings_store.h"

#include "quenby/shell/settings.h"
#include "quenby/shell/settings_location.h"
#include "quenby/shell/startup_values.h"

void LoadSettings() {
    ResetSettings(&Settings(), IsJapaneseInterface());
    char path[kSettingsPathSize];
    if (FindSettingsPath(path, sizeof path)) {
        ReadSettingsFile(path, &Settings());
    }
}

void SaveSettings() {
    char path[kSettingsPathSize];
    if (FindSettingsPath(path, sizeof path)) {
        WriteSettingsFile(path, Settings());
    }
}
