#pragma once

#include <stdint.h>

// Bytes a date text needs, the terminator included.
constexpr int kDateTextSize = 20;

// A file's write time stamp (seconds since 1970-01-01 UTC, as
// VexGetFileStatus gives it) as "YYYY/MM/DD hh:mm" in local time. A stamp
// that cannot be converted (negative, such as the -1 of an unknown date)
// gives "----/--/-- --:--".
void FormatDateText(int32_t stamp, char* text, int size);
