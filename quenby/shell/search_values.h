#pragma once

// The values the search panel reads from and writes to its fields.

constexpr int kDefaultRate = 70;
constexpr int kMaxNextCount = 32768;
// The progress bar's range is 0 to this.
constexpr int kProgressSteps = 10000;

// Reads a decimal integer from the start of text as "%d" scans it: leading
// white space, an optional sign, the digits up to the first other character.
// 0 when there is no number; values beyond the int range are clamped.
int ScanLeadingInteger(const char* text, int* value);

// Live check of a number field: 1 with the replacement text when the typed
// number lies outside 0..maximum, 0 when the text may stay as it is.
int CheckNumberFieldText(const char* text, int maximum, char* replacement, int replacementSize);

// The rate a run uses: 70 for an empty field or one without a number, else
// the number clamped to 0..100.
int RateFromFieldText(const char* text);

// The next count a run uses: 70 for an empty field; a text without a number
// keeps the previous count; a number that is negative or above 32768, taken
// as unsigned, becomes 32768.
int NextCountFromFieldText(const char* text, int previous);

// "%d / %d" of done and total.
void FormatProgressText(int total, int done, char* text, int textSize);

// The bar position for done of total, rounded to the nearest step, at most
// the whole range; a total of 0 counts as 1.
int ProgressBarPosition(int total, int done);
