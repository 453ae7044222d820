// F4 and Shift-F4 in the running program: an external editor from the
// associations or the settings, else the internal one; Shift-F4 on a named
// file, with the cursor on it afterwards.
#include <gtest/gtest.h>

#include "test_panel_wiring_fixture.h"

namespace {

constexpr unsigned F4 = xk::F1 + 3;

class EditKeyTest : public ProgramTest {};

TEST_F(EditKeyTest, F4RunsTheEditorOfTheFilesAssociationOrSetting) {
    write_file(left_ + "/a.log", "log\n");
    write_file(left_ + "/b.txt", "text\n");
    WriteIni("Editor=cp ! by-setting\r\nEditor2=\r\n[Editor Associations]\r\n*.log: cp ! by-association\r\n");
    Start();
    Key(xk::Down);
    Key(F4);
    EXPECT_EQ(read_file(left_ + "/by-association"), "log\n");
    Key(xk::Down);
    Key(F4);
    EXPECT_EQ(read_file(left_ + "/by-setting"), "text\n");
    // Alt-F4 takes Editor2, here empty: the internal editor.
    Key(F4, qv::AltMask);
    EXPECT_EQ(Row(1).substr(0, 4), L"text");
    Key(xk::Escape);
}

TEST_F(EditKeyTest, ShiftF4EditsTheNamedFileAndTheCursorGoesToIt) {
    write_file(left_ + "/a.txt", "first file\n");
    Start();
    Key(F4, qv::ShiftMask);
    EXPECT_TRUE(ScreenShows(L"Edit the file:"));
    Type(L"new.txt");
    Key(xk::Return);
    EXPECT_TRUE(ScreenShows(L"File does not exist, Create?"));
    Key(xk::Return);
    Type(L"hello");
    Key(xk::F1 + 1);  // F2 saves
    Key(xk::Escape);
    EXPECT_EQ(read_file(left_ + "/new.txt"), "hello");
    EXPECT_EQ(CurrentName(0), L"new.txt");
}

}  // namespace
