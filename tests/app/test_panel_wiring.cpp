// The panels in the running program: start-up on two directories, the
// title and prompt following the current panel, the sort and style keys and
// their saving, and the panel keys and mouse as the main loop delivers them.
#include "test_panel_wiring_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "console/keys.h"

using qv::DirectoryHighColour;
using qv::HighlightColour;
using qv::HighlightTaggedColour;
using qv::SortExtension;
using qv::SortName;
using qv::SortReverse;
using qv::SortSize;
using qv::SortTime;
using qv::SortUnsorted;
using qv::StyleBrief;
using qv::StyleUnix;

namespace {

constexpr unsigned F1 = xk::F1;
unsigned F(int n) { return F1 + static_cast<unsigned>(n - 1); }
constexpr unsigned Ctrl = qv::ControlMask;
constexpr unsigned Shift = qv::ShiftMask;
constexpr unsigned Alt = qv::AltMask;

void SetTime(const std::string& path, std::time_t mtime) {
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The first word of a panel row: the entry's name in the Full style.
std::wstring FirstWord(const std::wstring& row) {
    const std::size_t end = row.find(L' ');
    return row.substr(0, end);
}

class PanelWiringTest : public ProgramTest {
protected:
    // The names a panel shows on the entry rows from row 1, in screen order,
    // joined by blanks (Full style: one entry per row).
    std::wstring ShownNames(int side, int count) const {
        std::wstring names;
        for (int y = 1; y <= count; ++y)
            names += (y > 1 ? L" " : L"") + FirstWord(PanelRow(side, y));
        return names;
    }
    // Whether a panel's row shows the cursor bar.
    bool BarOn(int side, int y) const {
        const int attr = RowAttr(side, y);
        return attr == config.Colours[HighlightColour] || attr == config.Colours[DirectoryHighColour] ||
               attr == config.Colours[HighlightTaggedColour];
    }
    std::wstring Status(int side) const { return PanelRow(side, StatusRow()); }
    // Ctrl with a digit of the main row, as the keyboard sends it.
    void CtrlDigit(int digit, unsigned more = 0) {
        const unsigned keycode = digit == 0 ? qv::LastDigitRowKeycode : qv::FirstDigitRowKeycode + digit - 1;
        Key('0' + digit, Ctrl | more, keycode);
    }
};

TEST_F(PanelWiringTest, BothPanelsShowTheirDirectoriesAndTheLeftIsCurrent) {
    MakeDir(left_ + "/sub");
    MakeFile(left_ + "/a.txt", 10);
    MakeFile(right_ + "/z.txt", 5);
    Start();

    EXPECT_NE(Row(0).find(Westring(left_.c_str()).c_str()), std::wstring::npos) << Row(0);
    EXPECT_NE(Row(0).find(Westring(right_.c_str()).c_str()), std::wstring::npos) << Row(0);
    EXPECT_EQ(ShownNames(0, 3), L".. sub a.txt");
    EXPECT_EQ(ShownNames(1, 2), L".. z.txt");
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_)));
    EXPECT_EQ(display_->Title(), "QV/L: " + left_);
    // The cursor bar is on the left panel's first entry only.
    EXPECT_TRUE(BarOn(0, 1));
    EXPECT_FALSE(BarOn(1, 1));
    EXPECT_EQ(currpanel, 0);
}

TEST_F(PanelWiringTest, StartupSideAndSavedDirectoriesChooseTheStart) {
    const std::string saved = root_ + "/saved";
    MakeDir(saved);
    MakeFile(saved + "/only-here", 1);
    WriteIni("StartupSide=R\r\nRight=" + saved + "\r\n");
    Start(left_, "");  // no -r: the saved Right directory
    EXPECT_EQ(ShownNames(1, 2), L".. only-here");
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(CommandRow(), Padded(Prompt(saved)));
    EXPECT_EQ(display_->Title(), "QV/L: " + saved);
    EXPECT_TRUE(BarOn(1, 1));
    EXPECT_FALSE(BarOn(0, 1));
}

TEST_F(PanelWiringTest, TabMovesTheCurrentPanelWithTitlePromptAndCursorBar) {
    MakeFile(left_ + "/a", 1);
    MakeFile(right_ + "/b", 1);
    Start();
    Key(xk::Tab);
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(display_->Title(), "QV/L: " + right_);
    EXPECT_EQ(CommandRow(), Padded(Prompt(right_)));
    EXPECT_TRUE(BarOn(1, 1));
    EXPECT_FALSE(BarOn(0, 1));
    // The process works in the current panel's directory.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), right_);
    Key(xk::ISO_Left_Tab, Shift);
    EXPECT_EQ(display_->Title(), "QV/L: " + left_);
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_)));
}

TEST_F(PanelWiringTest, CtrlF3ToF8SortTheCurrentPanel) {
    // Name order a b c; extension order c(md) a(txt) b(zip); newest first
    // b c a; largest first b a c.
    const struct {
        const char* name;
        std::size_t size;
        std::time_t mtime;
    } files[] = {{"a.txt", 200, 1000000100}, {"b.zip", 300, 1000000300}, {"c.md", 100, 1000000200}};
    for (const auto& f : files) {
        MakeFile(left_ + "/" + f.name, f.size);
        SetTime(left_ + "/" + f.name, f.mtime);
    }
    Start();
    const struct {
        unsigned key;
        int sort;
        const wchar_t* order;
    } steps[] = {
        {F(4), SortExtension, L".. c.md a.txt b.zip"}, {F(5), SortTime, L".. b.zip c.md a.txt"},
        {F(6), SortSize, L".. b.zip a.txt c.md"},      {F(8), SortSize + SortReverse, L".. c.md a.txt b.zip"},
        {F(8), SortSize, L".. b.zip a.txt c.md"},      {F(3), SortName, L".. a.txt b.zip c.md"},
    };
    for (const auto& s : steps) {
        Key(s.key, Ctrl);
        EXPECT_EQ(ShownNames(0, 4), s.order) << "Ctrl-F" << s.key - F1 + 1;
        EXPECT_TRUE(BarOn(0, 1)) << "the cursor bar stays after Ctrl-F" << s.key - F1 + 1;
        EXPECT_EQ(panel_base[0].sort_order, s.sort);
        EXPECT_EQ(config.LeftSort, s.sort);
    }
    // Unsorted: the directory's own order, ".." still first.
    Key(F(7), Ctrl);
    std::wstring listed = L"..";
    for (const auto& e : std::filesystem::directory_iterator(left_))
        listed += L" " + e.path().filename().wstring();
    EXPECT_EQ(ShownNames(0, 4), listed);
    EXPECT_EQ(config.LeftSort, SortUnsorted);
    // The other panel keeps its order; Ctrl-Shift-F4 is no sort key.
    Key(F(4), Ctrl | Shift);
    EXPECT_EQ(panel_base[0].sort_order, SortUnsorted);
    EXPECT_EQ(panel_base[1].sort_order, SortName);
}

TEST_F(PanelWiringTest, StyleAndSortAreSavedByShiftF9AndRestoredAtTheNextStart) {
    MakeFile(left_ + "/small", 1);
    MakeFile(left_ + "/large", 500);
    MakeFile(right_ + "/x.b", 1);
    MakeFile(right_ + "/y.a", 1);
    Start();
    Key(F(1), Alt | Shift);  // Brief
    Key(F(6), Ctrl);         // by size
    Key(xk::Tab);
    Key(F(5), Alt | Shift);  // Unix detail
    Key(F(4), Ctrl);         // by extension
    Key(F(9), Shift);
    const std::string ini = ReadIni();
    for (const char* line : {"LeftStyle=", "LeftSort=", "RightStyle=", "RightSort=", "StartupSide=R"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " missing in\n" << ini;
    Quit();
    ResetPanels();

    Start();
    EXPECT_EQ(panel_base[0].style, StyleBrief);
    EXPECT_EQ(panel_base[0].sort_order, SortSize);
    EXPECT_EQ(panel_base[1].style, StyleUnix);
    EXPECT_EQ(panel_base[1].sort_order, SortExtension);
    EXPECT_EQ(currpanel, 1);
    // What the screen shows: the left panel in Brief columns, largest first.
    EXPECT_EQ(FirstWord(PanelRow(0, 2)), L"large");
    EXPECT_EQ(FirstWord(PanelRow(0, 3)), L"small");
    EXPECT_NE(PanelRow(1, 2).find(L"y.a"), std::wstring::npos) << PanelRow(1, 2);
    EXPECT_EQ(display_->Title(), "QV/L: " + right_);
}

// Into a directory and back out by each pair of keys: the cursor comes back
// to the directory left.
TEST_F(PanelWiringTest, EnteringADirectoryAndLeavingItPutsTheCursorOnIt) {
    MakeDir(left_ + "/alpha");
    MakeDir(left_ + "/beta");
    MakeFile(left_ + "/beta/inside", 1);
    MakeFile(left_ + "/file", 1);
    Start();
    const std::string beta = left_ + "/beta";
    const struct {
        const char* how;
        std::function<void()> enter, leave;
    } ways[] = {
        {"Enter", [&] { Key(xk::Return); },
         [&] {
             Key(xk::Home);
             Key(xk::Return);
         }},
        {"Ctrl-PgDn/PgUp", [&] { Key(xk::Next, Ctrl); }, [&] { Key(xk::Prior, Ctrl); }},
        {"Ctrl+3/Ctrl+9 with empty slots", [&] { CtrlDigit(3); }, [&] { CtrlDigit(9); }},
        {"double click",
         [&] {
             display_->Click(3, 3);
             display_->Click(3, 3);
             display_->AdvanceClock(1000);
             Settle();
         },
         [&] {
             display_->Click(3, 1);
             display_->Click(3, 1);
             display_->AdvanceClock(1000);
             Settle();
         }},
    };
    for (const auto& way : ways) {
        Key(xk::Home);
        Key(xk::Down);
        Key(xk::Down);
        ASSERT_EQ(CurrentName(0), L"beta") << way.how;
        way.enter();
        EXPECT_EQ(ShownNames(0, 2), L".. inside") << way.how;
        EXPECT_EQ(CommandRow(), Padded(Prompt(beta))) << way.how;
        EXPECT_EQ(display_->Title(), "QV/L: " + beta) << way.how;
        way.leave();
        EXPECT_EQ(CommandRow(), Padded(Prompt(left_))) << way.how;
        EXPECT_EQ(CurrentName(0), L"beta") << way.how;
        EXPECT_TRUE(BarOn(0, 3)) << way.how;
        EXPECT_FALSE(BarOn(0, 1)) << way.how;
    }
}

TEST_F(PanelWiringTest, CtrlDigitsStoreAndEnterDirectories) {
    MakeDir(left_ + "/sub");
    Start();
    CtrlDigit(1, Shift);  // store the left directory in slot 1
    EXPECT_EQ(std::string(config.dirstore[1].ToUTF8().c_str()), left_);
    Key(xk::Tab);
    CtrlDigit(1);
    EXPECT_EQ(panel_base[1].path.ToUTF8().c_str(), left_);
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_)));
    // An empty slot other than 3 and 9 does nothing; with Num Lock held
    // Ctrl+3 is a keypad key and does nothing either.
    Key(xk::Down);
    ASSERT_EQ(CurrentName(1), L"sub");
    CtrlDigit(4);
    CtrlDigit(3, qv::NumLockMask);
    EXPECT_EQ(panel_base[1].path.ToUTF8().c_str(), left_);
    // Without Num Lock an empty slot 3 is Ctrl-PgDn: into the directory.
    CtrlDigit(3);
    EXPECT_EQ(panel_base[1].path.ToUTF8().c_str(), left_ + "/sub");
}

TEST_F(PanelWiringTest, InsTagsAndTheStatusLineCountsTheSelection) {
    MakeFile(left_ + "/one", 1000);
    MakeFile(left_ + "/two", 234);
    MakeFile(left_ + "/three", 5);
    Start();
    Key(xk::Insert);  // ".." is never tagged
    EXPECT_EQ(panel_base[0].tagged_count, 0);
    Key(xk::Insert);  // one
    EXPECT_NE(Status(0).find(L"1,000 bytes in 1 selected file"), std::wstring::npos) << Status(0);
    Key(xk::Down);    // over three
    Key(xk::Insert);  // two
    EXPECT_NE(Status(0).find(L"1,234 bytes in 2 selected files"), std::wstring::npos) << Status(0);
    EXPECT_EQ(CurrentName(0), L"two");  // the last entry: the cursor stays
    // Grey * inverts: three alone.
    Key(xk::KP_Multiply);
    EXPECT_NE(Status(0).find(L"5 bytes in 1 selected file"), std::wstring::npos) << Status(0);
    // Ctrl-Grey - untags all; the status line shows the entry again.
    Key(xk::KP_Subtract, Ctrl);
    EXPECT_EQ(panel_base[0].tagged_count, 0);
    EXPECT_EQ(FirstWord(Status(0)), L"two");
}

TEST_F(PanelWiringTest, QuickSearchWithStickyAltHandsTheEndingKeyToTheLoop) {
    MakeFile(left_ + "/apple", 1);
    MakeFile(left_ + "/report-2023.txt", 1);
    MakeFile(left_ + "/report-2024.txt", 1);
    Start();
    Key('r', Alt);
    EXPECT_EQ(CurrentName(0), L"report-2023.txt");
    EXPECT_NE(Status(0).find(L"Search: r"), std::wstring::npos) << Status(0);
    Key(xk::ISO_Left_Tab, Shift);  // completes as far as the names agree
    EXPECT_NE(Status(0).find(L"Search: report-202"), std::wstring::npos) << Status(0);
    Key('4', Alt);
    EXPECT_EQ(CurrentName(0), L"report-2024.txt");
    Key('z', Alt);  // matches nothing: taken off again
    EXPECT_NE(Status(0).find(L"Search: report-2024"), std::wstring::npos) << Status(0);
    EXPECT_EQ(CurrentName(0), L"report-2024.txt");
    // A plain character ends the search and goes to the command line.
    Type(L"x");
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_) + L"x"));
    EXPECT_EQ(Status(0).find(L"Search:"), std::wstring::npos) << Status(0);
    EXPECT_EQ(CurrentName(0), L"report-2024.txt");
    // Tab ends a search too, and switches the panels.
    Key('a', Alt);
    EXPECT_EQ(CurrentName(0), L"apple");
    Key(xk::Tab);
    EXPECT_EQ(currpanel, 1);
    // Esc ends it and is consumed: the line keeps its text.
    Key(xk::Tab);
    Key('r', Alt);
    Key(xk::Escape);
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_) + L"x"));
    EXPECT_TRUE(panel_base[0].quick_search.empty());
}

TEST_F(PanelWiringTest, QuickSearchWithoutStickyAltIsOneStepPerKey) {
    MakeFile(left_ + "/apple", 1);
    MakeFile(left_ + "/banana", 1);
    MakeFile(left_ + "/bandit", 1);
    WriteIni("StickyAlt=off\r\n");
    Start();
    Key('b', Alt);
    Key('a', Alt);
    Key('n', Alt);
    EXPECT_EQ(CurrentName(0), L"banana");
    EXPECT_NE(Status(0).find(L"Search: ban"), std::wstring::npos) << Status(0);
    Key(xk::Down, Alt);  // the next match
    EXPECT_EQ(CurrentName(0), L"bandit");
    Key('q', Alt);  // no match: removed
    EXPECT_NE(Status(0).find(L"Search: ban"), std::wstring::npos) << Status(0);
    Key('d', Alt);
    EXPECT_EQ(CurrentName(0), L"bandit");
    // A movement ends the search.
    Key(xk::Up);
    EXPECT_EQ(CurrentName(0), L"banana");
    EXPECT_EQ(Status(0).find(L"Search:"), std::wstring::npos) << Status(0);
}

TEST_F(PanelWiringTest, MouseClicksMoveTheCursorAndChooseThePanel) {
    for (const char* name : {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"})
        MakeFile(left_ + "/" + name, 1);
    MakeFile(right_ + "/r1", 1);
    MakeFile(right_ + "/r2", 1);
    Start();
    Click(5, 4);
    EXPECT_EQ(CurrentName(0), L"f3");
    EXPECT_TRUE(BarOn(0, 4));
    Click(5, 15);  // past the last entry: nothing
    EXPECT_EQ(CurrentName(0), L"f3");
    // A click on the other panel makes it current.
    Click(45, 3);
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(CurrentName(1), L"r2");
    EXPECT_EQ(display_->Title(), "QV/L: " + right_);
    EXPECT_EQ(CommandRow(), Padded(Prompt(right_)));
    // The right button tags what it passes.
    display_->Press(5, 2, 3);
    display_->Motion(5, 3, 3);
    display_->Motion(5, 4, 3);
    display_->Release(5, 4, 3);
    Settle();
    EXPECT_EQ(currpanel, 0);
    EXPECT_EQ(panel_base[0].tagged_count, 3);
    EXPECT_NE(Status(0).find(L"3 bytes in 3 selected files"), std::wstring::npos) << Status(0);
    // The wheel moves the cursor three entries.
    display_->Wheel(5, 5, -1);
    Settle();
    EXPECT_EQ(CurrentName(0), L"f6");
    display_->Wheel(5, 5, 1);
    Settle();
    EXPECT_EQ(CurrentName(0), L"f3");
    // The left button held under the entries walks the cursor to the end
    // (no page to scroll, so no pauses).
    display_->Press(5, config.entry_rows + 2);
    Settle();
    display_->Release(5, config.entry_rows + 2);
    Settle();
    EXPECT_EQ(CurrentName(0), L"f8");
}

TEST_F(PanelWiringTest, EscWithEscPanelSwitchHidesAndShowsThePanels) {
    MakeFile(left_ + "/a", 1);
    WriteIni("EscPanelSwitch=on\r\n");
    Start();
    Type(L"ls");
    Key(xk::Escape);  // a line to empty first
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_)));
    EXPECT_EQ(ShownNames(0, 2), L".. a");
    Key(xk::Escape);
    for (int y = 0; y < Rows() - 2; ++y)
        EXPECT_EQ(Row(y), Padded(L"")) << y;
    // Without panels Home and End move in the line.
    Type(L"abc");
    Key(xk::Home);
    Type(L">");
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_) + L">abc"));
    Key(xk::Escape);  // empties the line
    Key(xk::Escape);  // panels back
    EXPECT_EQ(ShownNames(0, 2), L".. a");
    EXPECT_TRUE(BarOn(0, 1));
}

TEST_F(PanelWiringTest, HidingThePanelsOneByOne) {
    MakeFile(left_ + "/a", 1);
    MakeFile(right_ + "/b", 1);
    Start();
    Key(F(1), Ctrl);  // the current panel goes: the right one takes over
    EXPECT_EQ(PanelRow(0, 1), std::wstring(38, L' '));
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(CommandRow(), Padded(Prompt(right_)));
    EXPECT_TRUE(BarOn(1, 1));
    Key('p', Ctrl);  // Ctrl-P: the other panel back
    EXPECT_EQ(ShownNames(0, 2), L".. a");
    EXPECT_EQ(currpanel, 1);
    Key(F(2), Ctrl);
    EXPECT_EQ(currpanel, 0);
    EXPECT_EQ(PanelRow(1, 1), std::wstring(38, L' '));
    Key(F(2), Ctrl);
    EXPECT_EQ(ShownNames(1, 2), L".. b");
}

TEST_F(PanelWiringTest, LeftAndRightMoveByColumnsOnlyInBriefPanels) {
    for (int i = 0; i < 30; ++i)
        MakeFile(left_ + "/f" + std::to_string(100 + i), 1);
    Start();
    Key(xk::Right);  // Full style: nothing moves on an empty line
    EXPECT_EQ(CurrentName(0), L"..");
    Type(L"ab");
    Key(xk::Left);  // the command-line cursor moves instead
    Type(L"X");
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_) + L"aXb"));
    Key(xk::Escape);
    Key(F(1), Alt | Shift);  // Brief
    Key(xk::Right);
    EXPECT_EQ(panel_base[0].current_index(), config.entry_rows);
    Key(xk::Left);
    EXPECT_EQ(panel_base[0].current_index(), 0);
}

TEST_F(PanelWiringTest, CtrlSAndCtrlDScrollTheCurrentNameOnAnEmptyLine) {
    const std::string name = "a-rather-long-name-that-does-not-fit.txt";
    MakeFile(left_ + "/" + name, 1);
    Start();
    Key(xk::Down);
    const int row = 2;
    const std::wstring before = PanelRow(0, row);
    Key('d', Ctrl);
    Key('d', Ctrl);
    EXPECT_EQ(PanelRow(0, row).substr(0, 4), L"rath") << PanelRow(0, row);
    Key('s', Ctrl);
    EXPECT_EQ(PanelRow(0, row).substr(0, 4), L"-rat") << PanelRow(0, row);
    Key('s', Ctrl);
    Key('s', Ctrl);
    EXPECT_EQ(PanelRow(0, row), before);
}

TEST_F(PanelWiringTest, TheLinePastesTheDirectoriesAndTheEntryPath) {
    MakeFile(left_ + "/it's", 1);
    Start();
    const std::wstring prompt = Prompt(left_);
    const std::wstring left = Westring(left_.c_str()).c_str(), right = Westring(right_.c_str()).c_str();
    Key(xk::Down);
    Key('f', Ctrl);
    EXPECT_EQ(CommandRow(), Padded(prompt + left + L"/it\\'s "));
    Key(xk::Escape);
    Key(xk::Escape, Ctrl);
    EXPECT_EQ(CommandRow(), Padded(prompt + left + L" "));
    Key(xk::Escape);
    Key(']', Ctrl);
    EXPECT_EQ(CommandRow(), Padded(prompt + right + L" "));
    Key('J', Ctrl | Shift);
    EXPECT_EQ(display_->Clipboard(), "it's");
    Key('F', Ctrl | Shift);
    EXPECT_EQ(display_->Clipboard(), left_ + "/it's");
}

TEST_F(PanelWiringTest, AScreenSizeChangeRebuildsThePanels) {
    MakeFile(left_ + "/a", 1);
    Start();
    Key(F(9), Alt);  // 50 rows
    ASSERT_EQ(Rows(), 50);
    EXPECT_EQ(ShownNames(0, 2), L".. a");
    EXPECT_TRUE(BarOn(0, 1));
    // The panel frame ends above the command line.
    EXPECT_EQ(Row(47)[0], L'\u255A');
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_)));
}

TEST_F(PanelWiringTest, TheExitScriptFollowsTheCurrentPanel) {
    MakeDir(right_ + "/deeper");
    exit_script_ = root_ + "/exit.sh";
    Start();
    Key(xk::Tab);
    Key(xk::Down);
    Key(xk::Return);
    Quit();
    EXPECT_EQ(panel_base[1].window, nullptr);  // the panels closed with the console
    std::ifstream script(exit_script_);
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "cd -- '" + right_ + "/deeper'\n");
}

TEST_F(PanelWiringTest, AHiddenOrTreePanelLeavesThePromptToTheOther) {
    const struct {
        const char* options;
        int current;
    } cases[] = {
        {"LeftShowing=off\r\n", 1},  // the hidden current panel gives way
        {"LeftStyle=tree\r\n", 0},   // the tree stays current; the prompt is the other's
    };
    for (const auto& c : cases) {
        WriteIni(c.options);
        Start();
        EXPECT_EQ(currpanel, c.current) << c.options;
        EXPECT_EQ(CommandRow(), Padded(Prompt(right_))) << c.options;
        EXPECT_EQ(display_->Title(), "QV/L: " + right_) << c.options;
        Quit();
        ResetPanels();
    }
}

TEST_F(PanelWiringTest, CursorKeysMoveThroughTheLoop) {
    for (int i = 0; i < 30; ++i)
        MakeFile(left_ + "/f" + std::to_string(100 + i), 1);
    Start();
    // 31 entries, 19 entry rows.
    const struct {
        unsigned key;
        int index;
    } steps[] = {
        {xk::Down, 1},
        {xk::End, 30},
        {xk::Up, 29},
        {xk::Home, 0},
        // PgDn: top 19 would leave too few entries below, so the page ends
        // at the last entry and the cursor stays at the top row.
        {xk::Next, 12},
        {xk::Next, 30},
        // PgUp: the page starts at 0 and the row is held below 19.
        {xk::Prior, 18},
        {xk::Prior, 0},
    };
    for (const auto& step : steps) {
        Key(step.key);
        EXPECT_EQ(panel_base[0].current_index(), step.index) << std::hex << step.key;
        // The bar is on the row of the current entry, and on no other.
        const int row = 1 + panel_base[0].cursor;
        EXPECT_TRUE(BarOn(0, row)) << std::hex << step.key;
        EXPECT_FALSE(BarOn(0, row == 1 ? 2 : row - 1)) << std::hex << step.key;
    }
}

TEST_F(PanelWiringTest, GroupSelectionAndTagWalkingThroughTheLoop) {
    for (const char* name : {"a.c", "b.h", "c.c", "d.h", "e.c"})
        MakeFile(left_ + "/" + name, 10);
    Start();
    Key(xk::KP_Add);  // Grey +: the mask dialog
    EXPECT_TRUE(ScreenShows(L"Select the files"));
    display_->Key(xk::BackSpace);
    Type(L"*.c");
    Key(xk::Return);
    EXPECT_FALSE(ScreenShows(L"Select the files"));
    EXPECT_EQ(panel_base[0].tagged_count, 3);
    EXPECT_NE(Status(0).find(L"30 bytes in 3 selected files"), std::wstring::npos) << Status(0);
    // Alt-Down and Alt-Up walk over the tagged entries.
    Key(xk::Down, Alt);
    EXPECT_EQ(CurrentName(0), L"a.c");
    Key(xk::Down, Alt);
    EXPECT_EQ(CurrentName(0), L"c.c");
    Key(xk::Up, Alt);
    EXPECT_EQ(CurrentName(0), L"a.c");
    // Ctrl-Grey + tags all; Alt-Grey + brings back the previous selection.
    Key(xk::KP_Add, Ctrl);
    EXPECT_EQ(panel_base[0].tagged_count, 5);
    Key(xk::KP_Subtract);  // Grey -: untag by mask
    Type(L"*.h");
    Key(xk::Return);
    EXPECT_EQ(panel_base[0].tagged_count, 3);
}

TEST_F(PanelWiringTest, DirectoryKeysTakeThePromptAlong) {
    MakeDir(left_ + "/sub");
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("HOME", root_.c_str(), 1);
    Start();
    const struct {
        unsigned key, state;
        std::string directory;
    } steps[] = {
        {'\\', Ctrl, "/"},
        {'_', Ctrl | Shift, left_},  // Ctrl-_: back where the panel was
        {'u', Ctrl, right_},         // Ctrl-U: the panels swap
        {xk::Home, Alt, root_},
    };
    for (const auto& step : steps) {
        Key(step.key, step.state);
        EXPECT_EQ(CommandRow(), Padded(Prompt(step.directory))) << step.directory;
        EXPECT_EQ(display_->Title(), "QV/L: " + step.directory);
    }
    EXPECT_EQ(panel_base[1].path.ToUTF8().c_str(), left_);
    setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(PanelWiringTest, ReReadingAndHiddenFiles) {
    MakeFile(left_ + "/a", 1);
    MakeFile(right_ + "/.dot", 1);
    Start();
    MakeFile(left_ + "/b", 1);
    EXPECT_EQ(ShownNames(0, 3), L".. a ");
    Key('r', Ctrl);
    EXPECT_EQ(ShownNames(0, 3), L".. a b");
    EXPECT_EQ(ShownNames(1, 2), L".. ");
    Key('h', Ctrl);  // both panels show hidden files now
    EXPECT_EQ(ShownNames(1, 2), L".. .dot");
    Key('h', Ctrl);
    EXPECT_EQ(ShownNames(1, 2), L".. ");
}

TEST_F(PanelWiringTest, StoredPathsWindowEntersTheChosenSlot) {
    MakeDir(left_ + "/sub");
    Start();
    Key(xk::Down);
    Key(xk::Return);
    CtrlDigit(2, Shift);  // slot 2: left/sub
    Key(xk::Tab);
    Key(F(5), Alt);
    EXPECT_TRUE(ScreenShows(L"Stored Paths"));
    Type(L"2");
    EXPECT_FALSE(ScreenShows(L"Stored Paths"));
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_ + "/sub")));
    EXPECT_EQ(panel_base[1].path.ToUTF8().c_str(), left_ + "/sub");
}

// A left click past the other panel's last entry, or a right press under
// its entries, does nothing: the current panel keeps its cursor bar.
TEST_F(PanelWiringTest, ClicksWhereTheOtherPanelHasNothingDoNothing) {
    MakeFile(left_ + "/f1", 1);
    MakeFile(left_ + "/f2", 1);
    MakeFile(right_ + "/r1", 1);
    Start();
    Key(xk::Down);  // f1
    struct Case {
        const char* what;
        int x, y, button;
    };
    const Case cases[] = {
        {"a left click past the last entry", 45, 10, 1},
        {"a right click on the rows under the entries", 45, config.entry_rows + 2, 3},
        {"a right click on the row under the frame", 45, config.entry_rows + 3, 3},
    };
    for (const Case& c : cases) {
        Click(c.x, c.y, c.button);
        EXPECT_EQ(currpanel, 0) << c.what;
        EXPECT_EQ(CurrentName(0), L"f1") << c.what;
        EXPECT_TRUE(BarOn(0, 2)) << c.what;
        EXPECT_EQ(CommandRow(), Padded(Prompt(left_))) << c.what;
    }
}

// Ctrl-Enter and Ctrl-J put the current entry's name into the command line
// as a word of its own, quoted as the line quotes names, unless a letter or
// digit stands before the cursor (that is the history's prefix search);
// Ctrl-Shift-Enter puts it onto the clipboard instead.
TEST_F(PanelWiringTest, CtrlEnterAndCtrlJInsertTheEntrysName) {
    MakeFile(left_ + "/my file", 1);
    Start();
    Key(xk::Down);
    const std::wstring prompt = Prompt(left_);
    Key(xk::Return, Ctrl);
    EXPECT_EQ(CommandRow(), Padded(prompt + L"my\\ file "));
    Key('j', Ctrl);  // after a blank: once more
    EXPECT_EQ(CommandRow(), Padded(prompt + L"my\\ file my\\ file "));
    Key(xk::Escape);
    Type(L"ab");
    Key('j', Ctrl);  // after a letter: not a name
    EXPECT_EQ(CommandRow(), Padded(prompt + L"ab"));
    Key(xk::Escape);
    Key(xk::Return, Ctrl | Shift);
    EXPECT_EQ(CommandRow(), Padded(prompt));
    EXPECT_EQ(display_->Clipboard(), "my file");
}

TEST_F(PanelWiringTest, CtrlShiftF5LinksTheEntryIntoTheOtherPanelsDirectory) {
    MakeFile(left_ + "/target", 1);
    Start();
    Key(xk::Down);
    Key(F(5), Ctrl | Shift);
    EXPECT_TRUE(ScreenShows(L"Make symbolic link to \"target\" as"));
    Key(xk::Return);
    char buf[4096];
    const ssize_t n = readlink((right_ + "/target").c_str(), buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n < 0 ? 0 : n), left_ + "/target");
}

TEST_F(PanelWiringTest, CtrlAChangesThePermissionsOfTheEntry) {
    MakeFile(left_ + "/f", 1);
    ASSERT_EQ(chmod((left_ + "/f").c_str(), 0644), 0);
    Start();
    Key(xk::Down);
    Key('a', Ctrl);
    EXPECT_TRUE(ScreenShows(L"File  Attributes"));
    Type(L"700");
    Key(xk::Return);
    struct stat st;
    ASSERT_EQ(stat((left_ + "/f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// What a writer puts into the FIFO, once it has come and gone; empty when
// none comes within the guard time (a fault, which must not hang the run).
std::string WrittenToFifo(const std::string& fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    constexpr int GuardMs = 30000;
    std::string text;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, GuardMs) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;  // the writer has closed its end
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// Ctrl-W starts the desktop's file manager on the current panel's
// directory through /bin/sh, in the background: the stand-in file manager
// tells a FIFO what it was given, and the test waits for it there.
TEST_F(PanelWiringTest, CtrlWOpensTheDesktopsFileWindowOnTheDirectory) {
    const std::string bin = root_ + "/bin";
    const std::string heard = root_ + "/heard";
    MakeDir(bin);
    ASSERT_EQ(mkfifo(heard.c_str(), 0600), 0);
    write_file(bin + "/nautilus", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + heard + "'\n");
    ASSERT_EQ(chmod((bin + "/nautilus").c_str(), 0755), 0);
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    Start();
    Key(xk::Tab);  // the right panel
    Key('w', Ctrl);
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(WrittenToFifo(heard), "--browser\n" + right_ + "\n");
}

// Ctrl-L makes the other panel describe the current one's directory, its
// note file included, and takes the listing back; the menu's Info does
// the same for its side.
TEST_F(PanelWiringTest, CtrlLShowsTheOtherPanelsInformationAndTakesItBack) {
    write_file(left_ + "/dirinfo", "Project notes\n");
    Start();
    Key('l', Ctrl);
    EXPECT_TRUE(PanelRow(1, 6).find(L"total physical memory") != std::wstring::npos);
    EXPECT_EQ(panel_base[1].panel_type, qv::InfoPanel);
    EXPECT_TRUE(ScreenShows(L" Dir Info "));
    EXPECT_TRUE(ScreenShows(L"Project notes"));
    Key(xk::Tab);  // onto the information panel: F4 edits the note it shows
    Key(F(4));
    EXPECT_TRUE(ScreenShows(L"/left/dirinfo"));  // the editor's title
    Key(xk::Escape);
    EXPECT_EQ(panel_base[1].panel_type, qv::InfoPanel);
    EXPECT_TRUE(ScreenShows(L" Dir Info "));
    Key('l', Ctrl);
    EXPECT_EQ(panel_base[1].panel_type, qv::FilesPanel);
    EXPECT_FALSE(ScreenShows(L"physical memory"));
    Key(F(9));
    Type(L"l");
    Type(L"i");  // Left, Info
    EXPECT_EQ(panel_base[0].panel_type, qv::InfoPanel);
    EXPECT_TRUE(PanelRow(0, 6).find(L"total physical memory") != std::wstring::npos);
}

}  // namespace
