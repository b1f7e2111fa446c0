/*
 * Supplies the system's folders and the folder-making step to ComposeSettingsPath; a folder that
 * cannot be found goes in as an empty text.
 */
#include "quenby/shell/settings_location.h"

#include <windows.h>

#include "folderkit/folderkit.h"
#include "outside/dragkit/dragkit.h"

static int EnsureFolder(const char* folder) {
    VexFileStatus status;
    if (VexGetFileStatus(folder, &status) && status.mode == 2) {
        return 1;
    }
    // CreateDirectoryA fails for a folder that already exists, hence the check before it.
    return CreateDirectoryA(folder, nullptr) ? 1 : 0;
}

int FindSettingsPath(char* path, int size) {
    char appData[DRAGKIT_SHELL_NAME_SIZE];
    if (!GetSHDisplayName(26, appData)) {
        appData[0] = '\0';
    }
    char windowsFolder[kSettingsFolderSize];
    UINT length = GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    // Zero is a failure; a larger result than fits is the size needed, with no usable text.
    if (length == 0 || length >= sizeof windowsFolder) {
        windowsFolder[0] = '\0';
    }
    return ComposeSettingsPath(appData, windowsFolder, EnsureFolder, path, size);
}
