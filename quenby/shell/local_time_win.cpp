/*
 * The sign is tested first, so negative stamps never reach localtime_s.
 */
#include "quenby/shell/local_time.h"

int ToLocalTime(int32_t stamp, struct tm* local) {
    time_t seconds = static_cast<time_t>(stamp);
    return stamp >= 0 && localtime_s(local, &seconds) == 0 ? 1 : 0;
}
