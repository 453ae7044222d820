// The mouse in the editor: the left button places the cursor, a drag
// selects, a double click selects a word, and the key bar performs the key
// a press and the release over the same label name, and the right button
// held pages towards its end of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "tui/keybar.h"

namespace {

class EditorMouse : public EditorTest {
protected:
    void StartEditing(const std::string& text) {
        path = dir.Write("file.txt", text);
        Program([&] { edit(Westring(path.c_str())); });
    }
    // Presses and releases without the next press making a double click.
    void ClickAt(int x, int y) {
        display.Click(x, y);
        display.AdvanceClock(1000);
        Idle();
    }
    // Saves and leaves; the file's bytes.
    std::string Saved() {
        Finish({kbShiftF10});
        return read_file(path);
    }
    // The cursor's line as the status line shows it.
    int ShownLine() {
        const std::wstring status = Row(0);
        const std::size_t at = status.find(L"Line ");
        return at == std::wstring::npos ? -1 : std::stoi(status.substr(at + 5));
    }
    std::string path;
};

// Lines "1" to "n", each with a line end.
std::string Numbered(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

// 25 rows: the text has 23, a page is 23 - 4 lines.
constexpr int Page = 19;

TEST_F(EditorMouse, DraggingSelectsFromThePressToThePointer) {
    StartEditing("abcdef\nghijkl\n");
    display.Press(2, 1);
    display.Motion(4, 2);
    display.Motion(5, 2);
    display.Release(5, 2);
    Idle();
    Press({kbDel});
    EXPECT_EQ(Saved(), "abl\n");
}

TEST_F(EditorMouse, ADoubleClickSelectsTheWord) {
    StartEditing("one two three\n");
    display.Click(5, 1);
    display.Click(5, 1);
    Idle();
    Press({'X'});
    EXPECT_EQ(Saved(), "one X three\n");
}

TEST_F(EditorMouse, AClickPlacesTheCursorAndSelectsNothing) {
    StartEditing("abcdef\nxy\n");
    ClickAt(3, 1);
    Press({'X'});
    ClickAt(40, 2);  // beyond the end of the line
    Press({'Y'});
    ClickAt(5, 12);  // below the last line
    Press({'Z'});
    EXPECT_EQ(Saved(), "abcXdef\nxyY\nZ");
}

TEST_F(EditorMouse, TheKeyBarPerformsTheKeyPressedAndReleasedOn) {
    StartEditing("abc\n");
    int save_x = 0;
    while (qv::key_bar_item(save_x, 80) != 1)
        ++save_x;
    const int bar_row = 24;
    Press({'X'});
    display.Press(save_x, bar_row);
    display.Release(save_x + 30, bar_row);  // released over another key: nothing
    Idle();
    EXPECT_EQ(read_file(path), "abc\n");
    ClickAt(save_x, bar_row);
    EXPECT_EQ(read_file(path), "Xabc\n");
    EXPECT_FALSE(ShownModified());
    Finish({kbEsc});
}

TEST_F(EditorMouse, TheRightButtonHeldLowPagesDownAfterAPauseUntilItIsReleased) {
    config.ScrollDelay = 100;
    StartEditing(Numbered(200));
    display.Press(10, 20, 3);
    Idle();
    EXPECT_EQ(ShownLine(), 1 + Page) << "the first page at once";
    display.AdvanceClock(200);
    Idle();
    EXPECT_EQ(ShownLine(), 1 + Page) << "the second waits 200 ms more than the others";
    display.AdvanceClock(100);
    Idle();
    EXPECT_EQ(ShownLine(), 1 + 2 * Page);
    display.AdvanceClock(100);
    Idle();
    EXPECT_EQ(ShownLine(), 1 + 3 * Page);
    display.Release(10, 20, 3);
    Idle();
    display.AdvanceClock(1000);
    Idle();
    EXPECT_EQ(ShownLine(), 1 + 3 * Page) << "the release ended the paging";
    Finish({kbEsc});
}

// The upper third of the 25 rows (0 to 7) pages up, the lower third above
// the key bar (17 to 23) down, the middle nothing.
TEST_F(EditorMouse, WhereTheRightButtonIsHeldDecidesTheDirection) {
    const struct {
        int row;
        int pages;
    } cases[] = {{0, -1}, {7, -1}, {8, 0}, {16, 0}, {17, 1}, {23, 1}, {24, 0}};
    for (const auto& c : cases) {
        StartEditing(Numbered(200));
        Press({kbPgDn, kbPgDn, kbPgDn});
        const int start = ShownLine();
        display.Press(40, c.row, 3);
        Idle();
        EXPECT_EQ(ShownLine(), start + c.pages * Page) << "row " << c.row;
        display.Release(79, c.row, 3);  // on the key bar: over another key, so nothing
        Finish({kbEsc});
    }
}

TEST_F(EditorMouse, AKeyPressedWhilePagingEndsItAndIsTyped) {
    StartEditing(Numbered(100));
    display.Press(10, 20, 3);
    Idle();
    Press({'X'});
    display.AdvanceClock(1000);
    Idle();
    EXPECT_EQ(ShownLine(), 1 + Page);
    display.Release(10, 20, 3);
    const std::string saved = Saved();
    EXPECT_NE(saved.find("\nX20\n"), std::string::npos);
}

}  // namespace
