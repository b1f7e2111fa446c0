/*
 * Turns parsed command line options into one engine run: a search of a folder for a source
 * picture, or a grouping of a folder's pictures. With more than one worker, threads first fill the
 * signature caches; the run itself then follows on the calling thread. A stop during that
 * preparation answers 0 at once and the run is not started.
 */
#include "cli/cli_engine.h"

#include "cli/cli_jobs.h"
#include "likeness/run_frame.h"
#include "likeness/search.h"
#include "likeness/search_all.h"
#include "likeness/similarity.h"
#include "likeness/thorough_groups.h"
#include "likeness/walk.h"

namespace {

int FormsOf(const CliOptions& options) {
    return (options.rotations ? kCompareTurns : 0) | (options.mirrors ? kCompareMirrors : 0) |
           (options.crops ? kCompareCrops : 0);
}

// jobs is 0 when --jobs was not given, since the parser refuses a typed 0.
unsigned WorkersOf(const CliOptions& options) {
    return options.jobs ? options.jobs : DefaultWorkerCount();
}

}  // namespace

int RunEngineSearch(const CliOptions& options,
                    const char* source,
                    const char* folder,
                    LikenessHitProc hit,
                    LikenessProgressProc progress,
                    bool (*stop)()) {
    if (WorkersOf(options) > 1) {
        // The run prepares its source first and goes no further when that
        // fails; so does the preparation.
        StartRun(nullptr, nullptr, nullptr, options.mode);
        static SearchSource prepared;
        if (PrepareSource(source, RunParams(), &prepared) &&
            !PrepareSignatures(folder, options.subfolders, options.mode, WorkersOf(options), progress, stop)) {
            return 0;
        }
    }
    // The preparation started the run state with null callbacks, so it has to be started again
    // here for hit and progress to be set.
    StartRun(hit, nullptr, progress, options.mode);
    return RunSearch(source, folder, options.subfolders, options.rate, options.next, FormsOf(options));
}

int RunEngineGroups(const CliOptions& options,
                    const char* folder,
                    LikenessGroupProc group,
                    LikenessProgressProc progress,
                    bool (*stop)()) {
    // With one worker this answers 1 at once and the run computes the signatures itself.
    if (!PrepareSignatures(folder, options.subfolders, options.mode, WorkersOf(options), progress, stop)) {
        return 0;
    }
    if (options.thorough) {
        return RunThoroughGroups(folder, options.subfolders, FormsOf(options), options.rate, group, progress,
                                 options.mode, options.secondLook);
    }
    return RunSearchAll(folder, options.subfolders, FormsOf(options), group, progress, options.mode, options.rate);
}
