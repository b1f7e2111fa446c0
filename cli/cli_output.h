#pragma once

#include <string>
#include <utility>
#include <vector>

// What a run reported, kept for printing.
struct CliMatch {
    std::string path;
    double score;
};

struct CliGroup {
    std::string reference;
    std::vector<CliMatch> members;
};

// One hit a line: the score with three decimals, a tab, the path.
std::string FormatHitsPlain(const std::vector<CliMatch>& hits);

// One group a line: the reference path, then for each member a tab, its
// score and a tab and its path.
std::string FormatGroupsPlain(const std::vector<CliGroup>& groups);

// The same as one JSON document. Hits below the rate are the extra results.
std::string FormatHitsJson(const std::string& source,
                           const std::string& folder,
                           double rate,
                           const std::vector<CliMatch>& hits);
std::string FormatGroupsJson(const std::string& folder, const std::vector<CliGroup>& groups);

// A JSON string literal of text, quotes included.
std::string JsonString(const std::string& text);
