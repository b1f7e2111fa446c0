/*
 * Matches one file name against a pattern: the pattern is tried as written first, and only when
 * that fails is a trailing ".*" cut off and the rest tried on a name without a dot.
 */
#include "folderkit/wildcard.h"

#include <string.h>

#include "common/ascii_case.h"

// Iterative matcher: on a mismatch it retries from the last '*', which keeps
// it linear in practice and never recursive.
static bool MatchesPlain(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && FoldAscii(*pattern) == FoldAscii(*name))) {
            pattern++;
            name++;
        } else if (star) {
            // The last '*' takes one more character: "*ab" on "aab" fails at the second 'a',
            // restarts there and matches.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest of the name.
    while (*pattern == '*') {
        pattern++;
    }
    return *pattern == 0;
}

bool MatchesWildcard(const char* pattern, const char* name) {
    if (MatchesPlain(pattern, name)) {
        return true;
    }
    size_t length = strlen(pattern);
    if (length >= 2 && pattern[length - 2] == '.' && pattern[length - 1] == '*' && !strchr(name, '.')) {
        // Room for 511 characters and the terminator; a longer rest counts as no match.
        char trimmed[512];
        if (length - 2 >= sizeof(trimmed)) {
            return false;
        }
        memcpy(trimmed, pattern, length - 2);
        trimmed[length - 2] = 0;
        return MatchesPlain(trimmed, name);
    }
    return false;
}

bool HasWildcard(const char* pattern) {
    return strpbrk(pattern, "*?") != nullptr;
}
