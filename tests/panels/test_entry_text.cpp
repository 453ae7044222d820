// Size, marker, date and time texts of the panel columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/numfmt.h"
#include "panels/entry_text.h"

namespace {

std::wstring w(const Westring& s) { return s.c_str(); }

TEST(SizeText, FitsTheColumnOrSwitchesUnits) {
    struct Case {
        std::uint64_t size;
        int width;
        const wchar_t* text;
    };
    const Case cases[] = {
        {99999999, 8, L"99999999"},
        {100000000, 8, L"97656K"},
        {20000000000ULL, 8, L"19073M"},
        {0, 8, L"0"},
        {1234567, 7, L"1234567"},
        {12345678, 7, L"12056K"},
        // Too large even in megabytes: on to larger units, never garbage.
        {UINT64_MAX - 1, 8, L"16383P"},
        {9999999999ULL, 10, L"9999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w(size_text(c.size, c.width, false)), c.text) << c.size << " in " << c.width;
}

TEST(SizeText, ThousandSeparatorsGroupTheDigits) {
    thousand_separator = L',';
    EXPECT_EQ(w(size_text(1234567, 10, true)), L"1,234,567");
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
