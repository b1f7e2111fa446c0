/*
 * Collects problems by kind and turns them into lines of text. NoteProblem finds the list for a
 * kind through KindOf and adds a path to it once; FormatProblems walks kKindTexts, whose member
 * pointers lead to the same lists, so the order of its rows is the order of the output.
 */
#include "cli/run_problems.h"

#include "likeness/likeness.h"

namespace {

struct KindText {
    // A pointer to member, so the constant table can be applied to whichever CliProblems object is
    // passed in.
    const CliProblems::Kind CliProblems::*kind;
    const char* eachPath;  // before each path with --verbose
    const char* one;       // the count line for one
    const char* many;      // the count line for more, N standing for the count
};

const KindText kKindTexts[] = {
    {&CliProblems::unreadableFiles, "cannot read file: ", "1 file could not be read", "N files could not be read"},
    {&CliProblems::unreadableFolders, "cannot read folder: ", "1 folder could not be read",
     "N folders could not be read"},
    {&CliProblems::longPaths, "path too long: ", "1 path of 1024 bytes or more was left out",
     "N paths of 1024 bytes or more were left out"},
    {&CliProblems::unsavedCaches, "cache not saved: ", "the signature cache of 1 folder could not be saved",
     "the signature caches of N folders could not be saved"},
};

CliProblems::Kind* KindOf(CliProblems* problems, int kind) {
    switch (kind) {
        case LikenessProblemUnreadableFile:
            return &problems->unreadableFiles;
        case LikenessProblemUnreadableFolder:
            return &problems->unreadableFolders;
        case LikenessProblemLongPath:
            return &problems->longPaths;
        case LikenessProblemCacheNotSaved:
            return &problems->unsavedCaches;
    }
    // For a kind not handled above NoteProblem gets null and drops the report.
    return nullptr;
}

}  // namespace

void NoteProblem(CliProblems* problems, int kind, const char* path) {
    CliProblems::Kind* of = KindOf(problems, kind);
    std::string text = path ? path : "";
    // insert answers false in second for a path already seen; seen filters repeats while paths
    // keeps the order of first reports.
    if (of && of->seen.insert(text).second) {
        of->paths.push_back(text);
    }
}

std::string FormatProblems(const CliProblems& problems, bool verbose, const std::string& prefix) {
    std::string out;
    bool any = false;
    if (verbose) {
        for (const KindText& text : kKindTexts) {
            for (const std::string& path : (problems.*text.kind).paths) {
                out += prefix + text.eachPath + path + "\n";
            }
        }
    }
    for (const KindText& text : kKindTexts) {
        size_t count = (problems.*text.kind).paths.size();
        if (count == 0) {
            continue;
        }
        std::string line = count == 1 ? text.one : text.many;
        if (count > 1) {
            // Replaces the first capital N, so a text for many must not hold another one before
            // it: with 3, "N files could not be read" becomes "3 files could not be read".
            line.replace(line.find('N'), 1, std::to_string(count));
        }
        out += prefix + line + "\n";
        any = true;
    }
    // The hint appears only when something was counted and the paths were not already listed.
    if (any && !verbose) {
        out += prefix + "--verbose names them\n";
    }
    return out;
}
