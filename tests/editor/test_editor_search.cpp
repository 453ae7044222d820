// Searching and replacing in the editor on the headless display: where a
// search lands (shown by typing over the selected match), and what the
// replace dialog and its questions do to the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "viewer/search_options.h"

namespace {

// Each test starts with no pattern and every search option off, whatever an earlier test left in
// these shared search settings. Auto-indent is off so that no typed key adds indentation.
class EditorSearch : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        config.AutoIndent = false;
        word = Westring(L"");
        casesense = reverse = wholeWord = false;
    }
};

// The pattern and the three options are written into the shared search settings before the keys
// run, and Shift-F7 searches with them without opening a dialog.
struct SearchCase {
    const char* name;
    const wchar_t* pattern;
    bool caseSensitive, backwards, whole;
    std::string before;
    std::vector<int> keys;  // typing X replaces the match found
    std::string after;
};

TEST_F(EditorSearch, RepeatedSearchSelectsTheMatchTheOptionsAskFor) {
    // The forward cases show that a search starts after the cursor: from the start of "foo a foo b
    // foo" it skips the "foo" under the cursor. A second Shift-F7 moves on from the selected
    // match. When nothing is found, Enter closes the message and X lands at the unmoved cursor.
    const SearchCase cases[] = {
        {"forwards from the cursor",
         L"foo",
         false,
         false,
         false,
         "foo a foo b foo",
         {kbShiftF7, 'X'},
         "foo a X b foo"},
        {"backwards from the line end",
         L"foo",
         false,
         true,
         false,
         "foo a foo b foo",
         {kbEnd, kbShiftF7, 'X'},
         "foo a foo b X"},
        {"ignoring case", L"foo", false, false, false, " FOO foo", {kbShiftF7, 'X'}, " X foo"},
        {"case-sensitive", L"foo", true, false, false, " FOO foo", {kbShiftF7, 'X'}, " FOO X"},
        {"case-sensitive with an upper-case pattern",
         L"FOO",
         true,
         false,
         false,
         " foo FOO",
         {kbShiftF7, 'X'},
         " foo X"},
        {"whole word",
         L"foo",
         false,
         false,
         true,
         " foobar foo_x foo.",
         {kbShiftF7, 'X'},
         " foobar foo_x X."},
        {"on a later line", L"foo", false, false, false, "abc\nxx foo\n", {kbShiftF7, 'X'}, "abc\nxx X\n"},
        {"backwards to an earlier line",
         L"bar",
         false,
         true,
         false,
         "bar\nfoo\n",
         {kbDown, kbShiftF7, 'X'},
         "X\nfoo\n"},
        {"again finds the next one",
         L"ab",
         false,
         false,
         false,
         "ab ab ab ab",
         {kbShiftF7, kbShiftF7, 'X'},
         "ab ab X ab"},
        {"Alt-F7 searches the other way",
         L"foo",
         false,
         false,
         false,
         "foo foo foo",
         {kbEnd, kbAltF7, 'X'},
         "foo foo X"},
        {"not found moves nothing", L"zz", false, false, false, "abc", {kbShiftF7, kbEnter, 'X'}, "Xabc"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        word = Westring(c.pattern);
        casesense = c.caseSensitive;
        reverse = c.backwards;
        wholeWord = c.whole;
        EXPECT_EQ(EditStepByStep(c.before, c.keys), c.after);
    }
}

// The answers are the keys given to each "String Found" question: 'r' replaces, 's' skips, 'a'
// replaces the rest, and Esc stops.
struct ReplaceCase {
    const char* name;
    bool backwards;
    std::vector<int> answers;
    std::string after;
};

// F8 from the start of "foo foo foo" with the answers to "String Found".
TEST_F(EditorSearch, ReplaceFollowsTheAnswerToEachMatch) {
    // Unlike Shift-F7, F8 from the start of the line takes the "foo" under the cursor as its first
    // match, so three 'r' answers replace all three.
    const ReplaceCase cases[] = {
        {"replace each", false, {'r', 'r', 'r'}, "bar bar bar"},
        {"skip the middle one", false, {'r', 's', 'r'}, "bar foo bar"},
        {"cancel after the first", false, {'r', kbEsc}, "bar foo foo"},
        {"all at the first", false, {'a', kbEnter}, "bar bar bar"},
        {"backwards from the end", true, {'r', 's', 'r'}, "bar foo bar"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are: End for the backward case, then F8, "foo", Tab to the replacement field,
        // "bar", Enter to start, and then the answers.
        std::vector<int> keys;
        if (c.backwards)
            keys.push_back(kbEnd);
        keys.push_back(kbF8);
        for (wchar_t ch : std::wstring(L"foo\tbar\n"))
            keys.push_back(ch == L'\t' ? kbTab : ch == L'\n' ? kbEnter : int(ch));
        keys.insert(keys.end(), c.answers.begin(), c.answers.end());
        reverse = c.backwards;
        EXPECT_EQ(EditStepByStep("foo foo foo", keys), c.after);
    }
}

// "a" becomes "aa", so each line grows as it is worked on. The count of 4 (two on the first line,
// one on each of the others) shows that every original "a" is replaced once and no inserted "aa"
// is matched again.
TEST_F(EditorSearch, ReplaceAllCountsTheReplacementsAndSkipsNoneOnAGrowingLine) {
    const std::string path = dir.Write("file.txt", "a a\na\nxa\n");
    Program([&] { edit(Westring(path.c_str())); });
    Press({kbF8});
    QueueText(L"a");
    QueueKeys({kbTab});
    QueueText(L"aa");
    Press({kbEnter});
    EXPECT_TRUE(Shows(L"String Found"));
    Press({'a'});
    EXPECT_TRUE(Shows(L"4 replacements"));
    // Enter closes the count message, and Shift-F10 saves and leaves.
    Finish({kbEnter, kbShiftF10});
    EXPECT_EQ(read_file(path), "aa aa\naa\nxaa\n");
}

TEST_F(EditorSearch, ASearchThatFindsNothingSaysSo) {
    const std::string path = dir.Write("file.txt", "abc\n");
    // The pattern is set beforehand, so Shift-F7 searches at once, with no dialog.
    word = Westring(L"zz");
    Program([&] { edit(Westring(path.c_str())); });
    Press({kbShiftF7});
    EXPECT_TRUE(Shows(L"String not found"));
    // Enter closes the message, and Esc leaves the unchanged file.
    Finish({kbEnter, kbEsc});
}

}  // namespace
