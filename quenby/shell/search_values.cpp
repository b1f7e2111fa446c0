/*
 * Turns the text of the panel's number fields into usable values and formats the progress display.
 * ScanLeadingInteger does the reading for the live check and for the values a run takes; they
 * differ in what they do with an empty field or one without a number. No state is kept here.
 */
#include "quenby/shell/search_values.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

int ScanLeadingInteger(const char* text, int* value) {
    if (!text || !value) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        p++;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    if (*p < '0' || *p > '9') {
        return 0;
    }
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        // Digits beyond the int range are skipped but not added, so the sum cannot overflow:
        // 99999999999 stops growing at 9999999999 and is clamped to 2147483647.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) {
        signedValue = INT_MAX;
    } else if (signedValue < INT_MIN) {
        signedValue = INT_MIN;
    }
    *value = static_cast<int>(signedValue);
    return 1;
}

int CheckNumberFieldText(const char* text, int maximum, char* replacement, int replacementSize) {
    int value = 0;
    if (!text || !*text || !ScanLeadingInteger(text, &value)) {
        // An empty field or a lone minus sign is left alone, so the user can go on typing.
        return 0;
    }
    if (value < 0) {
        snprintf(replacement, static_cast<size_t>(replacementSize), "0");
        return 1;
    }
    if (value > maximum) {
        snprintf(replacement, static_cast<size_t>(replacementSize), "%d", maximum);
        return 1;
    }
    return 0;
}

int RateFromFieldText(const char* text) {
    int value = 0;
    if (!text || !*text || !ScanLeadingInteger(text, &value)) {
        return kDefaultRate;
    }
    // So "-3" gives 0, "250" gives 100 and "85%" gives 85.
    return value < 0 ? 0 : (value > 100 ? 100 : value);
}

int NextCountFromFieldText(const char* text, int previous) {
    if (!text || !*text) {
        return kDefaultRate;
    }
    int value = previous;
    // The answer can be ignored: without a number, value still holds the previous count.
    ScanLeadingInteger(text, &value);
    // The cast catches negatives in the same test: -1 becomes 4294967295 and so ends as 32768.
    if (static_cast<unsigned>(value) > static_cast<unsigned>(kMaxNextCount)) {
        return kMaxNextCount;
    }
    return value;
}

void FormatProgressText(int total, int done, char* text, int textSize) {
    snprintf(text, static_cast<size_t>(textSize), "%d / %d", done, total);
}

int ProgressBarPosition(int total, int done) {
    double whole = total == 0 ? 1.0 : static_cast<double>(total);
    // Computed in double, as done times 10000 could overflow an int. For 2 of 3 this gives
    // 6667.17, which is cut to 6667.
    double position = static_cast<double>(done) * kProgressSteps / whole + 0.5;
    if (position >= kProgressSteps) {
        return kProgressSteps;
    }
    return position < 0 ? 0 : static_cast<int>(position);
}
