// The tree follows the file commands: directories made, deleted and moved,
// directory sizes counted into it; and the pop-up picks a directory by the
// beginning of its name.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "copy_fixture.h"
#include "fileops/delete.h"
#include "fileops/du.h"
#include "fileops/file_copy_move.h"
#include "fileops/make_dir.h"
#include "panels/selection.h"
#include "panels/tree_fixture.h"
#include "panels/tree_popup.h"

namespace {

class TreeCommandTest : public CopyTest {
protected:
    // Builds the directories, seeds the tree from the scratch directory with its tree file kept in
    // files_, and opens both panels.
    void SetUp() override {
        CopyTest::SetUp();
        ASSERT_TRUE(files_.ok());
        for (const char* d : {"/src/alpha", "/src/alpha/inner", "/src/beta", "/src/bravo", "/dst/kept"})
            MakeDir(scratch_.path() + d);
        tree_ = &seeded_tree(scratch_.path(), files_.path());
        OpenPanels();
    }
    void TearDown() override {
        CopyTest::TearDown();
        // TreeSet is cleared after the base teardown so the next test starts with no tree.
        TreeSet.Clear();
    }
    Westring P(const std::string& relative) const { return W(scratch_ / relative); }
    TREENODE* Node(const std::string& relative) const { return tree_->Find(P(relative)); }
    // The tree as the file on disk holds it.
    bool FileHas(const std::string& relative) {
        // A fresh CTree is loaded from the tree file, so FileHas checks what was written to disk
        // rather than the tree in memory.
        CTree written(file_system_tree_key());
        return written.Load() && written.Find(P(relative)) != nullptr;
    }

    TreeLayers tree_layers;
    ScratchDir files_{"qv-tree-file"};
    CTree* tree_ = nullptr;
};

TEST_F(TreeCommandTest, MadeDirectoriesJoinTheTree) {
    Program([&] { make_dir(0); });
    // "deeper" is made inside the existing "alpha", and it must appear both in memory and in the
    // file.
    QueueText(L"alpha/deeper");
    Finish({kbEnter});
    EXPECT_NE(Node("src/alpha/deeper"), nullptr);
    EXPECT_TRUE(FileHas("src/alpha/deeper"));
}

TEST_F(TreeCommandTest, DeletedDirectoriesLeaveTheTree) {
    // The delete-tree confirmation is turned off so delete_dir asks nothing.
    config.Confirmations |= ConfirmDeleteTreeOff;
    EXPECT_EQ(Run([&] { return delete_dir(P("src/alpha")); }), 1);
    EXPECT_EQ(Node("src/alpha"), nullptr);
    EXPECT_EQ(Run([&] { return delete_dir(P("src/beta")); }), 1);
    EXPECT_EQ(Node("src/beta"), nullptr);
    qv::reread_panel(Left());
    EXPECT_FALSE(FileHas("src/alpha/inner"));
}

TEST_F(TreeCommandTest, AMovedDirectoryTakesItsSubtreeAlong) {
    goto_fname(&Left(), L"alpha");
    const Westring target = W(dst_ + "/");
    EXPECT_EQ(Run([&] { return file_copy_move(&Left(), &Right(), CopyMoveMove, &target); }), 0);
    EXPECT_EQ(Node("src/alpha"), nullptr);
    ASSERT_NE(Node("dst/alpha/inner"), nullptr);
    // The subtree's depths are counted from its new place, two below dst.
    EXPECT_EQ(Node("dst/alpha/inner")->depth, Node("dst")->depth + 2);
    EXPECT_TRUE(FileHas("dst/alpha/inner"));
}

TEST_F(TreeCommandTest, DirectorySizesMatchFindAndStayInTheTree) {
    Put(src_ + "/alpha/one", std::string(1000, 'x'));
    Put(src_ + "/alpha/.hidden", std::string(20, 'h'));
    Put(src_ + "/alpha/inner/two", std::string(300, 'y'));
    ASSERT_EQ(symlink("..", (src_ + "/alpha/inner/loop").c_str()), 0);  // counted, never followed
    ASSERT_EQ(symlink("/etc/passwd", (src_ + "/alpha/passwd").c_str()), 0);
    // find sums every entry that is neither a directory nor a link: 1000 + 20 + 300 = 1320, the
    // hidden file included.
    std::uint64_t expected = 0;
    for (const std::string& line :
         command_lines("find '" + src_ + "/alpha' ! -type d ! -type l -printf '%p %s\\n'"))
        expected += std::stoull(line.substr(line.rfind(' ') + 1));
    ASSERT_EQ(expected, 1320u);

    goto_fname(&Left(), L"alpha");
    // du counts alpha's total into the panel entry and into the tree nodes, where inner holds only
    // its own 300.
    EXPECT_TRUE(Run([this] { return du(&Left(), true) ? 1 : 0; }));
    EXPECT_EQ(Left().entries[IndexOf(Left(), L"alpha")]->size, expected);
    EXPECT_EQ(Node("src/alpha")->size, 1320);
    EXPECT_EQ(Node("src/alpha/inner")->size, 300);
    // The totals stay for the next read when RetainCount is on.
    config.RetainCount = true;
    qv::reread_panel(Left());
    const entry& alpha = *Left().entries[IndexOf(Left(), L"alpha")];
    EXPECT_TRUE(alpha.size_known);
    EXPECT_EQ(alpha.size, 1320u);
}

TEST_F(TreeCommandTest, ThePopUpFindsDirectoriesByTheBeginningOfTheirNames) {
    Westring chosen;
    Start([&] { return tree_popup(Left(), chosen, 70); });
    EXPECT_TRUE(ScreenHas(L" Directory Tree "));
    EXPECT_TRUE(ScreenHas(L"Ctrl-Enter for next match"));
    // Each typed letter extends the search prefix; a letter that matches no directory is dropped.
    Answer({'b'});
    EXPECT_TRUE(ScreenHas(L"Search: b "));
    Answer({'z'});  // matches nothing: taken back
    EXPECT_TRUE(ScreenHas(L"Search: b "));
    Answer({'r'});
    EXPECT_TRUE(ScreenHas(L"Search: br "));
    Answer({kbBackspace, kbCtrlEnter});  // "b": beta, then the next match, bravo
    Answer({kbEnter});
    // Conclude returns the pop-up's result, 0 for a choice, and chosen holds the full path of
    // bravo.
    EXPECT_EQ(Conclude(), 0);
    EXPECT_EQ(utf8(chosen), src_ + "/bravo");
}

TEST_F(TreeCommandTest, EscLeavesThePopUpWithoutAChoice) {
    Westring chosen;
    Start([&] { return tree_popup(Left(), chosen, 70); });
    Answer({kbEsc});
    EXPECT_EQ(Conclude(), -1);
    // Esc gives -1, leaves chosen empty and closes the pop-up.
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(ScreenHas(L"Directory Tree"));
}

}  // namespace
