#pragma once

// Windows wildcard rules for one file name: '*' matches any run of
// characters, '?' any one character, ASCII letters match in either case, and
// a trailing ".*" also matches a name without extension (so "*.*" matches
// every name).
bool MatchesWildcard(const char* pattern, const char* name);

// True when the pattern holds '*' or '?'.
bool HasWildcard(const char* pattern);
