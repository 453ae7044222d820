// List boxes: cursor keys, seek, exit values, mouse, auto-scroll, colours.
#include "tui/listbox.h"

#include <string>
#include <vector>

#include "tui/colourselector.h"
#include "tui/dialog.h"
#include "tui/tui_fixture.h"

using qv::MenuColour;
using qv::MenuHighlightColour;
using qv::StepColour;

namespace {

// Make builds a dialog whose list box reads its items through names.data() and writes the chosen
// index into current. The tests check current and List() directly after each Process call.
class ListTest : public TuiTest {
protected:
    // A 20 x 5 list at columns 2-21, rows 2-6 of a dialog filling rows 0-14.
    void Make(const std::vector<const char*>& items, int exit_value = 0, int start = 0) {
        names = items;
        current = start;
        dlg = std::make_unique<Dialog>(0, 0, 79, 14, 0x70);
        index = dlg->AddListBox(1, 1, 1, 20, 5, names.data(), static_cast<int>(names.size()), current,
                                exit_value);
        dlg->AddOkCancel(-1, -1, 1);
    }
    // The dialog is destroyed before the base teardown runs, while the fixture's display state
    // still exists.
    void TearDown() override {
        dlg.reset();
        TuiTest::TearDown();
    }
    // The cast assumes the element at index is the list box added by Make.
    ListBoxBase& List() { return *static_cast<ListBoxBase*>(dlg->Element(index)); }
    // to_string(100 + i).substr(1) pads to two digits: i = 7 gives "107", then "07", then
    // "item07". The returned pointers point into storage, so a later call, which clears storage,
    // invalidates them.
    std::vector<const char*> Numbered(int n) {
        storage.clear();
        for (int i = 0; i < n; ++i)
            storage.push_back("item" + std::to_string(100 + i).substr(1));
        std::vector<const char*> items;
        for (const std::string& s : storage)
            items.push_back(s.c_str());
        return items;
    }

    std::vector<std::string> storage;
    std::vector<const char*> names;
    int current = 0;
    int index = 0;
    std::unique_ptr<Dialog> dlg;
};

// Each typed letter extends the seek text and jumps to the first item matching it. A letter that
// matches nothing is dropped, and a cursor key clears the text. After Down onto Beta, 'a' starts a
// fresh search and finds Alpha at index 0.
TEST_F(ListTest, SeekByTyping) {
    Make({"Alpha", "About", "Beta"});
    const struct {
        int key;
        int current;
        const wchar_t* seek;
    } steps[] = {
        {'a', 0, L"a"},   {'b', 1, L"ab"}, {'x', 1, L"ab"},  // no match: the x is dropped
        {kbDown, 2, L""}, {'a', 0, L"a"},                    // from Beta the search wraps
    };
    for (const auto& s : steps) {
        QueueKeys({s.key});
        EXPECT_EQ(dlg->Process(0), 0);
        EXPECT_EQ(current, s.current) << std::hex << s.key;
        EXPECT_EQ(List().SeekText(), s.seek) << std::hex << s.key;
    }
    QueueText(L"B");
    dlg->Process(0);
    // "a" and then "B": "aB" matches About ignoring case; the seek text shows
    // at the frame's bottom-right corner.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(Text(74, 14, 6), L"\x2550 aB \x255D");
    EXPECT_EQ(Attr(75, 14), 0x30);
    QueueKeys({kbHome});
    dlg->Process(0);
    EXPECT_EQ(Text(74, 14, 6), L"\x2550\x2550\x2550\x2550\x2550\x255D") << "the seek window is removed";
    // SetSeekValue both sets the seek text and moves the selection, as typing would.
    dlg->SetSeekValue(index, L"be");
    EXPECT_EQ(current, 2);
    EXPECT_EQ(List().SeekText(), L"be");
}

// Starting at index 1 puts the highlight on "two" at row 3. Items are cut to the list's 20
// columns, and rows past the last item are blank. Tab moves the focus to the next element, which
// drops the highlight.
TEST_F(ListTest, RowsAndColours) {
    Make({"one", "two", "a very long item that is cut"}, 0, 1);
    dlg->Process(0);
    EXPECT_EQ(Text(2, 2, 20), L"one                 ");
    EXPECT_EQ(Text(2, 4, 20), L"a very long item tha");
    EXPECT_EQ(Text(2, 5, 20), std::wstring(20, L' '));
    EXPECT_EQ(Attr(2, 3), config.Colours[MenuHighlightColour]);
    EXPECT_EQ(Attr(2, 2), config.Colours[MenuColour]);
    QueueKeys({kbTab});
    dlg->Process(0);
    EXPECT_EQ(Attr(2, 3), config.Colours[MenuColour]) << "no highlight without the focus";
}

// With five visible rows, Down moves within the page until current would leave it, then top
// follows by one. PgDn adds 5 to both current and top until the end: 15 + 5 would pass 19, so
// current stops at 19 and top at 20 - 5 = 15. PgUp from 3 cannot go a full page, so it goes to 0.
TEST_F(ListTest, CursorKeysScrollThePage) {
    Make(Numbered(20));
    const struct {
        int key;
        int current, top;
    } steps[] = {
        {kbDown, 1, 0},   {kbDown, 2, 0},   {kbDown, 3, 0},
        {kbDown, 4, 0},   {kbDown, 5, 1},                      // scrolls by one at the edge
        {kbPgDn, 10, 6},  {kbPgDn, 15, 11}, {kbPgDn, 19, 15},  // the last page
        {kbDown, 19, 15}, {kbPgUp, 14, 10}, {kbUp, 13, 10},
        {kbPgUp, 8, 5},   {kbPgUp, 3, 0},   {kbPgUp, 0, 0},  // less than a page above: the top
        {kbUp, 0, 0},     {kbEnd, 19, 15},  {kbHome, 0, 0},
    };
    for (const auto& s : steps) {
        QueueKeys({s.key});
        dlg->Process(0);
        EXPECT_EQ(current, s.current) << std::hex << s.key;
        EXPECT_EQ(List().Top(), s.top) << std::hex << s.key;
    }
    EXPECT_EQ(Text(2, 2, 6), L"item00");
}

// With exit value 0, Enter ends the dialog with 13, and a positive value is returned as is. With
// -1, any key ends it and the key itself is returned. Process(0) returns 0 when nothing ended the
// dialog. Make rebuilds the dialog for each case.
TEST_F(ListTest, ExitValues) {
    const struct {
        int exit_value;
        int key;
        int expected;
    } cases[] = {
        {0, kbEnter, 13}, {5, kbEnter, 5}, {-1, kbEnter, 13},
        {-1, kbF3, kbF3}, {-1, 'x', 'x'},  {-1, kbTab, kbTab},  // every other key ends it
        {0, kbF3, 0},                                           // not used: the dialog goes on
    };
    for (const auto& c : cases) {
        Make({"one", "two"}, c.exit_value);
        QueueKeys({c.key});
        EXPECT_EQ(dlg->Process(0), c.expected) << c.exit_value << " key " << std::hex << c.key;
    }
}

// Row 3 is the second list row, so the press selects index 1. Clicking row 6 with three items
// selects the last item. In the wheel case, each step moves three items: two -1 steps go from 0 to
// 6 and one +1 step goes back to 3.
TEST_F(ListTest, MouseChoosesAndAccepts) {
    Make(Numbered(3), -1);
    display.Press(5, 3);
    dlg->Process(0);
    EXPECT_EQ(current, 1);
    display.Release(5, 3);
    EXPECT_EQ(dlg->Process(0), 13) << "with exit value -1 a release accepts";

    Make(Numbered(3));
    QueueClick(5, 6);
    EXPECT_EQ(dlg->Process(0), 0);
    EXPECT_EQ(current, 2) << "below the last item: the last item";
    display.Click(5, 2);
    display.Click(5, 2);  // a double click
    EXPECT_EQ(dlg->Process(0), 13);
    EXPECT_EQ(current, 0);

    Make(Numbered(20));
    display.Wheel(5, 4, -1);
    display.Wheel(5, 4, -1);
    dlg->Process(0);
    EXPECT_EQ(current, 6);
    display.Wheel(5, 4, 1);
    dlg->Process(0);
    EXPECT_EQ(current, 3);
}

// Program runs Process on the program thread, and Idle lets the held button repeat. Holding it on
// the frame row below the list scrolls to the end, and holding it above scrolls to the start. Esc
// then ends the dialog with 27.
TEST_F(ListTest, HoldingTheButtonBelowTheListScrollsToTheEnd) {
    Make(Numbered(20));
    int result = -1;
    config.ScrollDelay = 1;
    Program([&] { result = dlg->Process(); });
    display.Press(5, 7);  // the frame row under the list
    Idle();
    EXPECT_EQ(current, 19);
    EXPECT_EQ(List().Top(), 15);
    display.Release(5, 7);
    display.Press(5, 1);  // above: back to the top
    Idle();
    EXPECT_EQ(current, 0);
    display.Release(5, 1);
    Finish({kbEsc});
    EXPECT_EQ(result, 27);
}

// The same list box accepts wide and narrow string stores. 'z' seeks Zeta regardless of case,
// moving a from 1 to 0.
TEST_F(ListTest, StoresOfStrings) {
    WestringStore wide;
    EstringStore narrow;
    for (const wchar_t* s : {L"Zeta", L"\x00C9t\x00E9"})
        wide.AddObject(new Westring(s));
    narrow.AddObject(new Estring("plain"));
    int a = 1, b = 0;
    Dialog d(0, 0, 79, 14, 0x70);
    d.AddListBox(1, 1, 1, 10, 3, wide, a);
    d.AddListBox(21, 1, 1, 10, 3, narrow, b);
    EXPECT_EQ(Text(2, 2, 4), L"Zeta");
    EXPECT_EQ(Text(2, 3, 3), L"\x00C9t\x00E9");
    EXPECT_EQ(Text(22, 2, 5), L"plain");
    QueueText(L"z");
    d.Process(0);
    EXPECT_EQ(a, 0);
}

// Only one nibble changes, modulo 16: the background when the flag is true, otherwise the
// foreground. 0x1F + 1 wraps to 0x10, and background 0x0B - 1 wraps to 0xFB.
TEST(StepColour, WrapsEachNibble) {
    EXPECT_EQ(StepColour(0x1B, false, 1), 0x1C);
    EXPECT_EQ(StepColour(0x1F, false, 1), 0x10);
    EXPECT_EQ(StepColour(0x10, false, -1), 0x1F);
    EXPECT_EQ(StepColour(0x1B, true, 1), 0x2B);
    EXPECT_EQ(StepColour(0x0B, true, -1), 0xFB);
}

// The focused name is framed by '>' and '<', and column 3 shows a sample in that class's colour.
// Lower case 'f' and 'b' step the foreground and background up, and upper case steps them down.
// For example, "fFF" takes 0xB to 0xA and "bBB" takes 1 to 0, giving 0x0A, then "B" wraps the
// background to 0xFA.
TEST_F(ListTest, ColourSelectorEditsTheColours) {
    const char* class_names[] = {"Panel", "Menu"};
    unsigned char colours[] = {0x1B, 0x3F};
    int chosen = 0;
    Dialog d(0, 0, 79, 14, 0x70);
    d.AddColourSelector(2, 1, 1, 10, 2, class_names, colours, 2, chosen);
    EXPECT_EQ(Text(2, 2, 12), L">Panel     <");
    EXPECT_EQ(Attr(3, 2), 0x1B);
    EXPECT_EQ(Text(2, 3, 12), L" Menu       ");
    EXPECT_EQ(Attr(3, 3), 0x3F);
    QueueText(L"fFFbBB");
    d.Process(0);
    EXPECT_EQ(colours[0], 0x0A);
    QueueText(L"B");
    d.Process(0);
    EXPECT_EQ(colours[0], 0xFA);
    EXPECT_EQ(Attr(3, 2), 0xFA);
    QueueKeys({kbDown});
    QueueText(L"f");
    d.Process(0);
    EXPECT_EQ(colours[1], 0x30);
    EXPECT_EQ(Text(2, 3, 12), L">Menu      <");
    EXPECT_EQ(Text(2, 2, 12), L" Panel      ");
}

}  // namespace
