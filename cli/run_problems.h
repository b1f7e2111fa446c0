#pragma once

#include <set>
#include <string>
#include <vector>

// The problems a run went past, as the engine told them, kept for the
// report at the end.
struct CliProblems {
    struct Kind {
        std::vector<std::string> paths;  // in the order met, each once
        std::set<std::string> seen;
    };
    Kind unreadableFiles, unreadableFolders, longPaths, unsavedCaches;
};

// Keeps one problem of the engine's kinds (LikenessProblem...); others are
// ignored.
void NoteProblem(CliProblems* problems, int kind, const char* path);

// The report for stderr, one line each, every line beginning with prefix:
// with verbose first every path with its problem, then a count for each
// kind that occurred. Empty when there was no problem.
std::string FormatProblems(const CliProblems& problems, bool verbose, const std::string& prefix);
