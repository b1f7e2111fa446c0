/*
 * Splits the command line into fixed-size fields and keeps one process-wide copy. ParseCommandLine
 * writes only to the caller's struct; the getters see its result once SetStartupValues has copied
 * it, and answer zero or empty strings before that.
 */
#include "quenby/shell/startup_values.h"

#include <string.h>

#include "common/ascii_case.h"
#include "common/char_index.h"

static StartupValues gStartupValues = {};

// Copies text when it fits the field, else leaves the field empty.
static void CopyWhole(char* field, int size, const char* text) {
    field[0] = '\0';
    if (text && strlen(text) < static_cast<size_t>(size)) {
        strcpy(field, text);
    }
}

void ParseCommandLine(int argc, const char* const* argv, StartupValues* values) {
    memset(values, 0, sizeof *values);
    if (argc >= 1) {
        CopyWhole(values->programFolder, kProgramFolderSize, argv[0]);
        // Keep the folder with its backslash; a bare name has no folder.
        int cut = FindCharIndex(values->programFolder, -1, '\\', 0);
        values->programFolder[cut + 1] = '\0';
    }
    if (argc >= 2) {
        CopyWhole(values->launchArgument, kLaunchArgumentSize, argv[1]);
    }
    if (argc >= 3) {
        CopyWhole(values->sourcePath, kStartPathSize, argv[2]);
    }
    if (argc >= 4 && argv[3]) {
        values->japanese = EqualsIgnoringAsciiCase(argv[3], "True");
    }
    // A source path without a backslash stays whole here, unlike the program folder above.
    strcpy(values->searchFolder, values->sourcePath);
    int cut = FindCharIndex(values->searchFolder, -1, '\\', 0);
    if (cut >= 0) {
        values->searchFolder[cut] = '\0';
    }
}

void SetStartupValues(const StartupValues& values) {
    gStartupValues = values;
}

const StartupValues& GetStartupValues() {
    return gStartupValues;
}

int IsJapaneseInterface() {
    return gStartupValues.japanese;
}

const char* LaunchArgument() {
    return gStartupValues.launchArgument;
}

const char* ProgramFolder() {
    return gStartupValues.programFolder;
}
