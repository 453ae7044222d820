/*
 * Asks for a date and time in a dialog laid out in the configured date order and 12- or 24-hour
 * mode, checks it, and sets that modification time on the current entry or on each tagged entry.
 * change_date picks the starting time and the label, DateDialog::Ask loops until OK with a valid
 * date, Cancel, or another exit, and stamp_of turns the fields into a TimeStamp through day_hour.
 * Each entry then goes through change_entry_date, which retries through fs_error. Tagged entries
 * are untagged one by one as they succeed, and the first failure stops the loop, so the rest stay
 * tagged.
 */
#include "fileops/change_date.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/numfmt.h"
#include "fileops/fs_error.h"
#include "fileops/path_helpers.h"
#include "panels/entry.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

namespace {

constexpr int NowButton = 'n';

bool leap_year(int year) { return year % 4 == 0; }

int month_length(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : lengths[month - 1];
}

// Only the modification time changes: the access time says when the file
// was last read, which setting a date does not change.
int set_modification_time(const Westring& path, const TimeStamp& t) {
    // UTIME_OMIT in the first slot leaves the access time alone. The second slot takes whole
    // seconds with zero nanoseconds, so any fraction of a second is dropped. The result is 0 on
    // success, otherwise the errno value.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(t.seconds), 0}};
    return utimensat(AT_FDCWD, path.ToUTF8().c_str(), times, 0) == 0 ? 0 : errno;
}

DateFields fields_of(const TimeStamp& t, bool twelve_hour) {
    ExpandedTime local;
    t.Expand(local);
    DateFields d{local.year, local.month, local.day, local.hour, local.minute, local.second, false};
    if (twelve_hour) {
        d.pm = d.hour >= 12;
        // 12-hour example: hour 0 becomes 12 AM, 12 becomes 12 PM, and 13 becomes 1 PM.
        d.hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
    }
    return d;
}

class DateDialog : public Dialog {
public:
    DateDialog(const Westring& what, const TimeStamp& start)
        : Dialog(-1, -3, 33, 12, config.Colours[qv::MessagesColour]), twelve_(config.TimeMode != 24) {
        d_ = fields_of(start, twelve_);
        // The AM/PM radio buttons bind to this int: 0 is AM, 1 is PM.
        pm_ = d_.pm ? 1 : 0;
        AddStaticText(1, 0, Westring(L"Change date of"));
        AddStaticText(1, 1, what);
        AddDateFields();
        AddTimeFields();
        AddPushButton(2, 9, 1, qv::DialogEnter, Westring(L"_OK"));
        AddPushButton(10, 9, 0, qv::DialogEscape, Westring(L"Cancel"));
        AddPushButton(22, 9, 0, NowButton, Westring(L"_Now"));
    }

    // The fields as typed; false when cancelled.
    bool Ask(DateFields& result) {
        // Now refills every field from the current time and keeps the dialog open. Any exit other
        // than OK returns false. An invalid date shows an error and reopens the dialog with the
        // fields as typed.
        for (;;) {
            const int r = Process();
            if (r == NowButton) {
                Reset(TimeStamp::Now());
                continue;
            }
            if (r != qv::DialogEnter)
                return false;
            // The radio choice is copied into d_ before the check, because day_hour and stamp_of
            // read pm from there.
            d_.pm = pm_ == 1;
            if (valid_date(d_)) {
                result = d_;
                return true;
            }
            error(Westring(L"Invalid date"));
        }
    }

private:
    void AddDateFields() {
        // Columns 6, 12, 18 in the country's order.
        int* parts[3] = {&d_.month, &d_.day, &d_.year};
        const wchar_t* labels[3] = {L"Mon", L"Day", L"Year"};
        // date_fmt 0 gives month, day, year; 1 gives day, month, year; 2 gives year, month, day,
        // because order {2,0,1} picks Year, Mon, Day.
        int order[3] = {0, 1, 2};
        if (date_fmt == 1)
            order[0] = 1, order[1] = 0;
        else if (date_fmt == 2)
            order[0] = 2, order[1] = 0, order[2] = 1;
        for (int i = 0; i < 3; ++i) {
            const int part = order[i];
            AddStaticText(6 + 6 * i, 3, Westring(labels[part]));
            // The year field is 4 wide and the others 2. The third argument is 1 only for the
            // first column.
            AddIntField(6 + 6 * i, 4, i == 0 ? 1 : 0, *parts[part], part == 2 ? 4 : 2, true);
        }
    }
    void AddTimeFields() {
        // In 12-hour mode the time fields move left to columns 3, 9 and 15, leaving column 21 for
        // the AM/PM buttons.
        const int x = twelve_ ? 3 : 6;
        int* parts[3] = {&d_.hour, &d_.minute, &d_.second};
        const wchar_t* labels[3] = {L"Hour", L"Min", L"Sec"};
        for (int i = 0; i < 3; ++i) {
            AddStaticText(x + 6 * i, 6, Westring(labels[i]));
            AddIntField(x + 6 * i, 7, 0, *parts[i], 2, true);
        }
        if (twelve_) {
            AddRadioButton(21, 6, 2, pm_, 0, Westring(L"_AM"));
            AddRadioButton(21, 7, 0, pm_, 1, Westring(L"_PM"));
        }
    }
    void Reset(const TimeStamp& t) {
        d_ = fields_of(t, twelve_);
        pm_ = d_.pm ? 1 : 0;
        Draw(-1);
    }

    bool twelve_;
    DateFields d_;
    int pm_ = 0;
};

TimeStamp stamp_of(const DateFields& d, bool twelve_hour) {
    // Zero-initialised, so any ExpandedTime fields not set below stay 0.
    ExpandedTime local{};
    local.year = d.year;
    local.month = d.month;
    local.day = d.day;
    local.hour = day_hour(d, twelve_hour);
    local.minute = d.minute;
    local.second = d.second;
    return TimeStamp(local);
}

}  // namespace

bool valid_date(const DateFields& d) {
    if (d.year < 1980 || d.year > 2099 || d.month < 1 || d.month > 12)
        return false;
    if (d.day < 1 || d.day > month_length(d.year, d.month))
        return false;
    // Second 60 is rejected.
    return d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second < 60;
}

int day_hour(const DateFields& d, bool twelve_hour) {
    if (!twelve_hour)
        return d.hour;
    // Example: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15, and 3 AM stays 3.
    if (d.hour == 12)
        return d.pm ? 12 : 0;
    return d.pm ? d.hour + 12 : d.hour;
}

int change_entry_date(const PANEL& panel, const entry& e, const TimeStamp& t) {
    const Westring path = panel.full_path(e.name());
    // Gives 0 when the retry helper reports success, 1 otherwise.
    return retry_through_fs_error([&] { return set_modification_time(path, t); }, path, Westring()) ? 0 : 1;
}

void change_date(PANEL* panel) {
    PANEL& p = *panel;
    const entry* current = p.current();
    // With an empty panel or no current entry there is nothing to change.
    if (p.count == 0 || !current)
        return;
    const bool tagged = p.tagged_count > 0;
    Westring what;
    if (tagged) {
        what = file_count_text(p.tagged_count);
    } else {
        what = collapse_path(current->name(), 26);
    }
    DateFields d;
    {
        // Several tagged entries start from the present time, while a single entry starts from its
        // own time stamp.
        DateDialog dialog(what, tagged ? TimeStamp::Now() : current->time);
        if (!dialog.Ask(d))
            return;
    }
    // Uses the same 12-hour test as the dialog, so the hour is read the way it was shown.
    const TimeStamp t = stamp_of(d, config.TimeMode != 24);
    if (!tagged) {
        change_entry_date(p, *current, t);
    } else {
        for (int i = 0; i < p.count; ++i) {
            entry& e = *p.entries[i];
            if (!e.tagged)
                continue;
            // The first failure stops the loop, so the failed entry and every later tagged entry
            // stay tagged.
            if (change_entry_date(p, e, t) != 0)
                break;
            // Done entries are untagged and marked was_tagged.
            e.tagged = false;
            e.was_tagged = true;
        }
    }
    panel_refresh();
}
