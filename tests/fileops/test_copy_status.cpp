// The progress window of a copy: its layout, the bar and the statistics
// row, for files of every size.
#include "fileops/copy_status.h"

#include <cstdint>
#include <string>

#include "core/thread.h"
#include "fileops/file_globals.h"
#include "tui/tui_fixture.h"
#include "tui/win.h"

namespace {

// 64-bit, so sizes such as 12 * GiB do not overflow.
constexpr std::int64_t GiB = std::int64_t{1} << 30;

struct StatisticsCase {
    std::int64_t done, total;
    double elapsed;
    std::wstring line;
};

// An empty line comes back when nothing has been copied or no time has passed. For 1000 of 4000 in
// 2 s the rate is 500, and 3000 left / 500 gives 0:06. For 6 GiB in 61.5 s, 6144 / 61.5 is about
// 99.9, shown as 99M, so M here is 2^20. 5 GiB in 4 s is 1,280M, with a group separator. 7199
// bytes left at 1 per second give 119:59, because minutes are not rolled into hours.
TEST(CopyStatistics, TimeRateAndWhatIsLeft) {
    const StatisticsCase cases[] = {
        {0, 100, 5.0, L""},  // nothing copied yet
        {100, 100, 0.0, L""},
        {1000, 4000, 2.0, L"Time: 0:02  BPS: 500      ETA: 0:06"},
        {6 * GiB, 12 * GiB, 61.5, L"Time: 1:01  BPS: 99M      ETA: 1:01"},
        {5 * GiB, 10 * GiB, 4.0, L"Time: 0:04  BPS: 1,280M   ETA: 0:04"},
        {1, 3600 * 2, 1.0, L"Time: 0:01  BPS: 1        ETA: 119:59"},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.done);
        EXPECT_EQ(std::wstring(CopyStatistics(c.done, c.total, c.elapsed).c_str()), c.line);
    }
}

// 5/8 of 40 cells is 25. Done beyond total stays at 40. Near 2^62 the result is 39, so no product
// overflows. A total of 0 gives 0.
TEST(CopyStatistics, TheBarCountsBeyondFourGibibytes) {
    EXPECT_EQ(CopyBarCells(40, 0, 8 * GiB), 0);
    EXPECT_EQ(CopyBarCells(40, 5 * GiB, 8 * GiB), 25);
    EXPECT_EQ(CopyBarCells(40, 8 * GiB, 8 * GiB), 40);
    EXPECT_EQ(CopyBarCells(40, 9 * GiB, 8 * GiB), 40);
    EXPECT_EQ(CopyBarCells(40, std::int64_t{1} << 62, (std::int64_t{1} << 62) + 1), 39);
    EXPECT_EQ(CopyBarCells(40, 1, 0), 0);
}

class CopyWindowTest : public TuiTest {
protected:
    void TearDown() override {
        status_.StopUpdate();
        status_.SetWindow(nullptr);
        fwin.reset();
        TuiTest::TearDown();
    }
    // The inner area is the window less its border. It starts at x 19 and y 5 and is 42 wide.
    std::wstring InnerRow(int row) {
        // The window is 44 wide at x 18 and 9 high at y 4 on 80 x 25.
        return Text(19, 5 + row, 42);
    }
    copy_status status_;
};

// 2 of 8 GiB after 30 s fills a quarter of the bar, 10 of 40 cells. The 6 GiB still left at 2 GiB
// per 30 s give ETA 1:30.
TEST_F(CopyWindowTest, ShowsNamesCounterBarAndStatistics) {
    status_.total = 8 * GiB;
    status_.done = 2 * GiB;
    status_.start = GetRelativeTime() - 30;
    ShowCopyEntry(&status_, L"/src/a", L"/dst/a", 2, 3, false);
    status_.ProgressUpdate();
    EXPECT_EQ(InnerRow(0), L"                 Copying                  ");
    EXPECT_EQ(InnerRow(1), L"                  /src/a                  ");
    EXPECT_EQ(InnerRow(2), L"                    to                    ");
    EXPECT_EQ(InnerRow(3), L"                  /dst/a                  ");
    EXPECT_EQ(InnerRow(4), L"                 (2 of 3)                 ");
    EXPECT_EQ(InnerRow(5), L" " + std::wstring(10, L'\u2588') + std::wstring(30, L'\u2591') + L" ");
    EXPECT_EQ(InnerRow(6).substr(0, 17), L" Time: 0:30  BPS:");
    EXPECT_NE(InnerRow(6).find(L"ETA: 1:30"), std::wstring::npos);

    // A single entry and a move: no counter, "Moving", and a window that
    // grows for a long name.
    const std::wstring long_name = L"/src/" + std::wstring(60, L'n');
    ShowCopyEntry(&status_, long_name.c_str(), L"/dst/b", 1, 1, true);
    status_.ProgressUpdate();
    EXPECT_TRUE(Row(5).find(L"Moving") != std::wstring::npos);
    EXPECT_TRUE(Row(6).find(long_name) != std::wstring::npos);
}

// Halfway fills 20 of 40 cells. After StopUpdate, dirty must be cleared, which shows that the
// final repaint took place.
TEST_F(CopyWindowTest, TheThreadRepaintsWhatChangedAndOnceMoreWhenStopped) {
    status_.total = 100;
    ShowCopyEntry(&status_, L"/src/a", L"/dst/a", 1, 1, false);
    status_.StartUpdate();
    status_.done = 50;
    progressUpdate(&status_);
    status_.StopUpdate();
    EXPECT_EQ(InnerRow(5), L" " + std::wstring(20, L'\u2588') + std::wstring(20, L'\u2591') + L" ");
    EXPECT_FALSE(status_.dirty);
}

}  // namespace
