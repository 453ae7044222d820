// F3 in the running program: the file under the cursor in the viewer,
// Alt-Up and Alt-Down through the panel's files, and back to the panels
// with the cursor on the file viewed last.
#include <gtest/gtest.h>

#include "test_panel_wiring_fixture.h"

using qv::AltMask;
using qv::ShiftMask;

namespace {

constexpr unsigned F3 = xk::F1 + 2;

class ViewKeyTest : public ProgramTest {};

TEST_F(ViewKeyTest, F3ViewsTheFilesOfThePanelOneAfterTheOther) {
    MakeDir(left_ + "/sub");
    write_file(left_ + "/a.txt", "first file\n");
    write_file(left_ + "/b.txt", "second file\n");
    write_file(left_ + "/c.txt", "third file\n");
    Start();
    // "..", sub, a.txt, b.txt, c.txt: a.txt is the third entry.
    Key(xk::Down);
    Key(F3);  // a directory: nothing to view
    EXPECT_EQ(CurrentName(0), L"sub");
    EXPECT_FALSE(ScreenShows(L"View: "));
    Key(xk::Down);
    Key(F3);
    EXPECT_EQ(Row(0).substr(0, 6 + left_.size() + 6),
              L"View: " + Prompt(left_).substr(0, left_.size()) + L"/a.txt");
    EXPECT_EQ(Row(1).substr(0, 10), L"first file");
    Key(xk::Down, AltMask);
    EXPECT_EQ(Row(1).substr(0, 11), L"second file");
    Key(xk::Down, AltMask);
    Key(xk::Up, AltMask);
    EXPECT_EQ(Row(1).substr(0, 11), L"second file");
    Key(xk::Escape);
    EXPECT_FALSE(ScreenShows(L"View: "));
    EXPECT_EQ(CurrentName(0), L"b.txt");
    EXPECT_EQ(CommandRow(), Padded(Prompt(left_)));
}

TEST_F(ViewKeyTest, F3RunsTheViewerOfTheFilesAssociationOrSetting) {
    write_file(left_ + "/a.log", "log\n");
    write_file(left_ + "/b.txt", "text\n");
    WriteIni("Viewer=cp ! by-setting\r\nViewer2=\r\n[Viewer Associations]\r\n*.log: cp ! by-association\r\n");
    Start();
    Key(xk::Down);
    Key(F3);
    EXPECT_EQ(read_file(left_ + "/by-association"), "log\n");
    Key(xk::Down);
    Key(F3);
    EXPECT_EQ(read_file(left_ + "/by-setting"), "text\n");
    // Alt-F3 takes Viewer2, here empty: the internal viewer.
    Key(F3, AltMask);
    EXPECT_EQ(Row(1).substr(0, 4), L"text");
    Key(xk::Escape);
}

TEST_F(ViewKeyTest, AnAssociationOfViewDollarOpensTheInternalViewer) {
    write_file(left_ + "/a.log", "log line\n");
    WriteIni("[Viewer Associations]\r\n*.log: $view !\r\n");
    Start();
    Key(xk::Down);
    Key(F3);
    EXPECT_EQ(Row(0).substr(0, 6 + left_.size() + 6),
              L"View: " + Prompt(left_).substr(0, left_.size()) + L"/a.log");
    EXPECT_EQ(Row(1).substr(0, 8), L"log line");
    Key(xk::Escape);
    EXPECT_FALSE(ScreenShows(L"View: "));
}

TEST_F(ViewKeyTest, ShiftF3ViewsTheFileNamedInItsDialog) {
    MakeDir(left_ + "/docs");
    write_file(left_ + "/docs/readme", "read me first\n");
    write_file(left_ + "/a.txt", "first file\n");
    Start();
    Key(F3, ShiftMask);
    EXPECT_TRUE(ScreenShows(L"View the file:"));
    // Preset to the current entry's name (".."): typing replaces it.
    Type(L"docs/../docs/readme");
    Key(xk::Return);
    EXPECT_EQ(Row(0).substr(0, 6 + left_.size() + 12),
              L"View: " + Prompt(left_).substr(0, left_.size()) + L"/docs/readme");
    EXPECT_EQ(Row(1).substr(0, 13), L"read me first");
    Key(xk::Escape);
    EXPECT_FALSE(ScreenShows(L"View: "));
    // Esc in the dialog views nothing.
    Key(F3, ShiftMask);
    Key(xk::Escape);
    EXPECT_FALSE(ScreenShows(L"View the file:"));
    EXPECT_FALSE(ScreenShows(L"View: "));
}

}  // namespace
