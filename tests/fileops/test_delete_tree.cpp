// Deleting directories that hold something: the "Delete tree?" question
// in its two forms, the answers that hold for the rest of a command, and
// a tree walk that never leaves the tree through a symbolic link.
#include "delete_fixture.h"
#include "fileops/delete.h"

using qv::ErrorsColour;

namespace {

using DeleteTreeTest = DeleteTest;

// The typed answer is compared without regard to case: YES in any case followed by Enter deletes
// with 1; anything else, or Esc even after YES, keeps the tree with -1.
TEST_F(DeleteTreeTest, TypedYesDeletesAndAnythingElseKeeps) {
    struct Case {
        std::wstring typed;
        int last_key;
        bool deleted;
    };
    const Case cases[] = {
        {L"YES", kbEnter, true},   {L"yes", kbEnter, true}, {L"yEs", kbEnter, true}, {L"no", kbEnter, false},
        {L"YESS", kbEnter, false}, {L"", kbEnter, false},   {L"YES", kbEsc, false},  {L"", kbEsc, false},
    };
    const std::string tree = dir / "tree";
    for (const Case& c : cases) {
        MakeTree(tree);
        int result = 0;
        Program([&] { result = delete_dir(W(tree)); });
        EXPECT_TRUE(ScreenHas(L"Directory"));
        EXPECT_TRUE(ScreenHas(Wide(tree)));
        EXPECT_TRUE(ScreenHas(L"is not empty"));
        EXPECT_TRUE(ScreenHas(L"Delete tree?"));
        EXPECT_TRUE(ScreenHas(L"Type \"YES\""));
        QueueText(c.typed);
        Finish({c.last_key});
        // The typed text is printed as a Westring so a failing case names its input.
        EXPECT_EQ(Exists(tree), !c.deleted) << Westring(c.typed.c_str());
        EXPECT_EQ(result, c.deleted ? 1 : -1) << Westring(c.typed.c_str());
        // Removing any tree still left lets the next MakeTree start from nothing.
        std::filesystem::remove_all(tree);
    }
}

// The first character of "Delete tree?" must carry the configured errors colour.
TEST_F(DeleteTreeTest, QuestionStandsInTheErrorsColour) {
    const std::string tree = dir / "tree";
    MakeTree(tree);
    Program([&] { delete_dir(W(tree)); });
    int x = -1, y = -1;
    for (int row = 0; row < 25 && y < 0; ++row)
        if (const auto at = Row(row).find(L"Delete tree?"); at != std::wstring::npos) {
            x = static_cast<int>(at);
            y = row;
        }
    ASSERT_GE(y, 0);
    EXPECT_EQ(Attr(x, y), config.Colours[ErrorsColour]);
    Finish({kbEsc});
    EXPECT_TRUE(Exists(tree));
}

// With typing switched off, the question has OK, Cancel and All buttons, and Cancel is the
// default: Enter keeps the tree, Alt+O or Left then Enter deletes it, and Right then Enter deletes
// it and sets del_all_trees.
TEST_F(DeleteTreeTest, ButtonsInsteadOfTypingHaveCancelAsDefault) {
    config.Confirmations = ConfirmTypeYesOff;
    struct Case {
        std::vector<int> keys;
        bool deleted;
        bool all;
    };
    const Case cases[] = {
        {{kbEnter}, false, false},         // Cancel has the focus
        {{kbEsc}, false, false},           //
        {{kbAltO}, true, false},           // OK by its hot key
        {{kbLeft, kbEnter}, true, false},  // OK
        {{kbRight, kbEnter}, true, true},  // All
    };
    const std::string tree = dir / "tree";
    for (const Case& c : cases) {
        // All leaves del_all_trees set, so each round clears it before asking.
        del_all_trees = false;
        MakeTree(tree);
        int result = 0;
        Program([&] { result = delete_dir(W(tree)); });
        EXPECT_TRUE(ScreenHas(L"Delete tree?"));
        EXPECT_TRUE(ScreenHas(L"[ OK ]"));
        EXPECT_TRUE(ScreenHas(L"[ Cancel ]"));
        EXPECT_TRUE(ScreenHas(L"[ All ]"));
        EXPECT_FALSE(ScreenHas(L"YES"));
        for (int key : c.keys)
            QueueKeys({key});
        Finish();
        EXPECT_EQ(Exists(tree), !c.deleted) << c.keys.size();
        EXPECT_EQ(result, c.deleted ? 1 : -1);
        EXPECT_EQ(del_all_trees, c.all);
        std::filesystem::remove_all(tree);
    }
}

// After All, a later tree goes with no question and returns 1.
TEST_F(DeleteTreeTest, AllDeletesLaterTreesWithoutAsking) {
    config.Confirmations = ConfirmTypeYesOff;
    MakeTree(dir / "t1");
    MakeTree(dir / "t2");
    Program([&] { delete_dir(W(dir / "t1")); });
    Finish({kbRight, kbEnter});
    ASSERT_FALSE(Exists(dir / "t1"));
    // Were the question asked again, this Enter would answer Cancel.
    QueueKeys({kbEnter});
    EXPECT_EQ(delete_dir(W(dir / "t2")), 1);
    EXPECT_FALSE(Exists(dir / "t2"));
}

TEST_F(DeleteTreeTest, SwitchedOffQuestionDeletesAtOnce) {
    // With the tree question switched off, a non-empty tree goes with no question.
    config.Confirmations = ConfirmDeleteTreeOff;
    MakeTree(dir / "tree");
    EXPECT_EQ(delete_dir(W(dir / "tree")), 1);
    EXPECT_FALSE(Exists(dir / "tree"));
}

// The walk removes the three links: one to a directory at the top, one to a file and one to a
// directory one level down; the file they lead to keeps its content.
TEST_F(DeleteTreeTest, LinksInsideTheTreeGoButWhatTheyPointAtStays) {
    config.Confirmations = ConfirmDeleteTreeOff;
    MakeDir(dir / "outside");
    write_file(dir / "outside/keep", "keep");
    MakeTree(dir / "tree");
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "tree/to_dir").c_str()), 0);
    ASSERT_EQ(symlink((dir / "outside/keep").c_str(), (dir / "tree/sub/to_file").c_str()), 0);
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "tree/sub/deeper").c_str()), 0);

    EXPECT_EQ(delete_dir(W(dir / "tree")), 1);
    EXPECT_FALSE(Exists(dir / "tree"));
    EXPECT_EQ(read_file(dir / "outside/keep"), "keep");
}

TEST_F(DeleteTreeTest, LinkToADirectoryGivenAsTheTreeIsNotEntered) {
    config.Confirmations = ConfirmDeleteTreeOff;
    MakeTree(dir / "real");
    ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    // Given a link, delete_tree2 returns 0 and leaves every file of the real tree.
    EXPECT_EQ(delete_tree2(W(dir / "link")), 0);
    EXPECT_TRUE(Exists(dir / "real/f"));
    EXPECT_TRUE(Exists(dir / "real/sub/g"));
}

// With a mask, only matching files go; a subdirectory left empty by the walk goes too, while one
// that keeps a file stays, as the tree itself does here.
TEST_F(DeleteTreeTest, MaskKeepsOtherNamesAndTheirDirectories) {
    config.Confirmations = ConfirmDeleteTreeOff;
    MakeDir(dir / "tree");
    write_file(dir / "tree/a.tmp", "");
    write_file(dir / "tree/b.txt", "");
    MakeDir(dir / "tree/only_tmp");
    write_file(dir / "tree/only_tmp/c.tmp", "");

    const std::wstring before = Screen();
    EXPECT_EQ(delete_tree2(W(dir / "tree"), L"*.tmp"), 0);
    EXPECT_EQ(Screen(), before);  // the deletion window went with the walk
    EXPECT_FALSE(Exists(dir / "tree/a.tmp"));
    EXPECT_TRUE(Exists(dir / "tree/b.txt"));
    EXPECT_FALSE(Exists(dir / "tree/only_tmp"));  // emptied, so it went too
    EXPECT_TRUE(Exists(dir / "tree"));
}

TEST_F(DeleteTreeTest, EscDuringTheWalkAbandonsIt) {
    config.Confirmations = ConfirmDeleteTreeOff;
    MakeTree(dir / "tree");
    // The Esc is queued before the walk starts; the walk reads it, returns -1 and leaves the tree.
    QueueKeys({kbEsc});
    EXPECT_EQ(delete_dir(W(dir / "tree")), -1);
    EXPECT_TRUE(Exists(dir / "tree"));
}

// Description files inside the tree do not keep it from going.
TEST_F(DeleteTreeTest, DescriptionFileGoesWithItsDirectory) {
    config.Confirmations = ConfirmDeleteTreeOff;
    MakeTree(dir / "tree");
    write_file(dir / "tree/descript.ion", "f a file\r\n");
    write_file(dir / "tree/sub/descript.ion", "g another\r\n");
    EXPECT_EQ(delete_dir(W(dir / "tree")), 1);
    EXPECT_FALSE(Exists(dir / "tree"));
}

// Masked deletion removes only the deleted file's line from the tree's own list and keeps the
// list.
TEST_F(DeleteTreeTest, SkippedNamesKeepTheirDescriptions) {
    MakeDir(dir / "tree");
    write_file(dir / "tree/a.tmp", "");
    write_file(dir / "tree/b.txt", "");
    write_file(dir / "tree/descript.ion", "a.tmp gone\r\nb.txt stays\r\n");
    EXPECT_EQ(delete_tree2(W(dir / "tree"), L"*.tmp"), 0);
    EXPECT_TRUE(Exists(dir / "tree/descript.ion"));
    EXPECT_TRUE(Exists(dir / "tree/b.txt"));
    EXPECT_EQ(read_file(dir / "tree/descript.ion"), "b.txt stays\r\n");
}

}  // namespace
