// The mouse in the editor: the left button places the cursor, a drag
// selects, a double click selects a word, and the key bar performs the key
// a press and the release over the same label name.
#include <gtest/gtest.h>

#include <string>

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
    std::string path;
};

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

}  // namespace
