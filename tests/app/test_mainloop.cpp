// The main loop's command line, key bar, title and quitting, in the running
// program on a headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/scrollback.h"
#include "test_panel_wiring_fixture.h"
#include "tui/keybar.h"

using qv::AltMask;
using qv::ControlMask;
using qv::ShiftMask;

namespace {

constexpr unsigned F1 = xk::F1;
unsigned F(int n) { return F1 + static_cast<unsigned>(n - 1); }

const std::wstring PlainBar =
    L"1Help   2Menu   3View   4Edit   5Copy   6RenMov 7Mkdir  8Delete 9PullDn 10Quit  ";

class MainLoopTest : public ProgramTest {
protected:
    // The prompt of the left scratch directory, and its length.
    std::wstring LeftPrompt() const { return Prompt(left_); }
    // Length of the left prompt, which is also the cursor column while the line is empty.
    int P() const { return static_cast<int>(LeftPrompt().size()); }

    // The rows above the key bar (which follows the modifiers of the last
    // key).
    std::wstring Screen() const {
        // Rows 0 to Rows() - 2, so the key bar on the last row is left out of every comparison.
        std::wstring text;
        for (int y = 0; y < Rows() - 1; ++y)
            text += Row(y) + L"\n";
        return text;
    }
    static std::wstring Trimmed(std::wstring s) {
        // On a row of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole
        // string is erased, giving an empty string.
        s.erase(s.find_last_not_of(L' ') + 1);
        return s;
    }
};

TEST_F(MainLoopTest, StartScreenShowsPromptKeyBarAndTitle) {
    Start();
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt()));
    // Row 23 is the command line on the 25-row start screen, and each of its 80 cells carries
    // attribute 0x07, including the cells past the prompt.
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(display_->AttrAt(x, 23), 0x07) << x;
    EXPECT_EQ(BarRow(), PlainBar);
    EXPECT_EQ(display_->Title(), "QV/L: " + left_);
    EXPECT_EQ(CursorColumn(), P());
}

TEST_F(MainLoopTest, TypedTextAppearsAfterThePrompt) {
    Start();
    // The text is 9 characters long, so the cursor lands at P() + 9.
    Type(L"ls -l \u00e9t\u00e9");
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"ls -l \u00e9t\u00e9"));
    EXPECT_EQ(CursorColumn(), P() + 9);
    // Backspace drops the final é. Ctrl-Home then moves to the start, and Delete takes the "l"
    // there, leaving "s -l ét".
    Key(xk::BackSpace);
    Key(xk::Home, ControlMask);
    Key(xk::Delete);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"s -l \u00e9t"));
    EXPECT_EQ(CursorColumn(), P());
    Key(xk::End, ControlMask);
    // From the end (P() + 7), Ctrl-Left stops at the start of "ét", index 5.
    Key(xk::Left, ControlMask);
    EXPECT_EQ(CursorColumn(), P() + 5);
    // Ctrl-Backspace removes "l " before the cursor and stops at the dash.
    Key(xk::BackSpace, ControlMask);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"s -\u00e9t"));  // "-" is no word character
    Key(xk::Escape);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt()));
}

TEST_F(MainLoopTest, LongLineScrollsAndKeepsTheCursorOnScreen) {
    Start();
    std::wstring text;
    // 120 letters a to z, repeated, are more than fit in the 80 - P() cells after the prompt.
    for (int i = 0; i < 120; ++i)
        text += static_cast<wchar_t>(L'a' + i % 26);
    Type(text);
    // The cursor sits on the last cell after the text.
    const int cells = 80 - P();
    EXPECT_EQ(CursorColumn(), 79);
    // The last cells - 1 characters show, followed by one blank cell for the cursor. For example,
    // with P() = 20 there are 60 cells, so the row shows text from index 61.
    EXPECT_EQ(CommandRow(), LeftPrompt() + text.substr(static_cast<size_t>(120 - (cells - 1))) + L" ");
    Key(xk::Home, ControlMask);
    EXPECT_EQ(CursorColumn(), P());
    // At the start, the row is filled with the first cells characters and no cursor blank is
    // added.
    EXPECT_EQ(CommandRow(), LeftPrompt() + text.substr(0, static_cast<size_t>(cells)));
}

TEST_F(MainLoopTest, TheLineTakesAtMost511Characters) {
    Start();
    const size_t cells = static_cast<size_t>(80 - P());
    Type(std::wstring(511, L'x'));
    // The line already holds 511 characters, so both of these are refused.
    Type(L"yz");
    // Home then End scrolls the view back to the end, so the row is compared in a known scroll
    // position.
    Key(xk::Home, ControlMask);
    Key(xk::End, ControlMask);
    // The refused characters left the line as it was.
    EXPECT_EQ(CommandRow(), LeftPrompt() + std::wstring(cells - 1, L'x') + L" ");
    Key(xk::BackSpace);
    // After Backspace the line holds 510 characters, so one more fits, bringing it back to 511.
    Type(L"q");
    EXPECT_EQ(CommandRow(), LeftPrompt() + std::wstring(cells - 2, L'x') + L"q ");
}

TEST_F(MainLoopTest, CtrlInsCopiesTheLineAndShiftInsPastesTheClipboardsFirstLine) {
    Start();
    Type(L"ls -l");
    // The copy leaves the line as it was.
    Key(xk::Insert, ControlMask);
    EXPECT_EQ(display_->Clipboard(), "ls -l");
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"ls -l"));

    display_->OfferClipboard(std::string("echo a\necho b"));
    Key(xk::Home, ControlMask);
    // Only "echo a", the clipboard's first line, goes in at the cursor at the start. That puts the
    // cursor at P() + 6.
    Key(xk::Insert, ShiftMask);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"echo als -l"));
    EXPECT_EQ(CursorColumn(), P() + 6);

    // 500 + 12 characters would pass the limit; 500 + 11 do not.
    const size_t cells = static_cast<size_t>(80 - P());
    Key(xk::Escape);
    Type(std::wstring(500, L'x'));
    display_->OfferClipboard(std::string("0123456789ab"));
    // 512 characters would pass the limit, so the whole paste is refused rather than cut short.
    Key(xk::Insert, ShiftMask);
    EXPECT_EQ(CommandRow(), LeftPrompt() + std::wstring(cells - 1, L'x') + L" ");
    display_->OfferClipboard(std::string("0123456789a"));
    Key(xk::Insert, ShiftMask);
    // 511 characters: 11 pasted characters plus one cursor blank take 12 cells at the end of the
    // row.
    EXPECT_EQ(CommandRow(), LeftPrompt() + std::wstring(cells - 12, L'x') + L"0123456789a ");
}

TEST_F(MainLoopTest, HomeAndEndMoveWithinTheLineWhileThePanelsAreHidden) {
    Start();
    Type(L"make all");
    // Ctrl-O hides the panels, so Home and End go to the line instead of a panel.
    Key('o', ControlMask);
    Key(xk::Home);
    EXPECT_EQ(CursorColumn(), P());
    Type(L"x");
    Key(xk::End);
    // "xmake all" is 9 characters long.
    EXPECT_EQ(CursorColumn(), P() + 9);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"xmake all"));
}

TEST_F(MainLoopTest, UpAndDownBrowseTheHistoryWhileThePanelsAreHidden) {
    Start();
    Type(L"true older");
    Key(xk::Return);
    Type(L"true newer");
    Key(xk::Return);
    Key(xk::Up);  // a panel's key while the panels show
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt()));
    // Only once the panels are hidden does Up reach the history, and it starts with the newest
    // entry.
    Key('o', ControlMask);
    Key(xk::Up);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"true newer"));
    Key(xk::Up);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"true older"));
    Key(xk::Down);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"true newer"));
}

// BriefWordRight (on by default) makes Ctrl-Right stop at a word's end;
// Ctrl-Del still takes the word with the blanks after it.
TEST_F(MainLoopTest, CtrlDelDeletesToTheNextWordEvenWithBriefWordRight) {
    Start();
    Type(L"cp src  dst");
    Key(xk::Home, ControlMask);
    // BriefWordRight stops at the end of "cp" (index 2), then at the end of "src" (index 6).
    Key(xk::Right, ControlMask);
    Key(xk::Right, ControlMask);
    EXPECT_EQ(CursorColumn(), P() + 6);
    Key(xk::Left, ControlMask);
    // From the start of "src" (index 3), Ctrl-Del takes "src" together with both blanks after it.
    Key(xk::Delete, ControlMask);
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"cp dst"));
    EXPECT_EQ(CursorColumn(), P() + 3);
}

// Ctrl-B in the loop opens the scroll-back viewer over the output beneath
// the panels, whether the panels are shown or not; Esc brings the screen
// back as it was and leaves the list as long as before.
TEST_F(MainLoopTest, CtrlBShowsTheOutputBeneathThePanels) {
    Start();
    Type(L"seq 1 60");
    Key(xk::Return);
    const std::wstring panels = Screen();
    // The line count of the list, checked again after each viewer session.
    const std::size_t stored = ScrollBack.Count();
    ASSERT_GT(stored, 0u);
    // The same check runs with the panels shown and then with them hidden.
    for (const bool panels_shown : {true, false}) {
        if (!panels_shown)
            Key('o', ControlMask);
        const std::wstring before = Screen();
        Key('b', ControlMask);
        for (int y = 0; y < Rows(); ++y)
            EXPECT_EQ(Trimmed(Row(y)), std::to_wstring(60 - Rows() + 1 + y)) << y;
        // Up scrolls one line back, so row 0 now shows 35.
        Key(xk::Up);
        EXPECT_EQ(Trimmed(Row(0)), std::to_wstring(60 - Rows()));
        Key(xk::Escape);
        EXPECT_EQ(Screen(), before);
        EXPECT_EQ(ScrollBack.Count(), stored);
    }
    // Ctrl-O brings the panels back after the hidden pass, and the screen must match the one saved
    // before the loop began.
    Key('o', ControlMask);
    EXPECT_EQ(Screen(), panels);
}

struct ModifierCase {
    std::vector<unsigned> keys;  // pressed in this order
    // Index into key_bar_text. In the table below, Alt adds 1, Ctrl adds 2 and Shift adds 4.
    int row;
};

// Any key that is neither a Shift nor a Control key counts as Alt.
unsigned ModifierBit(unsigned key) {
    return (key == xk::Shift_L || key == xk::Shift_R)       ? ShiftMask
           : (key == xk::Control_L || key == xk::Control_R) ? ControlMask
                                                            : AltMask;
}

TEST_F(MainLoopTest, KeyBarFollowsTheModifiersHeld) {
    Start();
    const ModifierCase cases[] = {
        {{xk::Shift_L}, 4},
        {{xk::Control_R}, 2},
        {{xk::Alt_L}, 1},
        {{xk::Control_L, xk::Alt_L}, 3},
        {{xk::Shift_R, xk::Alt_R}, 5},
        {{xk::Shift_L, xk::Control_L}, 6},
        {{xk::Shift_L, xk::Control_L, xk::Alt_L}, 7},
    };
    for (const ModifierCase& c : cases) {
        unsigned state = 0;
        // Each press reports only the modifiers pressed before it. The key's own bit is added
        // after the press.
        for (unsigned k : c.keys) {
            display_->PressKey(k, state);
            state |= ModifierBit(k);
        }
        Settle();
        const std::wstring row = BarRow();
        for (int item = 0; item < 10; ++item) {
            // Items are 8 cells apart, and only the label's own length is compared, so the padding
            // after it does not matter.
            const std::string label = key_bar_text[c.row][item];
            EXPECT_EQ(row.substr(static_cast<size_t>(item) * 8, label.size()),
                      std::wstring(label.begin(), label.end()))
                << "row " << c.row << " item " << item;
        }
        // Keys are released in reverse order, each with a state that still includes its own bit.
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) {
            display_->ReleaseKey(*it, state);
            state &= ~ModifierBit(*it);
        }
        Settle();
        EXPECT_EQ(BarRow(), PlainBar) << "after releasing row " << c.row;
    }
}

TEST_F(MainLoopTest, ModifierChangeKeepsTheTypedLineAndTheCursorBar) {
    MakeFile(left_ + "/file", 1);
    Start();
    Key(xk::Down);
    // Row 2 holds "file" under the cursor bar after Down. Its attribute must survive the key bar
    // repaint.
    const int bar = RowAttr(0, 2);
    Type(L"make");
    display_->PressKey(xk::Shift_L);
    Settle();
    // With Shift held, the first item reads "Manual".
    EXPECT_EQ(BarRow().substr(0, 8), L"1Manual ");
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"make"));
    EXPECT_EQ(CursorColumn(), P() + 4);
    // The panel's cursor bar keeps its attribute while the key bar changes.
    EXPECT_EQ(RowAttr(0, 2), bar);
    display_->ReleaseKey(xk::Shift_L, ShiftMask);
    Settle();
    EXPECT_EQ(BarRow(), PlainBar);
}

TEST_F(MainLoopTest, CtrlEscAndCtrlBracketPasteTheDirectoriesQuoted) {
    const std::string spaced = root_ + "/my dir";
    MakeDir(spaced);
    Start(spaced);
    const std::wstring prompt = Prompt(spaced);
    Type(L"cp ");
    Key(xk::Escape, ControlMask);
    // Ctrl-Esc pastes the current directory with its blank escaped by a backslash, followed by one
    // blank.
    EXPECT_EQ(CommandRow(), Padded(prompt + L"cp " + Westring((root_ + "/my\\ dir ").c_str()).c_str()));
    Key(xk::Escape);
    Key(']', ControlMask);
    // Ctrl-] pastes the other panel's directory, which here is the right scratch directory.
    EXPECT_EQ(CommandRow(), Padded(prompt + Westring((right_ + " ").c_str()).c_str()));
}

TEST_F(MainLoopTest, PromptWithoutPathPromptShowsTwoCharacters) {
    WriteIni("PathPrompt=off\r\n");
    Start();
    // The left panel, current, is in the scratch folder.
    EXPECT_EQ(CommandRow(), Padded(Westring(left_.substr(0, 2).c_str()).c_str() + std::wstring(L">")));
    EXPECT_EQ(CursorColumn(), 3);
}

TEST_F(MainLoopTest, LongDirectoryIsCollapsedInPromptAndTitle) {
    const std::string dir = root_ + "/" + std::string(60, 'd') + "/end";
    std::filesystem::create_directories(dir);
    Start(dir);
    const std::wstring wdir = Westring(dir.c_str()).c_str();
    const std::wstring row = CommandRow();
    // W/2 - 1 characters of path, then ">": the first directory of the
    // scratch folder's path, "...", the end.
    const std::wstring first = wdir.substr(0, wdir.find(L'/', 1) + 1);
    // first + "..." + tail is always 39 characters: first.size() + 3 + (36 - first.size()). Adding
    // ">" gives 40, half of the 80 columns.
    EXPECT_EQ(row.substr(0, 40), first + L"..." + wdir.substr(wdir.size() - (36 - first.size())) + L">");
    EXPECT_EQ(CursorColumn(), 40);
    const std::string title = display_->Title();
    // The title keeps 50 characters of the path after its prefix.
    EXPECT_EQ(title.size(), std::string("QV/L: ").size() + 50);
    EXPECT_TRUE(title.ends_with(std::string(30, 'd') + "/end")) << title;
}

TEST_F(MainLoopTest, F10AndClosingTheWindowEndTheLoop) {
    Start();
    display_->Key(F(10));
    Ended();
    // Start can be called again once the previous loop has ended.
    Start();
    display_->CloseWindow();
    Ended();
}

TEST_F(MainLoopTest, QuitQuestionDecidesWhetherToLeave) {
    WriteIni("Confirmations=0\r\n");
    Start();
    Type(L"make");
    const std::wstring question = L"Are you sure you want to exit QV/L ?";
    Key(F(10));
    // With this setting, F10 asks before leaving.
    EXPECT_TRUE(ScreenShows(question));
    Type(L"n");
    EXPECT_FALSE(ScreenShows(question));
    // Answering "n" leaves the typed line as it was.
    EXPECT_EQ(CommandRow(), Padded(LeftPrompt() + L"make"));
    display_->CloseWindow();
    Settle();
    // Closing the window asks the same question.
    EXPECT_TRUE(ScreenShows(question));
    display_->Type(L"Y");
    Ended();
}

TEST_F(MainLoopTest, KeyBarClickDeliversTheItemsKey) {
    Start();
    // The cell just before "10Quit" belongs to it.
    display_->Click(71, 24);
    Ended();
}

TEST_F(MainLoopTest, KeyBarClickNeedsPressAndReleaseOnOneItem) {
    Start();
    // The press and release fall on different items, so neither item's key is delivered.
    display_->Press(73, 24);
    display_->Release(60, 24);
    Settle();
    // The press here is on the command line.
    display_->Press(60, 23);
    display_->Release(73, 24);
    Settle();
    // A press on a panel and a release on the key bar deliver nothing either.
    display_->Press(73, 5);
    display_->Release(73, 24);
    Settle();
    EXPECT_EQ(BarRow(), PlainBar);  // still running: F10 was not delivered
    EXPECT_TRUE(loop_.joinable());
}

TEST_F(MainLoopTest, RightClickOnTheKeyBarDeliversTheAltKey) {
    Start();
    // Alt-F9 switches from 25 to 50 rows; the loop repaints the new bottom rows.
    display_->Click(66, 24, 3);
    Settle();
    ASSERT_EQ(display_->Rows(), 50);
    // On 50 rows, rows 48 and 49 are the command line and the key bar.
    EXPECT_EQ(Row(48), Padded(LeftPrompt()));
    EXPECT_EQ(Row(49), PlainBar);
    EXPECT_EQ(config.entry_rows, 44);
}

}  // namespace
