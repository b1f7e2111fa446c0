#pragma once

#include <string>
#include <vector>

#include "cli/keep_rule.h"

// The output of groups --keep RULE.

// The files that are not kept, a line each: every group's others, one
// group after the other.
std::string FormatKeptPlain(const std::vector<KeptGroup>& groups);

// The same with each path ended by a zero byte and nothing else, so that
// the list feeds xargs -0 as it is.
std::string FormatKeptNullEnded(const std::vector<KeptGroup>& groups);

// One JSON document: per group the kept file (null when none is there any
// more), the others and the files left out with the reason ("gone", "same
// file"). Each file carries its size in
// bytes and its write time (seconds since 1970, UTC), and with "largest"
// its width and height when it could be read as a picture.
std::string FormatKeptJson(const std::string& folder, KeepRule rule, const std::vector<KeptGroup>& groups);

// What stderr says of the files left out: a count for each reason, and with
// verbose each path first; each line begins with prefix. Empty when none was
// left out.
std::string FormatKeepNotes(const std::vector<KeptGroup>& groups, bool verbose, const std::string& prefix);
