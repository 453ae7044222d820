// Changing the modification time of entries (File Date/Time).
#pragma once

#include "core/timestamp.h"

struct PANEL;
struct entry;

// A date and time as the dialog holds it; in 12-hour mode hour is 1 to 12
// and pm tells the half of the day.
struct DateFields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    bool pm = false;
};

// Year 1980 to 2099, a real day of the month (February has 29 days in
// every fourth year), hour up to 23, minute and second in range.
bool valid_date(const DateFields& d);
// The hour of the day: in 12-hour mode PM adds 12 to 1-11, AM makes 12 0.
int day_hour(const DateFields& d, bool twelve_hour);

// Sets the entry's modification time to t in whole seconds, the access
// time kept, retrying through fs_error.  1 when the user cancelled.
int change_entry_date(const PANEL& panel, const entry& e, const TimeStamp& t);

// File Date/Time on the tagged entries or the current one.
void change_date(PANEL* panel);
