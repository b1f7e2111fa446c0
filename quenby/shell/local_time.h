#pragma once

#include <stdint.h>
#include <time.h>

// A time stamp in seconds since 1970-01-01 UTC as local time, by the
// system's time-zone and daylight-saving rules. 0 when it cannot be
// converted; negative stamps never are.
int ToLocalTime(int32_t stamp, struct tm* local);
