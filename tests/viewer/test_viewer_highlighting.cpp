// The viewer colours text by the user's syntax definition: Alt-H switches
// it off and on (reading the definition again), and a page far into a
// file is coloured as the lines before it leave the constructs open.
#include "console/keys.h"
#include "viewer/syntax_highlighter.h"
#include "viewer_fixture.h"

namespace {

constexpr int Keyword = 0x1F;  // bright white on the viewer's blue
constexpr int Comment = 0x12;  // green on blue

class ViewerHighlightingTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        saved_ini = config.ini_file;
        // The user's definition file lies beside the ini file in use.
        config.ini_file = Westring((scratch / "qv.ini").c_str());
        Definition("bright white");
    }
    void TearDown() override {
        ViewerTest::TearDown();
        config.ini_file = saved_ini;
    }
    void Definition(const std::string& keyword_colour) {
        File("qvsyntax.ini",
             "[Demo: *.dem]\nwords: " + keyword_colour + ": if while\nblockcomment: green: /* : */\n");
    }
    Westring saved_ini;
};

TEST_F(ViewerHighlightingTest, AltHSwitchesColouringOffAndReadsTheDefinitionAgain) {
    Open(File("a.dem", "if x while\n"));
    EXPECT_EQ(Attr(0, 1), Keyword);
    EXPECT_EQ(Attr(2, 1), config.Colours[qv::FileViewerColour]);
    EXPECT_EQ(Attr(5, 1), Keyword);
    Press({kbAltH});
    EXPECT_EQ(Trimmed(0), L"if x while");
    EXPECT_EQ(Attr(0, 1), config.Colours[qv::FileViewerColour]);
    Definition("bright red");
    Press({kbAltH});
    EXPECT_EQ(Attr(0, 1), 0x1C);
}

TEST_F(ViewerHighlightingTest, AFileNoSectionMatchesIsPlain) {
    Open(File("a.txt", "if\tx\n"));
    EXPECT_EQ(Trimmed(0), L"if      x");
    EXPECT_EQ(Attr(0, 1), config.Colours[qv::FileViewerColour]);
}

TEST_F(ViewerHighlightingTest, FarPagesShowTheConstructsLeftOpenAbove) {
    Open(File("long.dem", "/* open\n" + Lines(1, 3000) + "*/ if\n"));
    Press({kbEnd});
    EXPECT_EQ(Trimmed(22), L"*/ if");
    EXPECT_EQ(Attr(0, 1), Comment);
    EXPECT_EQ(Attr(0, 23), Comment);
    EXPECT_EQ(Attr(3, 23), Keyword);
    // A changed definition read again by Alt-H leaves no state stored with
    // the old one: the comment is gone everywhere.
    Press({kbAltH});
    File("qvsyntax.ini", "[Demo: *.dem]\nwords: bright white: if\n");
    Press({kbAltH, kbHome, kbEnd});
    EXPECT_EQ(Attr(0, 1), config.Colours[qv::FileViewerColour]);
    EXPECT_EQ(Attr(3, 23), Keyword);
}

}  // namespace
