// Size, marker, date and time texts of the panel columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/numfmt.h"
#include "panels/entry_text.h"

using qv::date_text;
using qv::directory_marker;
using qv::selection_text;
using qv::size_text;
using qv::time_text;

namespace {

std::wstring w(const Westring& s) { return s.c_str(); }

// Digits when they fit the column, else units of 1024; with thousands
// separators (",") grouped.  Every text fits its column.
TEST(SizeText, FitsTheColumnOrSwitchesUnits) {
    thousand_separator = L',';
    struct Case {
        std::uint64_t size;
        int width;
        bool separators;
        const wchar_t* text;
    };
    const Case cases[] = {
        {99999999, 8, false, L"99999999"},
        {100000000, 8, false, L"97656K"},
        {20000000000ULL, 8, false, L"19073M"},
        {0, 8, false, L"0"},
        {1234567, 7, false, L"1234567"},
        {12345678, 7, false, L"12056K"},
        // Too large even in megabytes: on to larger units, never garbage.
        {UINT64_MAX - 1, 8, false, L"16383P"},
        {9999999999ULL, 10, false, L"9999999999"},
        {1234567, 10, true, L"1,234,567"},
        {999999, 8, true, L"999,999"},
        {1000000, 8, true, L"976K"},
        // Sizes an archive may claim still fit the column.
        {UINT64_MAX, 8, true, L"16,383P"},
        {UINT64_MAX, 7, true, L"16,383P"},
        {UINT64_MAX / 2, 10, true, L"8,388,607T"},
        {std::uint64_t(1) << 50, 8, true, L"1,024T"},
    };
    for (const Case& c : cases) {
        const std::wstring text = w(size_text(c.size, c.width, c.separators));
        EXPECT_EQ(text, c.text) << c.size << " in " << c.width;
        EXPECT_LE(static_cast<int>(text.size()), c.width);
    }
}

TEST(SelectionText, FitsThePanelWhole) {
    thousand_separator = L',';
    struct Case {
        std::uint64_t bytes;
        int files;
        int width;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1234567, 1, 38, L"1,234,567 bytes in 1 selected file"},
        {999999999, 9, 38, L"999,999,999 bytes in 9 selected files"},
        // 1 GB in 10 files needs 40 columns: in kilobytes it fits 38.
        {1073741824, 10, 38, L"1,048,576K bytes in 10 selected files"},
        {1073741824, 10, 40, L"1,073,741,824 bytes in 10 selected files"},
        {1073741824, 10, 36, L"1,024M bytes in 10 selected files"},
        // The most a total and a count can be still fit an 80-column screen.
        {UINT64_MAX, 2147483647, 38, L"15E bytes in 2147483647 selected files"},
        {0, 2, 38, L"0 bytes in 2 selected files"},
    };
    for (const Case& c : cases) {
        const std::wstring text = w(selection_text(c.bytes, c.files, c.width));
        EXPECT_EQ(text, c.text) << c.bytes << " in " << c.width;
        EXPECT_LE(static_cast<int>(text.size()), c.width);
    }
}

TEST(DirectoryMarker, PadsInsideRoomyColumns) {
    EXPECT_EQ(w(directory_marker(L"SUBDIR", 8)), L"\x10SUBDIR\x11");
    EXPECT_EQ(w(directory_marker(L"SUBDIR", 10)), L"\x10 SUBDIR \x11");
    EXPECT_EQ(w(directory_marker(L"UP-DIR", 10)), L"\x10 UP-DIR \x11");
    EXPECT_EQ(w(directory_marker(L"LINK", 10)), L"\x10  LINK  \x11");
    EXPECT_EQ(w(directory_marker(L"LINK", 7)), L"\x10LINK\x11");
    // The Unix-detail size column is 7 wide on 80 columns.
    EXPECT_EQ(w(directory_marker(L"SUBDIR", 7)), L"SUBDIR");
}

class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_tz = tz ? tz : "";
        had_tz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        saved_fmt = date_fmt;
        saved_str = date_str;
    }
    void TearDown() override {
        if (had_tz)
            setenv("TZ", saved_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        date_fmt = saved_fmt;
        date_str = saved_str;
    }
    std::string saved_tz;
    bool had_tz = false;
    int saved_fmt = 0;
    Estring saved_str;
};

// 2024-03-07 00:05:00 UTC and 13:00:00 the same day.
constexpr std::int64_t FivePastMidnight = 1709769900;
constexpr std::int64_t OnePm = 1709769600 + 13 * 3600;

TEST_F(LocalTime, TwelveHourClock) {
    EXPECT_EQ(w(time_text(FivePastMidnight, 12)), L"12:05a");
    EXPECT_EQ(w(time_text(OnePm, 12)), L" 1:00p");
    EXPECT_EQ(w(time_text(1709769600 + 12 * 3600, 12)), L"12:00p");
}

TEST_F(LocalTime, TwentyFourHourClock) {
    EXPECT_EQ(w(time_text(FivePastMidnight, 24)), L"  0:05");
    EXPECT_EQ(w(time_text(OnePm, 24)), L" 13:00");
}

TEST_F(LocalTime, DatesTwoDigitsCannotShowAreQuestionMarks) {
    struct Case {
        std::int64_t seconds;
        const wchar_t* text;
    };
    const wchar_t* const unknown = L"??.??.??";
    const Case cases[] = {
        {-64442044800, unknown},      // 1 December of the year -73
        {-62167219200 - 1, unknown},  // the last second of the year -1
        {-62167219200, L"01.01.00"},  // the first of the year 0
        {253402300799, L"31.12.99"},  // the last second of 9999
        {253402300800, unknown},      // the first of 10000
        {INT64_MAX, unknown},         // no calendar holds it
        {INT64_MIN, unknown},
    };
    date_str = "%02d.%02d.%02d";
    date_fmt = 1;
    for (const Case& c : cases)
        EXPECT_EQ(w(date_text(c.seconds)), c.text) << c.seconds;
}

TEST_F(LocalTime, DatesFollowTheLocaleOrder) {
    date_str = "%02d/%02d/%02d";
    date_fmt = 0;
    EXPECT_EQ(w(date_text(OnePm)), L"03/07/24");
    date_str = "%02d.%02d.%02d";
    date_fmt = 1;
    EXPECT_EQ(w(date_text(OnePm)), L"07.03.24");
    date_str = "%02d-%02d-%02d";
    date_fmt = 2;
    EXPECT_EQ(w(date_text(OnePm)), L"24-03-07");
}

}  // namespace
