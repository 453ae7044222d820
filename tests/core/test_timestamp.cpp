/*
 * Tests TimeStamp, built from seconds since the Unix epoch plus nanoseconds. It covers formatting
 * as text, packing into and unpacking from FAT date and time words, reading those words as local
 * time, and ordering. Each test pins the process time zone with the TimeZone guard. The guard sets
 * TZ and calls tzset on entry, and restores or removes the earlier value on exit, so results
 * depend neither on the machine's zone nor on the previous test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/timestamp.h"

namespace {

// Local time is whatever TZ says; each test pins it.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        const char* old = getenv("TZ");
        // Records whether TZ existed at all, because putting back a saved value and removing a
        // variable that was never set are different actions.
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", tz, 1);
        // setenv alone does not change local-time conversions; tzset makes the C library read TZ
        // again.
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Set in the constructor and read only by the destructor, to choose between restoring old_ and
    // unsetting TZ.
    bool had_;
    std::string old_;
};

struct FormatCase {
    std::int64_t seconds;
    std::uint32_t nanoseconds;
    const char* text;
};

TEST(TimeStamp, ToStringTable) {
    TimeZone utc("UTC");
    const FormatCase cases[] = {
        {0, 0, "1970-01-01  0:00:00"},
        {1699945509, 0, "2023-11-14  7:05:09"},            // hour padded with a space
        {1699945509, 500000000, "2023-11-14  7:05:09.5"},  // trailing zeros dropped
        {1699945509, 123456789, "2023-11-14  7:05:09.123456789"},
        {1699945509, 100, "2023-11-14  7:05:09.0000001"},  // leading zeros kept
        {4102444800, 0, "2100-01-01  0:00:00"},            // past 2038: 64-bit seconds
        {1709214359, 0, "2024-02-29 13:45:59"},
        // Years of other than four digits, as ISO 8601 expands them.
        {-64442044800, 0, "-0073-12-01  0:00:00"},
        {-62167219200, 0, "0000-01-01  0:00:00"},
        {253402300800, 0, "+10000-01-01  0:00:00"},
        {INT64_MAX, 0, "?"},  // no calendar holds it
    };
    for (const FormatCase& c : cases)
        EXPECT_STREQ(TimeStamp(c.seconds, c.nanoseconds).ToString().c_str(), c.text) << c.seconds;
}

struct DosCase {
    int year, month, day, hour, minute, second;
    // Differs from second only when second is odd, since the time word stores seconds divided by
    // two.
    int packedSecond;  // the second the FAT words give back
};

TEST(TimeStamp, DosPackingTable) {
    TimeZone utc("UTC");
    const DosCase cases[] = {
        // clang-format off
        {1980, 1, 1, 0, 0, 0, 0},
        {2024, 2, 29, 13, 45, 59, 58},  // seconds are halved: an odd second is lost
        {2024, 2, 29, 13, 45, 58, 58},
        {2107, 12, 31, 23, 59, 58, 58},
        {1999, 12, 31, 23, 59, 30, 30},
        // clang-format on
    };
    for (const DosCase& c : cases) {
        SCOPED_TRACE(c.year);
        // The fields are read as local time, which here is UTC, so the expected words can be built
        // straight from them.
        ExpandedTime local{c.year, c.month, c.day, c.hour, c.minute, c.second, 0};
        DOSDATE date;
        DOSTIME time;
        TimeStamp(local).ToDos(date, time);
        // Bits 9 and up hold years since 1980, bits 5–8 the month and bits 0–4 the day. For
        // 2024-02-29 this gives 44<<9 | 2<<5 | 29 = 22621. The time word holds the hour from bit
        // 11 and the minute from bit 5: 13:45:59 gives 26624 + 1440 + 29 = 28093.
        EXPECT_EQ(date, DOSDATE((c.year - 1980) << 9 | c.month << 5 | c.day));
        EXPECT_EQ(time, DOSTIME(c.hour << 11 | c.minute << 5 | c.second / 2));

        ExpandedTime back;
        TimeStamp::FromDos(date, time).Expand(back);
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
        EXPECT_EQ(back.hour, c.hour);
        EXPECT_EQ(back.minute, c.minute);
        EXPECT_EQ(back.second, c.packedSecond);
    }
}

TEST(TimeStamp, DosWordsClampOutsideTheirRange) {
    TimeZone utc("UTC");
    DOSDATE date;
    DOSTIME time;
    TimeStamp(0, 0).ToDos(date, time);  // 1970: before the FAT epoch
    // Before 1980 the words clamp to the earliest value, 1980-01-01 00:00:00, with a year field of
    // 0.
    EXPECT_EQ(date, DOSDATE(1 << 5 | 1));
    EXPECT_EQ(time, 0);
    TimeStamp(4102444800 * 2, 0).ToDos(date, time);  // far beyond 2107
    EXPECT_EQ(date, DOSDATE(127 << 9 | 12 << 5 | 31));
    // Far past the range the words clamp to the latest value: year field 127 (1980 + 127 = 2107),
    // December 31, 23:59, and a seconds field of 29, which stands for 58 seconds.
    EXPECT_EQ(time, DOSTIME(23 << 11 | 59 << 5 | 29));
}

TEST(TimeStamp, LocalTimeFollowsDaylightSaving) {
    // Central European time without needing the zone database.
    TimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
    DOSDATE summer = DOSDATE(44 << 9 | 7 << 5 | 1);   // 2024-07-01
    DOSDATE winter = DOSDATE(44 << 9 | 1 << 5 | 15);  // 2024-01-15
    DOSTIME noon = DOSTIME(12 << 11);
    EXPECT_EQ(TimeStamp::FromDos(summer, noon).seconds, 1719828000);  // 10:00 UTC
    EXPECT_EQ(TimeStamp::FromDos(winter, noon).seconds, 1705316400);  // 11:00 UTC
    EXPECT_STREQ(TimeStamp(1719828000, 0).ToString().c_str(), "2024-07-01 12:00:00");
}

// The same FAT words, read again under another zone, give that zone's time.
TEST(TimeStamp, DosTimeFollowsAChangeOfZone) {
    const DOSDATE date = DOSDATE(44 << 9 | 7 << 5 | 1);  // 2024-07-01
    const DOSTIME noon = DOSTIME(12 << 11);
    const struct {
        const char* zone;
        std::int64_t seconds;
    } cases[] = {
        {"UTC", 1719835200},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1719828000},
        {"UTC", 1719835200},
        {"EST5", 1719853200},
    };
    for (const auto& c : cases) {
        // A fresh guard in each iteration sets the zone and reruns tzset before FromDos. The
        // repeated UTC row shows that returning to an earlier zone restores the earlier result.
        // Under EST5, noon local is 17:00 UTC, 18000 seconds after the UTC row.
        TimeZone zone(c.zone);
        EXPECT_EQ(TimeStamp::FromDos(date, noon).seconds, c.seconds) << c.zone;
    }
}

TEST(TimeStamp, NowAndOrder) {
    TimeStamp before = TimeStamp::Now();
    TimeStamp after = TimeStamp::Now();
    // Two consecutive reads of the clock must never go backwards.
    EXPECT_LE(before, after);
    EXPECT_GT(before.seconds, 1600000000);
    // Ordering compares seconds first and only then nanoseconds.
    EXPECT_LT(TimeStamp(5, 1), TimeStamp(5, 2));
    EXPECT_LT(TimeStamp(4, 999999999), TimeStamp(5, 0));
    EXPECT_EQ(TimeStamp(5, 2), TimeStamp(5, 2));
    ExpandedTime e;
    TimeStamp(7, 250).Expand(e);
    EXPECT_EQ(e.nanoseconds, 250u);
}

}  // namespace
