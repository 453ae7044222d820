// TimeStamp: a point in time as seconds since the epoch (64-bit) and
// nanoseconds, with local-time expansion, the FAT directory-entry date and
// time words and the display form.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

#include "core/westring.h"

// FAT date: day in bits 0-4, month in bits 5-8, year - 1980 in bits 9-15.
using DOSDATE = std::uint16_t;
// FAT time: seconds / 2 in bits 0-4, minutes in bits 5-10, hours in 11-15.
using DOSTIME = std::uint16_t;

// A broken-down local time.
struct ExpandedTime {
    int year;   // full, e.g. 2024
    int month;  // 1-12
    int day;    // 1-31
    int hour;
    int minute;
    int second;
    std::uint32_t nanoseconds;
};

class TimeStamp {
public:
    TimeStamp() = default;
    TimeStamp(std::int64_t secs, std::uint32_t nanos) : nanoseconds(nanos), seconds(secs) {}
    explicit TimeStamp(const timespec& t) : nanoseconds(std::uint32_t(t.tv_nsec)), seconds(t.tv_sec) {}
    // Local time; the system decides about daylight saving time.
    explicit TimeStamp(const ExpandedTime& local);
    // The FAT words as local time.  A named constructor, because two small
    // integers would otherwise pick between this and (seconds, nanoseconds)
    // by their exact types.
    static TimeStamp FromDos(DOSDATE date, DOSTIME time);

    static TimeStamp Now();

    // Local time.  A time the system cannot break down expands to zeros.
    void Expand(ExpandedTime& local) const;
    // Local time packed into the FAT words; times outside the FAT range
    // (1980 to 2107) are clamped to its first or last second.
    void ToDos(DOSDATE& date, DOSTIME& time) const;
    // "YYYY-MM-DD HH:MM:SS" with the hour padded by a space, then "." and
    // the nanoseconds without trailing zeros when they are not 0.  Years
    // before 0 or after 9999 carry their sign ("-0073", "+10000"); a time
    // the system cannot break down is "?".
    Estring ToString() const;

    timespec ToTimespec() const { return timespec{time_t(seconds), long(nanoseconds)}; }

    friend bool operator==(const TimeStamp&, const TimeStamp&) = default;
    friend std::strong_ordering operator<=>(const TimeStamp& a, const TimeStamp& b) {
        if (auto c = a.seconds <=> b.seconds; c != 0)
            return c;
        return a.nanoseconds <=> b.nanoseconds;
    }

    std::uint32_t nanoseconds = 0;
    std::int64_t seconds = 0;
};
