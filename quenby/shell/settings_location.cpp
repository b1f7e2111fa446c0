/*
 * Builds the settings file's path in the caller's buffer. The application data folder is tried
 * first; the Windows folder takes over when that one is null, empty, too long or its sub-folder
 * cannot be ensured. An empty folder text marks a failed candidate, so the later steps test only
 * its first byte.
 */
#include "quenby/shell/settings_location.h"

#include <stdio.h>
#include <string.h>

#include "common/char_index.h"

static const char kMakerFolder[] = "\\Tamberlyworks";

// Copies folder into text without one trailing backslash; 0 when it does
// not fit.
static int CopyWithoutTrailingBackslash(const char* folder, char* text, int size) {
    text[0] = '\0';
    if (!folder) {
        return 1;
    }
    int length = static_cast<int>(strlen(folder));
    if (length >= size) {
        return 0;
    }
    memcpy(text, folder, length + 1);
    if (length > 0 && FindCharIndex(text, length, '\\', 0) == length - 1) {
        text[length - 1] = '\0';
    }
    return 1;
}

int ComposeSettingsPath(const char* appDataFolder,
                        const char* windowsFolder,
                        EnsureFolderProc ensureFolder,
                        char* path,
                        int size) {
    if (!path || size <= 0) {
        return 0;
    }
    path[0] = '\0';
    // The extra room is for the sub-folder appended below, its terminator included.
    char folder[kSettingsFolderSize + sizeof kMakerFolder];
    if (!CopyWithoutTrailingBackslash(appDataFolder, folder, kSettingsFolderSize)) {
        folder[0] = '\0';
    }
    if (folder[0]) {
        strcat(folder, kMakerFolder);
        if (!ensureFolder || !ensureFolder(folder)) {
            folder[0] = '\0';
        }
    }
    if (!folder[0] && !CopyWithoutTrailingBackslash(windowsFolder, folder, kSettingsFolderSize)) {
        folder[0] = '\0';
    }
    if (!folder[0]) {
        return 0;
    }
    // snprintf answers the length the full text needs, so size or more means a cut path, which is
    // emptied.
    int length = snprintf(path, size, "%s\\%s%s", folder, "Quenby", ".ini");
    if (length < 0 || length >= size) {
        path[0] = '\0';
        return 0;
    }
    return 1;
}
