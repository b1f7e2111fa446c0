#include "cli/cli_engine.h"

#include "likeness/run_frame.h"
#include "likeness/search.h"
#include "likeness/search_all.h"
#include "likeness/similarity.h"
#include "likeness/thorough_groups.h"

namespace {

int FormsOf(const CliOptions& options) {
    return (options.rotations ? kCompareTurns : 0) | (options.mirrors ? kCompareMirrors : 0);
}

}  // namespace

int RunEngineSearch(const CliOptions& options,
                    const char* source,
                    const char* folder,
                    LikenessHitProc hit,
                    LikenessProgressProc progress) {
    StartRun(hit, nullptr, progress, options.mode);
    return RunSearch(source, folder, options.subfolders, options.rate, options.next, FormsOf(options));
}

int RunEngineGroups(const CliOptions& options,
                    const char* folder,
                    LikenessGroupProc group,
                    LikenessProgressProc progress) {
    if (options.thorough) {
        return RunThoroughGroups(folder, options.subfolders, FormsOf(options), options.rate, group, progress,
                                 options.mode);
    }
    return RunSearchAll(folder, options.subfolders, FormsOf(options), group, progress, options.mode, options.rate);
}
