// Changing dates: which dates the dialog accepts, the 12-hour clock, and
// the stamp set on disk.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "copy_fixture.h"
#include "core/numfmt.h"
#include "delete_fixture.h"
#include "fileops/change_date.h"

namespace {

TEST(ValidDate, Table) {
    struct Case {
        DateFields d;
        bool valid;
    };
    const Case cases[] = {
        {{2024, 2, 29, 0, 0, 0}, true},   {{2023, 2, 29, 0, 0, 0}, false}, {{2023, 2, 28, 23, 59, 59}, true},
        {{1979, 12, 31, 0, 0, 0}, false}, {{1980, 1, 1, 0, 0, 0}, true},   {{2099, 12, 31, 0, 0, 0}, true},
        {{2100, 1, 1, 0, 0, 0}, false},   {{2023, 4, 31, 0, 0, 0}, false}, {{2023, 4, 30, 0, 0, 0}, true},
        {{2023, 0, 1, 0, 0, 0}, false},   {{2023, 13, 1, 0, 0, 0}, false}, {{2023, 1, 0, 0, 0, 0}, false},
        {{2023, 1, 1, 24, 0, 0}, false},  {{2023, 1, 1, 0, 60, 0}, false}, {{2023, 1, 1, 0, 0, 60}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valid_date(c.d), c.valid) << c.d.year << "-" << c.d.month << "-" << c.d.day << " "
                                            << c.d.hour << ":" << c.d.minute << ":" << c.d.second;
}

TEST(DayHour, TwelveHourClock) {
    struct Case {
        int hour;
        bool pm;
        int result;
    };
    const Case cases[] = {{12, false, 0}, {12, true, 12}, {1, false, 1}, {1, true, 13}, {11, true, 23}};
    for (const Case& c : cases) {
        DateFields d;
        d.hour = c.hour;
        d.pm = c.pm;
        EXPECT_EQ(day_hour(d, true), c.result) << c.hour << c.pm;
        EXPECT_EQ(day_hour(d, false), c.hour);
    }
}

class ChangeDateTest : public DeleteTest {};

TEST_F(ChangeDateTest, SetsWholeSecondsBeyond2038AndKeepsTheAccessTime) {
    write_file(dir / "f", "x");
    const timespec times[2] = {{1000000, 0}, {2000000, 123}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
    Open(0, dir.path());
    const TimeStamp late(4102358400LL, 999);  // 2099-12-31
    EXPECT_EQ(change_entry_date(Left(), *Left().entries[IndexOf(Left(), L"f")], late), 0);
    struct stat st;
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 4102358400LL);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000);
}

TEST_F(ChangeDateTest, DialogAppliesItsFieldsToTheEntry) {
    write_file(dir / "f", "x");
    const timespec times[2] = {{1000000, 0}, {1700000000, 555}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
    Open(0, dir.path());
    Open(1, dir.path());
    goto_fname(&Left(), L"f");
    config.TimeMode = 24;
    Program([&] { change_date(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Change date of"));
    EXPECT_TRUE(ScreenHas(L"Year"));
    Finish({kbEnter});
    struct stat st;
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
}

// The dialog on the program thread: keys go in only while it waits, and
// whatever is still open at the end is cancelled, so no test can hang.
class TypedDateTest : public CopyTest {
protected:
    void SetUp() override {
        CopyTest::SetUp();
        saved_date_fmt_ = date_fmt;
        date_fmt = 0;  // month, day, year
        config.TimeMode = 24;
    }
    void TearDown() override {
        CopyTest::TearDown();
        date_fmt = saved_date_fmt_;
    }

    // Keys typed into the focused field, then Down to the next one.
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k)
            Press({*k});
        Press({kbDown});
    }

    int saved_date_fmt_ = 0;
};

// The first digit typed into a field replaces its text; once a field has
// been typed into, further digits insert at the cursor.  A refused date
// keeps the dialog open for correction.
TEST_F(TypedDateTest, TypingADateSetsTheFilesTime) {
    Put(src_ + "/f", "x", 1700000000, 0);
    OpenPanels();
    goto_fname(&Left(), L"f");
    Start([&] {
        change_date(&Left());
        return 0;
    });
    ASSERT_FALSE(Finished());
    for (const char* field : {"2", "29", "2023", "13", "45", "30"})
        Type(field);
    Answer({kbEnter});
    ASSERT_TRUE(ScreenHas(L"Invalid date")) << ScreenText();
    Answer({kbEnter});
    ASSERT_FALSE(ScreenHas(L"Invalid date")) << ScreenText();
    Answer({kbShiftTab, kbTab});  // back to the first field of the date
    Answer({kbDown, kbDown, kbBackspace, kbBackspace});
    Type("24");
    ASSERT_TRUE(ScreenHas(L"2024")) << ScreenText();
    Answer({kbEnter});
    Conclude();
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 1;
    when.tm_mday = 29;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 30;
    when.tm_isdst = -1;
    EXPECT_EQ(Status(src_ + "/f").st_mtime, mktime(&when));
}

TEST_F(ChangeDateTest, MissingFileGoesThroughTheErrorBox) {
    write_file(dir / "f", "x");
    Open(0, dir.path());
    ASSERT_EQ(unlink((dir / "f").c_str()), 0);
    int result = 0;
    Program([&] {
        result = change_entry_date(Left(), *Left().entries[IndexOf(Left(), L"f")], TimeStamp::Now());
    });
    EXPECT_TRUE(ScreenHas(Wide(dir / "f")));
    Finish({kbEsc});
    EXPECT_EQ(result, 1);
}

}  // namespace
