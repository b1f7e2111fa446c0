#pragma once

// The values the program takes from its command line at start-up. They are
// set before the main window exists and never change afterwards.

// Field sizes, the terminator included.
constexpr int kProgramFolderSize = 1024;
constexpr int kLaunchArgumentSize = 512;
constexpr int kStartPathSize = 1024;

struct StartupValues {
    char programFolder[kProgramFolderSize];  // ends with a backslash, or empty
    char launchArgument[kLaunchArgumentSize];
    char sourcePath[kStartPathSize];    // the source picture to start with
    char searchFolder[kStartPathSize];  // sourcePath cut at its last backslash
    int japanese;                       // the interface language: 1 Japanese
};

// Fills the values from the program's arguments (argument 0 is the
// program's own path): quenby launch-argument [source-path [language]].
// An argument longer than its field is taken as absent: cut short it would
// name another file or pass on another launch argument.
void ParseCommandLine(int argc, const char* const* argv, StartupValues* values);

// The process-wide values, set once by start-up.
void SetStartupValues(const StartupValues& values);
const StartupValues& GetStartupValues();

// The interface language: nonzero for Japanese. Every text the program
// shows is chosen by it at the moment of use.
int IsJapaneseInterface();

const char* LaunchArgument();
const char* ProgramFolder();
