#pragma once

#include "cli/cli_options.h"
#include "likeness/likeness.h"

// The engine's runs as the command line asks for them. The command line
// links the engine itself, so it can reach what the library's two exports
// leave out: the mirror image of the reference, another group threshold,
// the thorough grouping, and the signatures computed on worker threads
// (--jobs) before the run, which itself stays on the calling thread. Each
// answers as the matching export does; stop tells whether the user asked to
// stop.

int RunEngineSearch(const CliOptions& options,
                    const char* source,
                    const char* folder,
                    LikenessHitProc hit,
                    LikenessProgressProc progress,
                    bool (*stop)());

int RunEngineGroups(const CliOptions& options,
                    const char* folder,
                    LikenessGroupProc group,
                    LikenessProgressProc progress,
                    bool (*stop)());
