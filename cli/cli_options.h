#pragma once

#include <string>

#include "cli/keep_rule.h"

// What the command line asks for.
struct CliOptions {
    enum Command { kSearch, kGroups, kHelp, kVersion } command = kHelp;
    bool subfolders = false;
    bool rotations = false;
    bool json = false;
    bool verbose = false;     // name every file and folder with a problem
    bool nullEnded = false;   // plain records ended by a zero byte
    bool mirrors = false;     // also compare the mirror image of the reference
    bool crops = false;       // also compare cropped forms of the pair
    bool thorough = false;    // groups: every picture may meet every similar one
    bool secondLook = false;  // thorough groups: pairs below the threshold in other tones join
    // Turned off by --no-mirrors, --no-crops, --no-second-look: groups
    // --thorough has mirrors, crops and the second look unless told so.
    bool noMirrors = false, noCrops = false, noSecondLook = false;
    double rate = 70.0;  // search: the hit rate; groups: the group threshold (90)
    unsigned jobs = 0;   // workers for the signatures not cached yet; 0: one per core
    unsigned next = 5;
    KeepRule keep = KeepRule::kNone;  // groups: list all but the file the rule keeps
    int mode = 4;                     // LikenessModePower
    std::string source;
    std::string folder;
};

// Parses the arguments after the program name. Answers false with a
// one-line message in error when the command line is not usable.
bool ParseCliOptions(int argc, const char* const* argv, CliOptions* options, std::string* error);

// The usage text, several lines.
const char* CliUsage();
