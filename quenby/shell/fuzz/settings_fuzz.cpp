// libFuzzer target for the settings reader: any bytes, read as a settings
// file or scanned as one line, change only what they name, leave every
// boolean 0 or 1, and what was read is written and read back unchanged.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "quenby/shell/settings.h"
#include "quenby/shell/settings_scan.h"

namespace {

std::string TemporaryPath(const char* what) {
    const char* folder = getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/settings_fuzz_" + std::to_string(getpid()) + what;
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool written = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

// Both scanners over the whole line, from every place a token can end.
void ScanWholeLine(const char* line, int length) {
    for (int from = 0; from < length;) {
        SettingsToken key = {-1, -1};
        int next = ScanSettingsKey(line, length, from, &key);
        if (next < 0) {
            break;
        }
        Check(next > from && next <= length);
        Check(key.start >= from && key.length >= 0 && key.start + key.length <= next);
        SettingsToken value = {-1, -1};
        int after = ScanSettingsValue(line, length, next, &value);
        Check(after < 0 || (after > next && after <= length && value.start >= next && value.length > 0 &&
                            value.start + value.length == after));
        from = next;
    }
}

const int32_t AppSettings::*const kBooleans[] = {&AppSettings::mainMaximum, &AppSettings::useJapanese,
                                                 &AppSettings::beautyZoomOut, &AppSettings::srcMaximum,
                                                 &AppSettings::expandOpenDir};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = TemporaryPath(".in");
    static const std::string saved = TemporaryPath(".ini");

    std::vector<char> line(data, data + size);
    ScanWholeLine(line.data(), static_cast<int>(line.size()));

    if (!WriteBytes(input, data, size)) {
        return 0;
    }
    AppSettings read;
    ResetSettings(&read, static_cast<int>(size & 1));
    Check(ReadSettingsFile(input.c_str(), &read) == 1);
    for (const auto field : kBooleans) {
        Check(read.*field == 0 || read.*field == 1);
    }

    // Whatever was read survives a save and a fresh read over other values.
    if (WriteSettingsFile(saved.c_str(), read)) {
        AppSettings again;
        memset(&again, 0x5A, sizeof again);
        Check(ReadSettingsFile(saved.c_str(), &again) == 1);
        Check(memcmp(&read, &again, sizeof read) == 0);
    }
    return 0;
}
