/*
 * Checks make_found, which renders a found-file record from FFEntryStore as one line of size,
 * date, time and path for a given screen width. SetUp pins the time zone to UTC and sets the date
 * format and thousands separator, so each expected line is fixed; Record adds an entry to the
 * store, which TearDown clears.
 */
#include "search/found_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/numfmt.h"
#include "search/found_files.h"
#include "support/files.h"
#include "tui/config.h"

namespace {

// 2026-12-13 in UTC at the given hour and minute.
std::int64_t At(int hour, int minute) { return 1797120000 + hour * 3600 + minute * 60; }

class FoundLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With TZ set and tzset called, local time equals UTC, so the hours shown match At on any
        // machine.
        setenv("TZ", "UTC", 1);
        tzset();
        date_fmt = 0;
        date_str = "%02d/%02d/%02d";
        thousand_separator = L',';
    }
    void TearDown() override { store_.Clear(); }

    const entry& Record(const wchar_t* path, std::uint64_t size, std::int64_t time,
                        std::uint16_t attributes = 0, std::int64_t match = NoTextAsked) {
        qv::EntryFields fields;
        fields.size = size;
        fields.time = TimeStamp(time, 0);
        fields.attributes = attributes;
        return *store_.Add(fields, Westring(path), match);
    }

    FFEntryStore store_;
};

// Both clocks, the hours around noon and midnight, and the date orders.
TEST_F(FoundLineTest, TheLineShowsSizeDateTimeAndPath) {
    struct Case {
        int timeMode, dateFormat;
        const char* dateStr;
        int hour, minute;
        const wchar_t* expected;
    } cases[] = {
        {24, 0, "%02d/%02d/%02d", 19, 5, L"     1,234 12/13/26  19:05  /tmp/a.txt"},
        {12, 0, "%02d/%02d/%02d", 19, 5, L"     1,234 12/13/26  7:05p  /tmp/a.txt"},
        {12, 0, "%02d/%02d/%02d", 0, 30, L"     1,234 12/13/26 12:30a  /tmp/a.txt"},
        {12, 0, "%02d/%02d/%02d", 12, 0, L"     1,234 12/13/26 12:00p  /tmp/a.txt"},
        {24, 0, "%02d/%02d/%02d", 0, 7, L"     1,234 12/13/26   0:07  /tmp/a.txt"},
        {24, 2, "%02d-%02d-%02d", 9, 41, L"     1,234 26-12-13   9:41  /tmp/a.txt"},
        {24, 1, "%02d.%02d.%02d", 9, 41, L"     1,234 13.12.26   9:41  /tmp/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.expected));
        config.TimeMode = c.timeMode;
        date_fmt = c.dateFormat;
        date_str = c.dateStr;
        EXPECT_EQ(make_found(Record(L"/tmp/a.txt", 1234, At(c.hour, c.minute)), 80), Westring(c.expected));
    }
}

TEST_F(FoundLineTest, DirectoriesHiddenEntriesAndUnopenableFilesAreMarked) {
    config.TimeMode = 24;
    const Westring directory = make_found(Record(L"/tmp/d", 0, At(8, 0), qv::AttrDirectory), 80);
    // The panels' triangle characters, which the screen shows as U+25BA and U+25C4.
    EXPECT_EQ(directory.left(10), Westring(L"\x10 SUBDIR \x11"));
    const Westring hidden = make_found(Record(L"/tmp/.h", 5, At(8, 0), qv::AttrHidden), 80);
    // A hidden entry gets a shading mark just before its path.
    EXPECT_EQ(hidden.mid(27, 8), Westring(L"\u2591/tmp/.h"));
    const Westring closed = make_found(Record(L"/tmp/secret", 5, At(8, 0), 0, CannotOpen), 80);
    // CannotOpen replaces size, date and time with the error text.
    EXPECT_EQ(closed, Westring(L"Error opening               /tmp/secret"));
}

// The path is shortened to the screen width less the 34 columns before it.
TEST_F(FoundLineTest, ALongPathIsShortenedToTheScreen) {
    config.TimeMode = 24;
    const std::wstring path = L"/home/" + std::wstring(100, L'x') + L"/file.txt";
    const Westring line = make_found(Record(path.c_str(), 1, At(8, 0)), 80);
    // 28 columns of size, date and time come first, and the path gets 80 - 34 = 46, so 74 in all,
    // keeping its end.
    EXPECT_EQ(line.strlen(), 28 + 80 - 34);
    EXPECT_EQ(line.right(8), Westring(L"file.txt"));
}

}  // namespace
