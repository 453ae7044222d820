#include "core/timestamp.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/strutil.h"

namespace {

constexpr int DosFirstYear = 1980;
constexpr int DosLastYear = DosFirstYear + 127;

std::int64_t FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::int64_t(mktime(&tm));
}

}  // namespace

// The members of an archive mostly share a few time stamps, and with TZ
// unset mktime looks the zone file up on every call: the last conversion
// is kept, for the zone setting it was made under.
TimeStamp TimeStamp::FromDos(DOSDATE date, DOSTIME time) {
    struct Conversion {
        bool made = false;
        DOSDATE date = 0;
        DOSTIME time = 0;
        bool zone_set = false;
        std::string zone;
        std::int64_t seconds = 0;
    };
    thread_local Conversion last;
    const char* zone = getenv("TZ");
    const bool same = last.made && last.date == date && last.time == time &&
                      last.zone_set == (zone != nullptr) && (!zone || last.zone == zone);
    if (!same) {
        last.made = true;
        last.date = date;
        last.time = time;
        last.zone_set = zone != nullptr;
        last.zone = zone ? zone : "";
        last.seconds = FromLocal(DosFirstYear + (date >> 9), (date >> 5) & 0x0F, date & 0x1F, time >> 11,
                                 (time >> 5) & 0x3F, (time & 0x1F) * 2);
    }
    return TimeStamp(last.seconds, 0);
}

TimeStamp::TimeStamp(const ExpandedTime& local)
    : nanoseconds(local.nanoseconds),
      seconds(FromLocal(local.year, local.month, local.day, local.hour, local.minute, local.second)) {}

TimeStamp TimeStamp::Now() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return TimeStamp(t);
}

void TimeStamp::Expand(ExpandedTime& local) const {
    local = ExpandedTime{};
    std::tm tm;
    time_t t = time_t(seconds);
    // A year that int cannot hold once 1900 is added has no calendar date
    // here either.
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year > INT_MAX - 1900)
        return;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.nanoseconds = nanoseconds;
}

void TimeStamp::ToDos(DOSDATE& date, DOSTIME& time) const {
    ExpandedTime t;
    Expand(t);
    if (t.year < DosFirstYear)
        t = ExpandedTime{DosFirstYear, 1, 1, 0, 0, 0, 0};
    else if (t.year > DosLastYear)
        t = ExpandedTime{DosLastYear, 12, 31, 23, 59, 59, 0};
    date = DOSDATE((t.year - DosFirstYear) << 9 | t.month << 5 | t.day);
    time = DOSTIME(t.hour << 11 | t.minute << 5 | t.second / 2);
}

Estring TimeStamp::ToString() const {
    ExpandedTime t;
    Expand(t);
    if (t.month == 0)
        return "?";  // beyond the calendar's years
    // Years of other than four digits in the expanded form of ISO 8601:
    // "-0073", "+10000".
    Estring out = t.year < 0      ? esprintf("%05d", t.year)
                  : t.year > 9999 ? esprintf("%+05d", t.year)
                                  : esprintf("%04d", t.year);
    out += esprintf("-%02d-%02d %2d:%02d:%02d", t.month, t.day, t.hour, t.minute, t.second);
    if (nanoseconds != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, ".%09u", unsigned(nanoseconds % 1000000000u));
        int end = 10;
        while (digits[end - 1] == '0')
            --end;
        digits[end] = 0;
        out += digits;
    }
    return out;
}
