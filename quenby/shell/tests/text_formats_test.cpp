/*
 * Checks the texts shown for a file's size and for its time. Sizes are cut, not rounded, to two
 * decimals in the largest unit that gives at least 1. Times are shown in the local zone, so the
 * tests switch the C runtime's zone through a guard object that restores it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "quenby/shell/date_text.h"
#include "quenby/shell/size_text.h"

namespace {

// 1535 bytes are 1.499 KB and show as 1.49, and the largest 32-bit value shows as 3.99 GB, not
// 4.00.
TEST(FormatSizeText, TruncatesToHundredthsOfEachUnit) {
    struct Case {
        uint32_t bytes;
        const char* english;
    };
    const Case cases[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1.00 KB"},
        {1024 + 511, "1.49 KB"},
        {1048575, "1023.99 KB"},
        {1048576, "1.00 MB"},
        {1048576 + 1048576 / 2, "1.50 MB"},
        {1073741823, "1023.99 MB"},
        {1073741824, "1.00 GB"},
        {4294967295u, "3.99 GB"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatSizeText(text, sizeof text, c.bytes, 0);
        EXPECT_STREQ(c.english, text) << c.bytes;
    }
}

TEST(FormatSizeText, OnlyBytesHaveAJapaneseUnit) {
    char text[32];
    FormatSizeText(text, sizeof text, 0, 1);
    EXPECT_STREQ("0 バイト", text);
    FormatSizeText(text, sizeof text, 1023, 1);
    EXPECT_STREQ("1023 バイト", text);
    FormatSizeText(text, sizeof text, 2048, 1);
    EXPECT_STREQ("2.00 KB", text);
}

// Sets the time zone of the C runtime for one test and puts it back.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        const char* old = getenv("TZ");
        hadOld_ = old != nullptr;
        if (old) {
            // Copied because the pointer from getenv may no longer be valid once the variable is
            // changed.
            old_ = old;
        }
        Set(zone);
    }
    ~TimeZone() {
        if (hadOld_) {
            Set(old_.c_str());
        } else {
            // An empty zone removes the variable on both platforms, which restores the state of
            // having none.
            Set("");
        }
    }

  private:
    static void Set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone);
        _tzset();
#else
        if (zone[0]) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }
    bool hadOld_ = false;
    std::string old_;
};

// The sign in a TZ text is reversed: JST-9 lies nine hours ahead of UTC, so 12:00 becomes 21:00.
// Seconds are dropped: 59 seconds later still shows 12:00.
TEST(FormatDateText, ShowsLocalDateAndTimeToTheMinute) {
    struct Case {
        const char* zone;
        int32_t stamp;
        const char* expected;
    };
    // 1023364800 is 2002-06-06 12:00:00 UTC.
    const Case cases[] = {
        {"JST-9", 1023364800, "2002/06/06 21:00"}, {"UTC0", 1023364800, "2002/06/06 12:00"},
        {"UTC0", 1023364859, "2002/06/06 12:00"},  {"JST-9", 1023418800, "2002/06/07 12:00"},
        {"UTC0", 0, "1970/01/01 00:00"},           {"UTC0", 2147483647, "2038/01/19 03:14"},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        char text[kDateTextSize];
        FormatDateText(c.stamp, text, sizeof text);
        EXPECT_STREQ(c.expected, text) << c.zone << " " << c.stamp;
    }
}

// Negative stamps give the dashes, while 0 is a valid time in the table above.
TEST(FormatDateText, AnUnconvertibleStampGivesDashes) {
    char text[kDateTextSize];
    FormatDateText(-1, text, sizeof text);
    EXPECT_STREQ("----/--/-- --:--", text);
    FormatDateText(-86400, text, sizeof text);
    EXPECT_STREQ("----/--/-- --:--", text);
}

}  // namespace
