// Tagging on the screen: groups by mask with and without TagDirs and
// Shift, invert, restore, ".." and the reserved names, the mask dialog.
#include "test_navigation_fixture.h"

#include "panels/selection.h"

using namespace qv;

namespace {

class Selection : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        dir.Write("a.txt", std::string(100, 'a'));
        dir.Write("b.txt", std::string(20, 'b'));
        dir.Write("c.c", std::string(3, 'c'));
        dir.Write("descript.ion", "notes");
        MakeDir(dir / "sub");
        MakeDir(dir / "src");
        config.TagDirs = false;
        Open(0, dir.path());
        Open(1, dir.path());
    }

    // The names tagged in the left panel, in listing order.
    std::wstring Tagged() {
        std::wstring names;
        for (int i = 0; i < Left().count; ++i)
            if (Left().entries[i]->tagged)
                names += std::wstring(names.empty() ? L"" : L" ") + Left().entries[i]->name();
        return names;
    }

    ScratchDir dir;
};

TEST_F(Selection, GroupsFollowTagDirsShiftAndTheReservedNames) {
    struct Case {
        bool tag_dirs;
        bool shift;
        int mode;
        const wchar_t* mask;
        const wchar_t* tagged_after;  // starting from everything untagged, or all tagged for -1
    };
    const Case cases[] = {
        {false, false, TagOn, L"*", L"a.txt b.txt c.c"},
        {false, true, TagOn, L"*", L"src sub a.txt b.txt c.c"},
        {true, false, TagOn, L"*", L"src sub a.txt b.txt c.c"},
        {true, true, TagOn, L"*", L"a.txt b.txt c.c"},
        {false, false, TagOn, L"*.txt|s*", L"a.txt b.txt"},
        {false, false, TagOff, L"*", L""},  // untagging takes directories whatever TagDirs says
        {true, true, TagOff, L"s*", L"a.txt b.txt c.c"},
    };
    for (const Case& c : cases) {
        config.TagDirs = c.tag_dirs;
        tag_all(&Left(), TagOff, false);
        if (c.mode == TagOff) {
            // Untagging starts from everything taggable: all but ".." and
            // the reserved name.
            tag_all(&Left(), TagOn, !c.tag_dirs);
            ASSERT_EQ(Tagged(), L"src sub a.txt b.txt c.c");
        }
        tag_matching(&Left(), c.mask, c.mode, group_takes_directories(c.mode, c.shift));
        EXPECT_EQ(Tagged(), c.tagged_after)
            << Westring(c.mask) << " TagDirs " << c.tag_dirs << " shift " << c.shift;
    }
}

TEST_F(Selection, ParentIsNeverTaggedAndInvertTwiceRestores) {
    EXPECT_FALSE(tag(&Left(), 0, TagOn));
    EXPECT_FALSE(tag(&Left(), 0, TagToggle));
    Key(kbDown);
    Key(kbIns);  // src, then the cursor is on sub
    Key(kbDown);
    Key(kbIns);  // a.txt
    const std::wstring before = Tagged();
    ASSERT_EQ(before, L"src a.txt");

    Key(kbGreyStar);
    EXPECT_EQ(Tagged(), L"src b.txt c.c");  // directories are left as they are
    EXPECT_FALSE(Left().entries[0]->tagged);
    Key(kbGreyStar);
    EXPECT_EQ(Tagged(), before);
    EXPECT_EQ(Left().tagged_count, 2);
    EXPECT_EQ(Left().tagged_bytes, 100u);
}

TEST_F(Selection, CountsBytesAndTheStatusLine) {
    Key(kbCtrlGreyPlus);
    EXPECT_EQ(Tagged(), L"a.txt b.txt c.c");
    EXPECT_EQ(Left().tagged_count, 3);
    EXPECT_EQ(Left().tagged_bytes, 123u);
    EXPECT_NE(Status(0).find(L"123 bytes in 3 selected files"), std::wstring::npos);
    Key(kbCtrlGreyMinus);
    EXPECT_EQ(Left().tagged_count, 0);
    EXPECT_EQ(Left().tagged_bytes, 0u);
    EXPECT_EQ(Status(0).find(L"selected"), std::wstring::npos);
}

// Sizes an archive may claim: the total stops at 2^64 - 1 instead of
// wrapping, and comes back exactly when a size is taken away.
TEST_F(Selection, HugeTotalsNeitherWrapNorOverflowTheStatusLine) {
    constexpr std::uint64_t Half = std::uint64_t(1) << 63;
    Left().entries[IndexOf(Left(), L"a.txt")]->size = Half;
    Left().entries[IndexOf(Left(), L"b.txt")]->size = Half;
    Key(kbCtrlGreyPlus);
    EXPECT_EQ(Left().tagged_bytes, UINT64_MAX);
    EXPECT_EQ(Status(0), L"16,777,215T bytes in 3 selected files ");
    tag(&Left(), IndexOf(Left(), L"a.txt"), TagOff);
    EXPECT_EQ(Left().tagged_bytes, Half + 3);
    print_status(&Left());
    EXPECT_EQ(Status(0), L" 8,388,608T bytes in 2 selected files ");
}

TEST_F(Selection, RestoreSelectionBringsBackWasTagged) {
    Left().entries[IndexOf(Left(), L"b.txt")]->was_tagged = true;
    Left().entries[IndexOf(Left(), L"c.c")]->was_tagged = true;
    tag(&Left(), IndexOf(Left(), L"a.txt"), TagOn);
    Key(kbAltGreyPlus);
    EXPECT_EQ(Tagged(), L"b.txt c.c");
    EXPECT_EQ(Left().tagged_bytes, 23u);
}

TEST_F(Selection, AltUpAndDownWalkTheTags) {
    tag(&Left(), IndexOf(Left(), L"src"), TagOn);
    tag(&Left(), IndexOf(Left(), L"c.c"), TagOn);
    Key(kbAltDown);
    EXPECT_EQ(CurrentName(Left()), L"src");
    Key(kbAltDown);
    EXPECT_EQ(CurrentName(Left()), L"c.c");
    Key(kbAltDown);
    EXPECT_EQ(CurrentName(Left()), L"c.c");
    Key(kbAltUp);
    EXPECT_EQ(CurrentName(Left()), L"src");
}

TEST_F(Selection, MaskDialogRejectsBadMasksAndTogglesDirectories) {
    Program([this] { Key(kbGreyPlus); });
    EXPECT_TRUE(ScreenHas(L"Select the files"));
    EXPECT_FALSE(ScreenHas(L"Select the files/directories"));
    Press({kbAltD});
    EXPECT_TRUE(ScreenHas(L"Select the files/directories"));
    Press({kbAltD});
    QueueText(L"|");  // "*|": an empty mask after the bar
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"Syntax error in search expression"));
    EXPECT_TRUE(ScreenHas(L"*|"));
    Press({kbEnter});  // the box goes, the dialog stays
    EXPECT_TRUE(ScreenHas(L"Select the files"));
    Press({kbEnd, kbBackspace});
    QueueText(L".txt");
    Finish({kbEnter});
    EXPECT_EQ(Tagged(), L"a.txt b.txt");

    // The next group dialog offers the mask last used.
    Program([this] { Key(kbGreyMinus); });
    EXPECT_TRUE(ScreenHas(L"Unselect the files/directories"));
    EXPECT_TRUE(ScreenHas(L"*.txt"));
    Finish({kbEsc});
    EXPECT_EQ(Tagged(), L"a.txt b.txt");
}

TEST(ReservedFiles, ExactNamesOnly) {
    EXPECT_TRUE(reserved_file(L"descript.ion"));
    EXPECT_TRUE(reserved_file(L"EA DATA. SF"));
    EXPECT_TRUE(reserved_file(L"WP ROOT. SF"));
    EXPECT_FALSE(reserved_file(L"DESCRIPT.ION"));
    EXPECT_FALSE(reserved_file(L"descript.ion~"));
}

}  // namespace
