#pragma once

// Where "Quenby.ini" lives: "<application data>\Tamberlyworks\Quenby.ini",
// or "<Windows folder>\Quenby.ini" when the application data folder is
// unknown or its sub-folder cannot be made.

// Bytes of the folder texts the location is built from.
constexpr int kSettingsFolderSize = 512;
constexpr int kSettingsPathSize = 1024;

// Makes sure the folder exists, creating it when needed; 1 when it exists.
typedef int (*EnsureFolderProc)(const char* folder);

// Composes the settings file's path from the application data folder (may
// be empty) and the Windows folder, with ensureFolder for the maker's
// sub-folder. 0 with an empty path when neither folder gives a place.
int ComposeSettingsPath(const char* appDataFolder,
                        const char* windowsFolder,
                        EnsureFolderProc ensureFolder,
                        char* path,
                        int size);

// The settings file of this system, computed afresh; 0 when there is none.
int FindSettingsPath(char* path, int size);
