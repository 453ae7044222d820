// The question before the program ends.
#include "tui/quit.h"

#include "tui/tui_fixture.h"

namespace {

using QuitTest = TuiTest;

// Each row queues keys with the expected answer: y, Y, Enter and Alt+O confirm, while n, N, Esc,
// other keys and Enter after moving to Cancel refuse. Each case must consume all of its keys,
// leaving the queue empty.
TEST_F(QuitTest, YesOrEnterConfirmsAnythingElseCancels) {
    const struct {
        std::initializer_list<int> keys;
        bool confirmed;
    } cases[] = {
        {{'y'}, true},     {{'Y'}, true},
        {{kbEnter}, true}, {{kbAltO}, true},
        {{'n'}, false},    {{'N'}, false},
        {{kbEsc}, false},  {{'q'}, false},
        {{kbF10}, false},  {{kbRight, kbEnter}, false},  // Enter on Cancel
    };
    for (const auto& c : cases) {
        QueueKeys(c.keys);
        EXPECT_EQ(qv::confirm_exit(), c.confirmed) << "first key " << std::hex << *c.keys.begin();
        EXPECT_EQ(con->GetEventQueueLen(), 0);
    }
}

TEST_F(QuitTest, TheQuestionIsShownAndTheScreenRestored) {
    FillBackground();
    std::wstring before = Screen();
    bool confirmed = true;
    Program([&] { confirmed = qv::confirm_exit(); });
    // 40 x 5 at (20, 6).
    EXPECT_EQ(Text(22, 7, 36), L"Are you sure you want to exit QV/L ?");
    EXPECT_EQ(Char(20, 6), 0x2554);
    EXPECT_EQ(Attr(22, 7), config.Colours[qv::ErrorsColour]);
    EXPECT_NE(Row(9).find(L"[ OK ]  [ Cancel ]"), std::wstring::npos);
    Finish({'n'});
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(Screen(), before);
}

// A click outside the 40 x 5 box counts as a refusal, while a click at column 33 of row 9 lands on
// OK and confirms.
TEST_F(QuitTest, AClickOutsideCancels) {
    QueueClick(2, 2);
    EXPECT_FALSE(qv::confirm_exit());
    QueueClick(33, 9);  // on OK (columns 31-36)
    EXPECT_TRUE(qv::confirm_exit());
}

TEST_F(QuitTest, SwitchedOffItConfirmsWithoutAsking) {
    // Confirmations is a set of bits, and with the 8 bit set the function returns true without
    // drawing or reading the queued 'n'. Once that bit is cleared the question comes back, and the
    // 'n' still queued refuses.
    config.Confirmations = 8;
    FillBackground();
    std::wstring before = Screen();
    QueueKeys({'n'});
    EXPECT_TRUE(qv::confirm_exit());
    EXPECT_EQ(con->GetEventQueueLen(), 1) << "no key was read";
    EXPECT_EQ(Screen(), before);
    config.Confirmations = 1 | 2 | 4 | 16;  // the other confirmations do not matter
    EXPECT_FALSE(qv::confirm_exit());
}

}  // namespace
