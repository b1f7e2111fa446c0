/*
 * Keeps the program's settings in one shared object and moves them to and from a text file of
 * key=value lines. The key table drives both directions: reading looks each line's key up in it,
 * and writing walks it in order. Reading changes just the fields whose keys appear with a usable
 * value, so ResetSettings should run first to give the others their defaults. Writing goes through
 * a temporary file that replaces the old one once it is complete.
 */
#include "quenby/shell/settings.h"

#include <stdio.h>
#include <string.h>

#include "common/ascii_case.h"
#include "common/file_replace.h"
#include "quenby/shell/settings_scan.h"

namespace {

// Decides the text form: a boolean is written as True or False, an integer in decimal.
enum class ValueKind { kBoolean, kInteger };

// Ties a key in the file to a field through a member pointer. A new setting needs a row in the
// table and a default in ResetSettings.
struct SettingsKey {
    const char* name;
    ValueKind kind;
    int32_t AppSettings::*field;
};

// The keys in the order the file is written.
const SettingsKey kSettingsKeys[] = {
    {"mainMaximum", ValueKind::kBoolean, &AppSettings::mainMaximum},
    {"beautyZoomOut", ValueKind::kBoolean, &AppSettings::beautyZoomOut},
    {"useJapanese", ValueKind::kBoolean, &AppSettings::useJapanese},
    {"zrsdSaveDrive", ValueKind::kInteger, &AppSettings::zrsdSaveDrive},
    {"mainX", ValueKind::kInteger, &AppSettings::mainX},
    {"mainY", ValueKind::kInteger, &AppSettings::mainY},
    {"mainW", ValueKind::kInteger, &AppSettings::mainW},
    {"mainH", ValueKind::kInteger, &AppSettings::mainH},
    {"srcMaximum", ValueKind::kBoolean, &AppSettings::srcMaximum},
    {"expandOpenDir", ValueKind::kBoolean, &AppSettings::expandOpenDir},
    {"srcChooserSortOrdUp", ValueKind::kInteger, &AppSettings::srcChooserSortOrdUp},
    {"srcChooserSortType", ValueKind::kInteger, &AppSettings::srcChooserSortType},
    {"srcPictViewSize", ValueKind::kInteger, &AppSettings::srcPictViewSize},
    {"srcX", ValueKind::kInteger, &AppSettings::srcX},
    {"srcY", ValueKind::kInteger, &AppSettings::srcY},
    {"srcW", ValueKind::kInteger, &AppSettings::srcW},
    {"srcH", ValueKind::kInteger, &AppSettings::srcH},
};

const char kSectionLine[] = "[Geometry]";
// One piece of a line: a longer line is handled in pieces of this size.
constexpr int kLinePieceSize = 1024;

// Starts with zeros, which are not the defaults: ResetSettings gives mainW 660, for example.
AppSettings gSettings = {};

// Copies a token into a terminated buffer; a token too long for it can
// match no key and is no valid value, so it is cut to a text that is neither.
void TokenText(const char* line, const SettingsToken& token, char* text, int size) {
    // One byte is kept for the terminator. A 70-character key in a 64-byte buffer is cut to 63
    // characters, still longer than any name in the table.
    int length = token.length < size - 1 ? token.length : size - 1;
    memcpy(text, line + token.start, length);
    text[length] = '\0';
}

// Ignores ASCII case, so "MAINX" finds mainX. The result points into the static table and stays
// valid.
const SettingsKey* FindKey(const char* name) {
    for (const SettingsKey& key : kSettingsKeys) {
        if (EqualsIgnoringAsciiCase(name, key.name)) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

AppSettings& Settings() {
    return gSettings;
}

// Sets a value for each field named in the key table. Any nonzero japanese is stored as 1.
void ResetSettings(AppSettings* settings, int japanese) {
    settings->mainMaximum = 0;
    settings->useJapanese = japanese ? 1 : 0;
    settings->beautyZoomOut = 1;
    settings->zrsdSaveDrive = -1;
    settings->mainX = 100;
    settings->mainY = 100;
    settings->mainW = 660;
    settings->mainH = 560;
    settings->srcMaximum = 0;
    settings->expandOpenDir = 1;
    settings->srcChooserSortOrdUp = 1;
    settings->srcChooserSortType = 0;
    settings->srcPictViewSize = 0;
    settings->srcX = 100;
    settings->srcY = 100;
    settings->srcW = 500;
    settings->srcH = 400;
}

// Takes the whole token or nothing: "12a", "+5" and a lone "-" are refused, and value is then left
// untouched.
int ParseSettingsInteger(const char* token, int length, int32_t* value) {
    if (!token || length <= 0) {
        return 0;
    }
    int i = 0;
    bool negative = token[0] == '-';
    if (negative) {
        i = 1;
    }
    if (i >= length) {
        return 0;
    }
    // Accumulated as a magnitude, so that -2147483648 fits and anything
    // beyond the 32-bit range is refused instead of wrapping round.
    uint32_t limit = negative ? 2147483648u : 2147483647u;
    uint32_t magnitude = 0;
    for (; i < length; i++) {
        char c = token[i];
        if (c < '0' || c > '9') {
            return 0;
        }
        uint32_t digit = static_cast<uint32_t>(c - '0');
        // Tests before multiplying, so the magnitude cannot wrap. With the limit 2147483647 and
        // 214748364 read so far, a 7 passes, since (limit - 7) / 10 is 214748364, while an 8
        // lowers the bound to 214748363 and is refused.
        if (magnitude > (limit - digit) / 10) {
            return 0;
        }
        magnitude = magnitude * 10 + digit;
    }
    *value = negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
    return 1;
}

// Changes at most one field. A line without a key, with an unknown key or without a value leaves
// the settings as they are.
void ApplySettingsLine(const char* line, AppSettings* settings) {
    int length = static_cast<int>(strlen(line));
    SettingsToken keyToken;
    int next = ScanSettingsKey(line, length, 0, &keyToken);
    if (next < 0) {
        return;
    }
    char name[64];
    TokenText(line, keyToken, name, sizeof name);
    // The section line and every other bracketed line match no key.
    const SettingsKey* key = FindKey(name);
    if (!key) {
        return;
    }
    SettingsToken valueToken;
    if (ScanSettingsValue(line, length, next, &valueToken) < 0) {
        return;
    }
    if (key->kind == ValueKind::kBoolean) {
        char text[8];
        TokenText(line, valueToken, text, sizeof text);
        // Any value token other than True, in whatever case, switches the setting off; a 1 counts
        // as off too.
        settings->*(key->field) = valueToken.length == 4 && EqualsIgnoringAsciiCase(text, "True") ? 1 : 0;
        return;
    }
    int32_t value;
    // Unlike a boolean, a bad number keeps the value the field had before.
    if (ParseSettingsInteger(line + valueToken.start, valueToken.length, &value)) {
        settings->*(key->field) = value;
    }
}

int ReadSettingsFile(const char* path, AppSettings* settings) {
    FILE* file = path && path[0] ? fopen(path, "rb") : nullptr;
    if (!file) {
        return 0;
    }
    char piece[kLinePieceSize];
    // fgets takes at most 1023 characters, so the rest of a longer line arrives as the next piece
    // and is parsed as a line of its own.
    while (fgets(piece, sizeof piece, file)) {
        ApplySettingsLine(piece, settings);
    }
    fclose(file);
    return 1;
}

// Answers 1 only when the new file is in place. Until the replacement, the settings file at path
// is not touched, so a failed write does not cost the old settings.
int WriteSettingsFile(const char* path, const AppSettings& settings) {
    if (!path || !path[0]) {
        return 0;
    }
    char temporary[kReplacePathSize];
    if (!TemporaryPathBeside(path, temporary, sizeof temporary)) {
        return 0;
    }
    FILE* file = fopen(temporary, "wb");
    if (!file) {
        return 0;
    }
    bool written = fprintf(file, "%s\r\n", kSectionLine) > 0;
    for (const SettingsKey& key : kSettingsKeys) {
        int32_t value = settings.*(key.field);
        if (key.kind == ValueKind::kBoolean) {
            // Once a write has failed, the short circuit skips the remaining ones and written
            // stays false.
            written = written && fprintf(file, "%s=%s\r\n", key.name, value ? "True" : "False") > 0;
        } else {
            written = written && fprintf(file, "%s=%ld\r\n", key.name, static_cast<long>(value)) > 0;
        }
    }
    // The calls stand on the left of && so that they run even after a failed write. Buffered data
    // may fail to reach the file only here, and the file must be closed before it is renamed or
    // removed.
    written = fflush(file) == 0 && written;
    written = fclose(file) == 0 && written;
    if (!written || !ReplaceFileWith(path, temporary)) {
        // Reached after a failed write as well as a failed replacement, so no temporary file is
        // meant to stay behind.
        remove(temporary);
        return 0;
    }
    return 1;
}
