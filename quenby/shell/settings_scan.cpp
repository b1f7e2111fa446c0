/*
 * Cuts a settings line into tokens without copying: a token is only a start and a length within
 * the line. A caller passes the position answered by the key scanner on to the value scanner,
 * which skips the '=' and blanks between them as separators. Both step by whole characters, so the
 * bytes of a double-byte pair are not tested one by one.
 */
#include "quenby/shell/settings_scan.h"

#include "common/char_index.h"

static bool IsSeparator(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == '=';
}

static bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The position after the unit at i: two bytes for a double-byte character.
static int NextUnit(const char* line, int length, int i) {
    return i + (IsDoubleBytePair(line, i, length) ? 2 : 1);
}

static int SkipSeparators(const char* line, int length, int i) {
    while (i < length && !IsDoubleBytePair(line, i, length) && IsSeparator(line[i])) {
        i++;
    }
    return i;
}

static int ScanPlainToken(const char* line, int length, int i, SettingsToken* token) {
    token->start = i;
    while (i < length && (IsDoubleBytePair(line, i, length) || !IsSeparator(line[i]))) {
        i = NextUnit(line, length, i);
    }
    if (i > length) {
        i = length;
    }
    token->length = i - token->start;
    return i;
}

// For the line "a b" = 5 with its quotes, the token starts at 1 with length 3 and the answer is 5,
// just past the closing quote. On -1 the token is left untouched.
int ScanSettingsKey(const char* line, int length, int from, SettingsToken* token) {
    int i = SkipSeparators(line, length, from);
    if (i >= length) {
        return -1;
    }
    char quote = line[i];
    if (quote != '"' && quote != '\'') {
        return ScanPlainToken(line, length, i, token);
    }
    i++;
    token->start = i;
    // An unclosed quote runs to the end of the line, its line end excluded.
    while (i < length && (IsDoubleBytePair(line, i, length) || (line[i] != quote && !IsLineEnd(line[i])))) {
        i = NextUnit(line, length, i);
    }
    if (i > length) {
        i = length;
    }
    token->length = i - token->start;
    return i < length && line[i] == quote ? i + 1 : i;
}

// A quote is an ordinary character here and stays part of the token.
int ScanSettingsValue(const char* line, int length, int from, SettingsToken* token) {
    int i = SkipSeparators(line, length, from);
    if (i >= length) {
        return -1;
    }
    return ScanPlainToken(line, length, i, token);
}
