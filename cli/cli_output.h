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

// The same with every record ended by a zero byte instead of a line end,
// for names that hold line ends or tabs: a hit is its score, a tab and its
// path; a group is its reference path, then each member's score, a tab and
// path, then an empty record.
std::string FormatHitsNullEnded(const std::vector<CliMatch>& hits);
std::string FormatGroupsNullEnded(const std::vector<CliGroup>& groups);

// The same as one JSON document, always valid UTF-8. Hits below the rate
// are the extra results. A path that is not valid UTF-8 is written with
// U+FFFD for each byte that is none, and beside it a member of the same
// name with "Hex" appended ("pathHex", "folderHex") holding the path's bytes
// exactly, two lower-case hexadecimal digits each.
std::string FormatHitsJson(const std::string& source,
                           const std::string& folder,
                           double rate,
                           const std::vector<CliMatch>& hits);
std::string FormatGroupsJson(const std::string& folder, const std::vector<CliGroup>& groups);

// A JSON string literal of text, quotes included; bytes that are no UTF-8
// become U+FFFD.
std::string JsonString(const std::string& text);

// A path as a JSON member: "key": its text and, when the path is not valid
// UTF-8, "keyHex": its bytes, so that a script can still reach the file.
std::string JsonPathMember(const std::string& key, const std::string& path);

bool IsValidUtf8(const std::string& text);

// Two lower-case hexadecimal digits for each byte.
std::string HexBytes(const std::string& bytes);
