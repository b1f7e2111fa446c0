/*
 * Carries one command from its arguments to the exit status: 0 when it went through, 1 when it
 * failed or was stopped, 2 when the command line was not usable. Paths are checked before the
 * engine starts. During the run the engine calls back into functions that gather hits, groups,
 * problems and progress in gRun. Afterwards the results are sorted, formatted as one string and
 * written to out, while progress, problems and errors go to err.
 */
#include "cli/cli_run.h"

#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/cli_engine.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/console.h"
#include "cli/keep_output.h"
#include "cli/result_order.h"
#include "cli/run_problems.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "likeness/likeness.h"
#include "likeness/run_frame.h"
#include "quenby_version.h"

namespace {

constexpr char kProgram[] = "likeness-cli";

// What the callbacks gather during one run; one run per process at a time.
struct CliRun {
    // Holds the extra results below the rate too; FormatHitsJson separates them later.
    std::vector<CliMatch> hits;
    std::vector<CliGroup> groups;
    CliProblems problems;
    int total = 0;  // candidate files of the run as last reported
    FILE* err = nullptr;
    bool showProgress = false;
    bool progressShown = false;
    // -1 differs from any real count, so the first report is not taken for a repeat.
    int lastTotal = -1, lastDone = -1;
    std::chrono::steady_clock::time_point lastShown;
};

// The callbacks get no pointer to the caller's data, so what they gather has to live at file
// level.
CliRun gRun;

// Like the other callbacks, answers 0 once the user has interrupted, which asks the engine to
// stop.
int QUENBY_CALL KeepHit(const char* path, double score) {
    gRun.hits.push_back({path, score});
    return !Interrupted();
}

int QUENBY_CALL KeepGroup(const char* reference, int count, LikenessMatch* items) {
    CliGroup group;
    group.reference = reference;
    for (int i = 0; i < count; ++i) {
        // A null path becomes an empty string, because a std::string must not be built from null.
        group.members.push_back({items[i].path ? items[i].path : "", items[i].score});
    }
    gRun.groups.push_back(group);
    return !Interrupted();
}

int QUENBY_CALL KeepProblem(int kind, const char* path) {
    NoteProblem(&gRun.problems, kind, path);
    return !Interrupted();
}

int QUENBY_CALL ShowProgress(int total, int done) {
    gRun.total = total;
    // A few updates a second are enough for the eye.
    auto now = std::chrono::steady_clock::now();
    // The report with done equal to total passes even within the 100 ms, so the line does not stay
    // on an older count.
    bool due = now - gRun.lastShown >= std::chrono::milliseconds(100) || (done == total && done > 0);
    if (gRun.showProgress && due && (total != gRun.lastTotal || done != gRun.lastDone)) {
        gRun.lastShown = now;
        // The carriage return writes over the previous text. With total 120, done 0 shows
        // "counting 120" and done 30 shows "30 / 120".
        fprintf(gRun.err, done == 0 ? "\rcounting %d" : "\r%d / %d", done == 0 ? total : done, total);
        fflush(gRun.err);
        gRun.lastTotal = total;
        gRun.lastDone = done;
        gRun.progressShown = true;
    }
    return !Interrupted();
}

void EndProgressLine() {
    if (gRun.progressShown) {
        // Forty blanks cover the longest progress text, two ten-digit numbers and " / ", which
        // takes 23 columns.
        fprintf(gRun.err, "\r%*s\r", 40, "");
        fflush(gRun.err);
    }
}

// A folder as the engine takes it: without a trailing separator (a root
// keeps its own).
std::string TrimFolder(std::string folder) {
    // With '/' as separator "pics//" becomes "pics", while "/" stays because of the size test. The
    // colon test keeps the separator of a drive root, which without it would name the drive's
    // current folder.
    while (folder.size() > 1 && folder.back() == kPathSeparator && folder[folder.size() - 2] != ':') {
        folder.pop_back();
    }
    return folder;
}

// The engine splits the source at its last separator.
std::string SourceWithFolder(const std::string& source) {
    // A bare "a.jpg" has no separator to split at, so it gets the current folder in front, as in
    // "./a.jpg".
    if (source.find(kPathSeparator) != std::string::npos) {
        return source;
    }
    return std::string(".") + kPathSeparator + source;
}

// A folder can exist and still refuse to be listed, so RunCli tries a listing with the pattern the
// walk uses. This lets it report the folder as unreadable rather than as holding no pictures.
bool FolderCanBeListed(const std::string& folder) {
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != kPathSeparator) {
        pattern += kPathSeparator;
    }
    pattern += "*.*";
    VexFindHandle listing = nullptr;
    VexFindData found;
    if (!VexFindFirstFile(&listing, pattern.c_str(), &found)) {
        return false;
    }
    VexFindClose(listing);
    return true;
}

int Fail(FILE* err, const std::string& message) {
    fprintf(err, "%s: %s\n", kProgram, message.c_str());
    return 1;
}

}  // namespace

int RunCli(int argc, const char* const* argv, FILE* out, FILE* err) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, &options, &error)) {
        fprintf(err, "%s: %s\n%s", kProgram, error.c_str(), CliUsage());
        return 2;
    }
    if (options.command == CliOptions::kHelp) {
        fputs(CliUsage(), out);
        return 0;
    }
    if (options.command == CliOptions::kVersion) {
        fprintf(out, "%s %s\n", kProgram, QUENBY_VERSION);
        return 0;
    }
    for (const std::string* path : {&options.source, &options.folder}) {
        // The buffers also hold the ending zero, so a path of exactly kPathBufferSize bytes is
        // already too long. For groups, source is empty and passes.
        if (path->size() >= static_cast<size_t>(kPathBufferSize)) {
            return Fail(err, "path too long (" + std::to_string(path->size()) + " bytes, at most " +
                                 std::to_string(kPathBufferSize - 1) + "): " + *path);
        }
    }
    std::string folder = TrimFolder(options.folder);
    VexFileStatus status;
    if (!VexGetFileStatus(folder.c_str(), &status) || status.mode != 2) {
        return Fail(err, "no such folder: " + options.folder);
    }
    if (!FolderCanBeListed(folder)) {
        return Fail(err, "cannot read folder: " + options.folder);
    }
    std::string source;
    if (options.command == CliOptions::kSearch) {
        source = SourceWithFolder(options.source);
        if (!VexGetFileStatus(source.c_str(), &status) || status.mode != 1) {
            return Fail(err, "no such source picture: " + options.source);
        }
    }

    // Clears what an earlier call in the same process gathered; it must come before the callbacks
    // are handed out.
    gRun = CliRun();
    gRun.err = err;
    gRun.showProgress = StderrIsTerminal();
    WatchInterrupt();
    if (options.nullEnded) {
        UseBinaryOutput(out);
    }
    SetProblemProc(KeepProblem);
    int result;
    if (options.command == CliOptions::kSearch) {
        result = RunEngineSearch(options, source.c_str(), folder.c_str(), KeepHit, ShowProgress, Interrupted);
    } else {
        result = RunEngineGroups(options, folder.c_str(), KeepGroup, ShowProgress, Interrupted);
    }
    SetProblemProc(nullptr);
    // Wipes the progress text before results and messages are written, as they may share the
    // terminal.
    EndProgressLine();

    std::string text, notes;
    if (options.command == CliOptions::kSearch) {
        SortBestFirst(&gRun.hits);
        // The JSON names source and folder as the user typed them, not in the adjusted forms given
        // to the engine.
        text = options.json        ? FormatHitsJson(options.source, options.folder, options.rate, gRun.hits)
               : options.nullEnded ? FormatHitsNullEnded(gRun.hits)
                                   : FormatHitsPlain(gRun.hits);
    } else if (options.keep == KeepRule::kNone) {
        SortGroupMembers(&gRun.groups);
        text = options.json        ? FormatGroupsJson(options.folder, gRun.groups)
               : options.nullEnded ? FormatGroupsNullEnded(gRun.groups)
                                   : FormatGroupsPlain(gRun.groups);
    } else if (result) {
        // Only a run that went through lists files to move: a stopped run
        // may have met only part of a group, and the rule would choose
        // among that part.
        SortGroupMembers(&gRun.groups);
        std::vector<KeptGroup> kept = ApplyKeepRule(gRun.groups, options.keep);
        text = options.json        ? FormatKeptJson(options.folder, options.keep, kept)
               : options.nullEnded ? FormatKeptNullEnded(kept)
                                   : FormatKeptPlain(kept);
        notes = FormatKeepNotes(kept, options.verbose, std::string(kProgram) + ": ");
    }
    // Written before result is looked at, so a stopped run still prints the hits or groups it had
    // gathered. With --keep, text is then empty.
    WriteOutput(out, text);
    fputs(FormatProblems(gRun.problems, options.verbose, std::string(kProgram) + ": ").c_str(), err);
    fputs(notes.c_str(), err);
    if (result) {
        // Nothing compared at all: no candidate file, or none that gave even
        // an extra result.
        if (options.command == CliOptions::kSearch && gRun.hits.empty() && (gRun.total == 0 || options.next > 0)) {
            // With --next 0 an empty list may just mean that nothing reached the rate, so then
            // only a total of 0 counts as no pictures. The exit status stays 0.
            fprintf(err, "%s: no pictures found in %s\n", kProgram, options.folder.c_str());
        }
        return 0;
    }
    // Asked first, because a stopped run also answers 0 and would otherwise be reported as an
    // unreadable source or an empty folder.
    if (Interrupted()) {
        return Fail(err, "stopped");
    }
    if (options.command == CliOptions::kSearch) {
        return Fail(err, "the search did not go through: " + options.source +
                             " could not be read as a picture, or a picture could not be decoded");
    }
    return Fail(err, "no pictures found in " + options.folder);
}
