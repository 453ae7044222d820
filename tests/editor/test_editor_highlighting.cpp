// The editor colours its lines by the user's syntax definition: what a
// line leaves open colours the lines below it as they are typed, the top
// of the screen starts from the lines above it, and Alt-H switches the
// colouring off and on.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/tui_fixture.h"

namespace {

constexpr int Keyword = 0x1F;  // bright white on the editor's blue
constexpr int Comment = 0x12;  // green on blue

class EditorHighlighting : public TuiTest {
protected:
    void SetUp() override {
        TuiTest::SetUp();
        ASSERT_TRUE(dir.ok());
        saved_ini = config.ini_file;
        config.ini_file = Westring((dir / "qv.ini").c_str());
        config.TabWidth = 8;
        dir.Write("qvsyntax.ini", "[Demo: *.dem]\nwords: bright white: if\nblockcomment: green: /* : */\n");
    }
    void TearDown() override {
        if (program.joinable())
            Finish({kbEsc, 'd', kbEsc});
        config.ini_file = saved_ini;
        TuiTest::TearDown();
    }
    void EditFile(const std::string& text) {
        const std::string path = dir.Write("a.dem", text);
        Program([path] { edit(Westring(path.c_str())); });
    }
    static std::wstring wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }
    int Normal() const { return config.Colours[qv::FileViewerColour]; }
    ScratchDir dir;
    Westring saved_ini;
};

TEST_F(EditorHighlighting, WhatALineOpensColoursTheLinesBelowAsItIsTyped) {
    EditFile("if x\nif\n\tif */ if\n");
    EXPECT_EQ(Attr(0, 1), Keyword);
    EXPECT_EQ(Attr(3, 1), Normal());
    EXPECT_EQ(Attr(0, 2), Keyword);
    Press({kbEnd, '/', '*'});
    EXPECT_EQ(Attr(4, 1), Comment);
    EXPECT_EQ(Attr(0, 2), Comment);
    EXPECT_EQ(Attr(8, 3), Comment);
    EXPECT_EQ(Row(3).substr(0, 16), L"        if */ if");
    EXPECT_EQ(Attr(14, 3), Keyword);
    Press({kbAltH});
    EXPECT_EQ(Attr(0, 2), Normal());
    EXPECT_EQ(Attr(14, 3), Normal());
    Press({kbAltH});
    EXPECT_EQ(Attr(0, 2), Comment);
}

TEST_F(EditorHighlighting, TheTopOfTheScreenIsColouredFromTheLinesAboveIt) {
    std::string text = "/* open\n";
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    EditFile(text + "*/ if\n");
    Press({kbCtrlPgDn});
    ASSERT_EQ(Row(1).substr(0, 4), L"line");
    EXPECT_EQ(Attr(0, 1), Comment);
    int last = 1;
    while (last < 24 && Row(last).substr(0, 5) != L"*/ if")
        ++last;
    ASSERT_LT(last, 24);
    EXPECT_EQ(Attr(0, last), Comment);
    EXPECT_EQ(Attr(3, last), Keyword);
}

// Scrolling down by the cursor carries the top's state over the old top
// line, so a comment opened just beyond the reach of a rebuild from the
// lines above the top still colours the new top line.
TEST_F(EditorHighlighting, ScrollingDownOneLineCarriesTheTopStateOverTheOldTopLine) {
    std::string text = "/* open\n";
    for (int i = 1; i <= 1100; ++i)
        text += "line " + std::to_string(i) + "\n";
    EditFile(text);
    Press({kbAltL});
    QueueText(L"1006");
    Press({kbEnter});
    ASSERT_EQ(Row(1).substr(0, 9), L"line 1000");
    EXPECT_EQ(Attr(0, 1), Comment);
    int bottom = 1;
    while (bottom + 1 < 24 && Row(bottom + 1).substr(0, 5) == L"line ")
        ++bottom;
    // The cursor stands on row 6; one more Down than it takes to reach
    // the bottom row scrolls.
    for (int row = 6; row <= bottom; ++row)
        QueueKeys({kbDown});
    Idle();
    ASSERT_EQ(Row(1).substr(0, 9), L"line 1001");
    EXPECT_EQ(Attr(0, 1), Comment);
    EXPECT_EQ(Attr(0, bottom), Comment);
}

// The colouring follows the file's name: saving under a name of another
// language takes that language's rules.
TEST_F(EditorHighlighting, SavingUnderANewNameColoursByTheNewName) {
    EditFile("if x\n");
    ASSERT_EQ(Attr(0, 1), Keyword);
    Press({kbF3});
    QueueText(wide(dir / "b.txt"));
    Press({kbEnter});
    ASSERT_EQ(read_file(dir / "b.txt"), "if x\n");
    EXPECT_EQ(Attr(0, 1), Normal());
    Press({kbF3});
    QueueText(wide(dir / "c.dem"));
    Press({kbEnter});
    EXPECT_EQ(Attr(0, 1), Keyword);
}

}  // namespace
