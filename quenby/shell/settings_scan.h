#pragma once

// The two scanners of the settings reader. Separators are tab, line feed,
// carriage return, space, ',' and '='; a double-byte character is one unit
// and never a separator or a quote.

// A token found in a line: its first byte and its length.
struct SettingsToken {
    int start;
    int length;
};

// The key scanner: skips separators from position from, then takes a token
// that runs to the next separator, or, when it starts with '"' or '\'', the
// text after the quote up to the same quote or the end of the line. Answers
// the position after the token (after a closing quote), or -1 when only
// separators are left.
int ScanSettingsKey(const char* line, int length, int from, SettingsToken* token);

// The value scanner: as the key scanner without quoting.
int ScanSettingsValue(const char* line, int length, int from, SettingsToken* token);
