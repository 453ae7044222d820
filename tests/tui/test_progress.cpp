// Progress bars and the progress windows of long operations.
#include "tui/progress.h"

#include <atomic>
#include <cmath>

#include "core/numfmt.h"
#include "tui/msgbox.h"
#include "tui/progressindicator.h"
#include "tui/tui_fixture.h"

namespace {

// Adds a way to keep the indicator's background thread in step with the test's simulated clock, so
// each test moves time and then looks at the screen.
class ProgressTest : public TuiTest {
protected:
    // The indicator's thread waits for its next deadline, everything due
    // before it done, so the test may look and move time on.  Only that
    // thread waits on the clock in these tests.
    bool IndicatorWaits() { return display.Time().WaitForWaiters(1); }
};

// Each row is a bar width, a fraction and the cells FilledCells must fill. Fractions below 0, NaN
// and zero width give 0, and fractions above 1 give the full width. Partial cells round down, so
// 0.999 of 36 is 35.964 and gives 35, and 0.25 of 10 is 2.5 and gives 2.
TEST(ProgressBar, FilledCells) {
    const struct {
        int width;
        float fraction;
        int filled;
    } cases[] = {
        {36, 0.0f, 0},  {36, 0.5f, 18}, {36, 1.0f, 36}, {36, 1.5f, 36}, {36, 0.999f, 35},
        {36, -1.0f, 0}, {36, NAN, 0},   {10, 0.25f, 2}, {0, 0.5f, 0},   {36, 1e30f, 36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::FilledCells(c.width, c.fraction), c.filled) << c.width << " " << c.fraction;
}

// The bar is drawn from the variable itself, so changing fraction and drawing again moves it. At
// 0.3 the 10 cells show three full blocks and seven shades, and at 1 they show ten blocks.
TEST_F(ProgressTest, IndicatorDrawsBlocksAndShades) {
    float fraction = 0.3f;
    Dialog dlg(0, 0, 79, 5, 0x70);
    // Item coordinates are offset by one from the dialog's corner here, so (1, 1) is drawn at
    // screen cell (2, 2).
    dlg.AddProgressIndicator(1, 1, 10, fraction);
    EXPECT_EQ(Text(2, 2, 10), L"\x2588\x2588\x2588\x2591\x2591\x2591\x2591\x2591\x2591\x2591");
    fraction = 1;
    // Nothing redraws the bar on its own; the new fraction shows only after the dialog is drawn
    // again.
    dlg.Draw(-1);
    EXPECT_EQ(Text(2, 2, 10), std::wstring(10, 0x2588));
}

// Counts its updates; draws nothing.
class CountingIndicator : public ProgressIndicatorThread {
public:
    // Start runs in the constructor, and Stop runs in the derived destructor while updates still
    // exists, so the thread is halted before the counter it writes is destroyed.
    explicit CountingIndicator(Clock& clock) : ProgressIndicatorThread(clock) { Start(); }
    ~CountingIndicator() override { Stop(); }
    void Update() override { ++updates; }
    // Atomic because the indicator thread increments it while the test thread reads it.
    std::atomic<int> updates{0};
};

TEST_F(ProgressTest, NothingHappensInTheFirstSecond) {
    CountingIndicator indicator(display.Time());
    ASSERT_TRUE(IndicatorWaits());
    // 900 ms is still short of the one-second delay, so no update may have run yet.
    display.AdvanceClock(900);
    ASSERT_TRUE(IndicatorWaits());
    EXPECT_EQ(indicator.updates, 0);
    indicator.Stop();
    EXPECT_FALSE(indicator.Running());
}

// The first update comes at 1000 ms and each later one is due 250 ms after the last. At +200 ms
// the count holds, and at +250 ms it rises, three times over, ending at 4.
TEST_F(ProgressTest, UpdatesFourTimesASecondAfterTheFirst) {
    CountingIndicator indicator(display.Time());
    ASSERT_TRUE(IndicatorWaits());
    display.AdvanceClock(1000);
    ASSERT_TRUE(IndicatorWaits());
    EXPECT_EQ(indicator.updates, 1);
    for (int expected = 2; expected <= 4; ++expected) {
        display.AdvanceClock(200);
        ASSERT_TRUE(IndicatorWaits());
        EXPECT_EQ(indicator.updates, expected - 1) << "only 200 of 250 ms passed";
        display.AdvanceClock(50);
        ASSERT_TRUE(IndicatorWaits());
        EXPECT_EQ(indicator.updates, expected);
    }
    indicator.Stop();
    // IndicatorWaits is not called here because the stopped thread is not expected to wait on the
    // clock any more.
    display.AdvanceClock(1000);
    EXPECT_EQ(indicator.updates, 4) << "no update after Stop";
}

// The window appears only after the first second. The count is read from the shared atomic at each
// update, so raising it to 5000 and letting 300 ms pass redraws the figure and turns the spinner
// from '-' to '\\'.
TEST_F(ProgressTest, DirectoryReadingShowsTheCount) {
    FillBackground();
    std::wstring before = Screen();
    std::atomic<int> count{1234};
    {
        DirReadProgress progress(count, display.Time());
        ASSERT_TRUE(IndicatorWaits());
        display.AdvanceClock(1000);
        ASSERT_TRUE(IndicatorWaits());
        // 35 x 6 at (22, 6): inside from (23, 7).
        EXPECT_EQ(Text(27, 8, 18), L"Reading directory:");
        EXPECT_EQ(Char(46, 8), L'-');
        // The separator comes from the number formatter, so the expected text is built with it
        // instead of a fixed character.
        std::wstring files = std::wstring(L"Files: 1") + thousand_separator + L"234";
        EXPECT_EQ(Text(27, 9, static_cast<int>(files.size())), files);
        EXPECT_EQ(Attr(27, 8), 0x70);
        count = 5000;
        display.AdvanceClock(300);
        ASSERT_TRUE(IndicatorWaits());
        EXPECT_EQ(Char(46, 8), L'\\');
        EXPECT_EQ(Text(34, 9, 1), L"5");
    }
    // Leaving the block destroys the progress object, and that must restore every cell its window
    // covered.
    EXPECT_EQ(Screen(), before) << "the window is gone with the indicator";
}

// With 50 of 200 done, a quarter of the 36-cell bar fills: 9 blocks and 27 shades. At 200 of 200
// all 36 cells are blocks.
TEST_F(ProgressTest, FileReadingShowsABar) {
    std::atomic<std::int64_t> done{50}, total{200};
    FileReadProgress progress(done, total, L"Loading", display.Time());
    ASSERT_TRUE(IndicatorWaits());
    display.AdvanceClock(1000);
    ASSERT_TRUE(IndicatorWaits());
    // 40 x 5 at (20, 6): the title centred on row 7, the bar at (22, 9).
    EXPECT_EQ(Text(36, 7, 7), L"Loading");
    EXPECT_EQ(Text(22, 9, 36), std::wstring(9, 0x2588) + std::wstring(27, 0x2591));
    done = 200;
    display.AdvanceClock(300);
    ASSERT_TRUE(IndicatorWaits());
    EXPECT_EQ(Text(22, 9, 36), std::wstring(36, 0x2588));
}

// Showing an error while the progress window is up must stop the indicator and remove its window
// before the message box draws. After the box closes, Start resumes the indicator, which again
// waits a full second before drawing.
TEST_F(ProgressTest, AQuestionStopsTheIndicatorFirst) {
    FillBackground();
    std::wstring before = Screen();
    std::atomic<int> count{7};
    DirReadProgress progress(count, display.Time());
    ASSERT_TRUE(IndicatorWaits());
    display.AdvanceClock(1000);
    ASSERT_TRUE(IndicatorWaits());
    ASSERT_EQ(Text(27, 8, 18), L"Reading directory:");
    char answer = 0;
    Program([&] { answer = error(L"Cannot read", L"", 1); });
    EXPECT_FALSE(progress.Running());
    EXPECT_NE(Text(27, 8, 18), L"Reading directory:");
    Finish({kbEsc});
    // The answer is the code of the key that closed the box, here Esc.
    EXPECT_EQ(answer, 27);
    EXPECT_EQ(Screen(), before) << "both windows gone, last in first out";
    progress.Start();  // the caller may show progress again
    EXPECT_TRUE(progress.Running());
    ASSERT_TRUE(IndicatorWaits());
    display.AdvanceClock(1000);
    ASSERT_TRUE(IndicatorWaits());
    EXPECT_EQ(Text(27, 8, 18), L"Reading directory:");
    progress.Stop();
    EXPECT_EQ(Screen(), before);
}

}  // namespace
