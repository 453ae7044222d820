// Stored directories: Ctrl-Shift+digit and Ctrl+digit, the Stored Paths
// window, and the slots' way through the ini file.
#include "test_navigation_fixture.h"

#include <cstdio>
#include <cstring>

#include "core/numfmt.h"
#include "panels/stored_paths.h"
#include "tui/ini_format.h"
#include "tui/ini_reader.h"

namespace {

class StoredPaths : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        MakeNumberedDirs(root.path(), 10);
        MakeDir(root / "Grüße");
        Open(0, root.path());
        Open(1, root.path());
    }

    Westring Path(const std::string& name) { return Westring((root / name).c_str()); }

    ScratchDir root;
};

TEST_F(StoredPaths, CtrlDigitsStoreAndEnterDirectories) {
    for (int i = 0; i < 8; ++i)
        Key(kbDown);
    Key(kbEnter);  // d07
    Key(kbCtrlShiftDigit | 3);
    EXPECT_EQ(fncompare(config.dirstore[3].c_str(), Path("d07").c_str()), 0);
    Key(kbCtrlBackslash);
    EXPECT_EQ(fncompare(Left().path.c_str(), L"/"), 0);

    Key(kbCtrlDigit | 3);
    EXPECT_EQ(fncompare(Left().path.c_str(), config.dirstore[3].c_str()), 0);
    EXPECT_NE(Row(0).find(L"d07"), std::wstring::npos);

    // An empty slot: Ctrl+4 is no key of the panels, Ctrl+9 is Ctrl-PgUp.
    EXPECT_FALSE(Key(kbCtrlDigit | 4).consumed);
    EXPECT_EQ(Key(kbCtrlDigit | 9).pending_key, kbCtrlPgUp);
    EXPECT_EQ(Key(kbCtrlDigit | 9, 0x10).pending_key, 0);  // the keypad's 9 with Num Lock

    config.dirstore[5] = Path("gone");
    Program([this] { Key(kbCtrlDigit | 5); });
    EXPECT_TRUE(ScreenHas(L"Invalid Directory"));
    Finish({kbEnter});
    EXPECT_EQ(fncompare(Left().path.c_str(), config.dirstore[3].c_str()), 0);  // the panel stays
}

TEST_F(StoredPaths, InsInTheWindowThenTheDigitReturnsToTheSameDirectory) {
    for (int i = 0; i < 3; ++i)
        Key(kbDown);
    Key(kbEnter);  // d02
    const Westring d02 = Left().path;
    Program([this] { storepop(&Left()); });
    EXPECT_TRUE(ScreenHas(L" Stored Paths "));
    EXPECT_TRUE(ScreenHas(L"0 - Empty"));
    Press({kbDown, kbDown, kbDown, kbIns});
    EXPECT_EQ(fncompare(config.dirstore[3].c_str(), d02.c_str()), 0);
    EXPECT_TRUE(ScreenHas(L"3 - /"));
    Press({kbDown, kbIns, kbDel});  // stored in 4, then emptied again
    EXPECT_TRUE(config.dirstore[4].empty());
    Finish({kbEsc});

    Key(kbCtrlPgUp);
    Program([this] { storepop(&Left()); });
    Finish({'3'});
    EXPECT_EQ(fncompare(Left().path.c_str(), d02.c_str()), 0);
}

// The window is as wide as the longest path (16 to 70 cells) and shows
// every path that fits whole; a longer one is shortened to exactly 70.
TEST_F(StoredPaths, TheWindowShowsAPathThatFitsWhole) {
    struct Case {
        std::wstring path;
        std::wstring shown;
    };
    const std::wstring longest(90, L'x');
    const Case cases[] = {
        {L"/srv/projects/qv/src", L"/srv/projects/qv/src"},    // 20 cells: the window's own width
        {L"/srv/projects/qv/src1", L"/srv/projects/qv/src1"},  // 21: the window takes 22
        {L"/a/" + longest, collapse_path(Westring((L"/a/" + longest).c_str()), 70).c_str()},
    };
    for (const Case& c : cases) {
        config.dirstore[3] = Westring(c.path.c_str());
        Program([this] { storepop(&Left()); });
        EXPECT_TRUE(ScreenHas(L"3 - " + c.shown)) << Westring(c.path.c_str());
        Finish({kbEsc});
    }
}

TEST_F(StoredPaths, SlotsRoundTripThroughTheIniFile) {
    Key(kbEnd);  // "Grüße" sorts after the d.. directories
    ASSERT_EQ(CurrentName(Left()), L"Grüße");
    Key(kbEnter);
    Key(kbCtrlShiftDigit | 0);
    Key(kbCtrlPgUp);
    Key(kbCtrlShiftDigit | 9);

    const Estring text = qv::format_ini(config, nullptr);
    qv::Config reread{};
    qv::set_default_config(reread);
    qv::IniReader(reread, false, [](const Westring&, const Westring&) {
    }).read(text.c_str(), std::strlen(text.c_str()));
    for (int slot = 0; slot < qv::StoredDirectoryCount; ++slot)
        EXPECT_EQ(fncompare(reread.dirstore[slot].c_str(), config.dirstore[slot].c_str()), 0) << slot;

    config.dirstore[0] = Westring();
    for (int slot = 0; slot < qv::StoredDirectoryCount; ++slot)
        config.dirstore[slot] = reread.dirstore[slot];
    Key(kbCtrlDigit | 0);
    EXPECT_EQ(fncompare(Left().path.c_str(), Path("Grüße").c_str()), 0);
}

TEST_F(StoredPaths, NamesKeepTheirBackslashesAndTrailingSlashesGo) {
    MakeDir(root / "back\\slash");
    config.dirstore[1] = Path("back\\slash/");
    Key(kbCtrlDigit | 1);
    EXPECT_EQ(fncompare(Left().path.c_str(), Path("back\\slash").c_str()), 0);
    config.dirstore[2] = L"d03";  // relative: typed text, taken from the panel's directory
    Key(kbCtrlPgUp);
    Key(kbCtrlDigit | 2);
    EXPECT_EQ(fncompare(Left().path.c_str(), Path("d03").c_str()), 0);
}

TEST(StoredPathLines, ShowSlotAndShortenedPathOrEmpty) {
    qv::set_default_config(config);
    config.dirstore[2] = L"/a/rather/long/path/that/will/not/fit/in/the/window/at/all";
    EXPECT_EQ(fncompare(sp_line(1, 22).c_str(), L"1 - Empty"), 0);
    const Westring line = sp_line(2, 22);
    EXPECT_EQ(fncompare(line.left(4).c_str(), L"2 - "), 0);
    EXPECT_EQ(line.strlen(), 4 + 16);
    config.dirstore[2] = Westring();
}

}  // namespace
