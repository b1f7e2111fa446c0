/*
 * Converts the stamp through ToLocalTime and prints its fields, or a placeholder of the same
 * width.
 */
#include "quenby/shell/date_text.h"

#include <stdio.h>

#include "quenby/shell/local_time.h"

void FormatDateText(int32_t stamp, char* text, int size) {
    if (!text || size <= 0) {
        return;
    }
    struct tm local;
    if (!ToLocalTime(stamp, &local)) {
        snprintf(text, size, "%s", "----/--/-- --:--");
        return;
    }
    // struct tm counts years from 1900 and months from 0, so 124 and 2 print as 2024/03.
    snprintf(text, size, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
             local.tm_hour, local.tm_min);
}
