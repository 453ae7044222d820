// The delete commands on the panels: the confirmations with their texts,
// which entries go, and that entries left in place stay tagged.
#include "delete_fixture.h"
#include "fileops/delete.h"
#include "fileops/delete_command.h"
#include "panels/selection.h"

using qv::FrameBottomLeft;
using qv::FrameTopLeft;
using qv::FrameTopRight;
using qv::TagOff;
using qv::TagOn;

namespace {

class DeleteCommandTest : public DeleteTest {
protected:
    void SetUp() override {
        DeleteTest::SetUp();
        write_file(dir / "a.txt", "a");
        write_file(dir / "b.txt", "b");
        // Each file holds a single letter, so a deleted file and the line it would leave are easy
        // to tell apart.
        write_file(dir / "c.txt", "c");
        MakeDir(dir / "empty");
        // Both panels are opened after the files exist, so the entries are listed in them; Open(0,
        // ...) must be repeated by any test that adds entries later, as the tree tests do.
        Open(0, dir.path());
        Open(1, dir.path());
    }
    // Tags one left-panel entry by name; the ASSERT stops the test when tag() reports false, which
    // includes a name IndexOf cannot find.
    void Tag(const wchar_t* name) { ASSERT_TRUE(tag(&Left(), IndexOf(Left(), name), TagOn)); }
    // Joins the tagged names of the left panel in panel order with single blanks, e.g. a.txt and
    // c.txt tagged give "a.txt c.txt"; with no tag it gives an empty string.
    std::wstring Tagged() {
        std::wstring names;
        for (int i = 0; i < Left().count; ++i)
            if (Left().entries[i]->tagged)
                names += std::wstring(names.empty() ? L"" : L" ") + Left().entries[i]->name();
        return names;
    }
    // Moves the left panel's cursor to the named entry; with nothing tagged, the tests that call
    // it expect file_delete to act on that entry alone.
    void Point(const wchar_t* name) {
        goto_fname(&Left(), name);
        ASSERT_EQ(CurrentName(Left()), name);
    }
};

// Two tags lead to two questions: the one with the read-only choice, then the one with the count
// and the directory; Enter on both deletes just the tagged files.
TEST_F(DeleteCommandTest, TaggedFilesAskTwiceWithTheirTexts) {
    Tag(L"a.txt");
    Tag(L"b.txt");
    // The screen checks below are made while the command waits for its first answer.
    Program([&] { file_delete(&Left()); });
    EXPECT_TRUE(ScreenHas(L"You have selected 2 files"));
    EXPECT_TRUE(ScreenHas(L"Delete?"));
    EXPECT_TRUE(ScreenHas(L"Delete Read Only: "));
    EXPECT_TRUE(ScreenHas(L"Ask"));
    EXPECT_TRUE(ScreenHas(L"All"));
    EXPECT_TRUE(ScreenHas(L"None"));
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"You are deleting 2 selected files from"));
    EXPECT_TRUE(ScreenHas(Wide(dir.path())));
    Finish({kbEnter});
    EXPECT_FALSE(Exists(dir / "a.txt"));
    EXPECT_FALSE(Exists(dir / "b.txt"));
    EXPECT_TRUE(Exists(dir / "c.txt"));
    EXPECT_EQ(IndexOf(Left(), L"a.txt"), -1);  // the panels were read again
    // The re-read panel has no entry left to carry a tag.
    EXPECT_EQ(Tagged(), L"");
}

TEST_F(DeleteCommandTest, OneTaggedFileIsNoPlural) {
    Tag(L"a.txt");
    Program([&] { file_delete(&Left()); });
    // The trailing blank makes "1 files" fail to match.
    EXPECT_TRUE(ScreenHas(L"You have selected 1 file "));
    // Esc on the first question leaves both the file and its tag.
    Finish({kbEsc});
    EXPECT_TRUE(Exists(dir / "a.txt"));
    EXPECT_EQ(Tagged(), L"a.txt");
}

TEST_F(DeleteCommandTest, EitherQuestionCancelsEverything) {
    // Round 0 cancels the first question, round 1 the second one after an Enter.
    for (int cancelled_at : {0, 1}) {
        Tag(L"a.txt");
        Program([&] { file_delete(&Left()); });
        if (cancelled_at == 1)
            Press({kbEnter});
        Finish({kbEsc});
        EXPECT_TRUE(Exists(dir / "a.txt"));
        EXPECT_EQ(Tagged(), L"a.txt");
        // Untagging here means the next round starts with a.txt tagged by its own Tag call alone.
        tag(&Left(), IndexOf(Left(), L"a.txt"), TagOff);
    }
}

TEST_F(DeleteCommandTest, ConfirmationsBitsSwitchTheQuestionsOff) {
    config.Confirmations = ConfirmDeleteOff | ConfirmDeleteTaggedOff;
    Tag(L"a.txt");
    // An empty directory is tagged too: with both bits set, neither file nor directory gets a
    // question.
    Tag(L"empty");
    file_delete(&Left());  // no key is waiting: a question would block
    EXPECT_FALSE(Exists(dir / "a.txt"));
    EXPECT_FALSE(Exists(dir / "empty"));
}

TEST_F(DeleteCommandTest, OnlyTheSecondQuestionSwitchedOff) {
    // Only the second question is off, so the first still shows and one Enter completes the
    // deletion.
    config.Confirmations = ConfirmDeleteTaggedOff;
    Tag(L"a.txt");
    Program([&] { file_delete(&Left()); });
    EXPECT_TRUE(ScreenHas(L"You have selected 1 file"));
    Finish({kbEnter});
    EXPECT_FALSE(Exists(dir / "a.txt"));
}

TEST_F(DeleteCommandTest, CancelledTreeKeepsTheRestTagged) {
    MakeTree(dir / "tree");
    // Reopening the panel lists the new tree so Tag can find it.
    Open(0, dir.path());
    Tag(L"tree");
    Tag(L"a.txt");
    Tag(L"c.txt");
    // Both command questions are off, yet the tree still gets its own question.
    config.Confirmations = ConfirmDeleteOff | ConfirmDeleteTaggedOff;
    // Directories come first: the tree's question is the first one.
    Program([&] { file_delete(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Delete tree?"));
    // Esc on the tree's question stops the whole command: no later entry goes, and all three tags
    // remain, c.txt included.
    Finish({kbEsc});
    EXPECT_TRUE(Exists(dir / "tree/f"));
    EXPECT_TRUE(Exists(dir / "a.txt"));
    EXPECT_EQ(Tagged(), L"tree a.txt c.txt");
}

TEST_F(DeleteCommandTest, RefusedTreeEndsTheCommandWithEverythingTagged) {
    MakeTree(dir / "tree");
    Open(0, dir.path());
    Tag(L"tree");
    Tag(L"a.txt");
    // The typed-YES form is off, so the tree's question comes with buttons.
    config.Confirmations = ConfirmDeleteOff | ConfirmDeleteTaggedOff | ConfirmTypeYesOff;
    Program([&] { file_delete(&Left()); });
    // A refused tree ends the command, as every Cancel does.
    Finish({kbEnter});
    // Enter in the button form chooses Cancel, so both tags are kept.
    EXPECT_EQ(Tagged(), L"tree a.txt");
}

TEST_F(DeleteCommandTest, SingleEntryAsksWithItsName) {
    Point(L"b.txt");
    Program([&] { file_delete(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Do you wish to delete"));
    EXPECT_TRUE(ScreenHas(Wide(dir / "b.txt")));
    EXPECT_FALSE(ScreenHas(L"Delete Read Only: "));  // only for directories
    Finish({kbEnter});
    EXPECT_FALSE(Exists(dir / "b.txt"));
}

TEST_F(DeleteCommandTest, SingleDirectoryOffersTheReadOnlyChoice) {
    Point(L"empty");
    Program([&] { file_delete(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Delete Read Only: "));
    Finish({kbEnter});
    EXPECT_FALSE(Exists(dir / "empty"));
}

// Nothing is queued, so the test only completes because file_delete asks nothing about "..".
TEST_F(DeleteCommandTest, ParentEntryIsRefusedSilently) {
    Point(L"..");
    file_delete(&Left());  // a question would block
    EXPECT_TRUE(Exists(dir.path()));
}

TEST_F(DeleteCommandTest, LinkToADirectoryIsDeletedAsALink) {
    MakeTree(dir / "real");
    ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    Open(0, dir.path());
    Point(L"link");
    // Only the first question is off; a tree question would block this call.
    config.Confirmations = ConfirmDeleteOff;
    file_delete(&Left());  // no tree question: a link is no tree
    EXPECT_FALSE(Exists(dir / "link"));
    EXPECT_TRUE(Exists(dir / "real/sub/g"));
}

TEST_F(DeleteCommandTest, DeleteDialogLayout) {
    // 42 inner columns with the choices: the buttons sit at 19, 27, 35.
    Program([&] {
        CDeleteDlg dlg(L"You have selected 2 files", L"Delete?", true);
        dlg.Process();
    });
    // Finds the dialog's first text row on the 25-row screen; the choices row is three rows lower.
    int top = -1;
    for (int y = 0; y < 25 && top < 0; ++y)
        if (Row(y).find(L"You have selected 2 files") != std::wstring::npos)
            top = y;
    ASSERT_GE(top, 0);
    const std::wstring choices = Row(top + 3);
    const std::size_t label = choices.find(L"Delete Read Only: ");
    ASSERT_NE(label, std::wstring::npos);
    // Offsets 18, 26 and 34 put the label at inner column 1 when the buttons start at 19, 27 and
    // 35; each word stands 4 columns after its button's start.
    EXPECT_EQ(choices.find(L"Ask", label), label + 18 + 4);
    EXPECT_EQ(choices.find(L"All", label), label + 26 + 4);
    EXPECT_EQ(choices.find(L"None", label), label + 34 + 4);
    // Frame: 42 + 4 columns wide, 8 rows high.
    const std::size_t left = Row(top - 1).find(FrameTopLeft);
    const std::size_t right = Row(top - 1).find(FrameTopRight);
    EXPECT_EQ(right - left + 1, 46u);
    EXPECT_EQ(Row(top + 6).find(FrameBottomLeft), left);
    Finish({kbEsc});
}

// Delete by name: the prompt offers the name under the cursor, and an unknown name and an invalid
// path each show their error and return to the prompt.
TEST_F(DeleteCommandTest, DeleteByNameChecksTheName) {
    Point(L"c.txt");
    Program([&] { file_delete_single(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Delete the file:"));
    EXPECT_TRUE(ScreenHas(L"c.txt"));
    // Typing replaces the offered name.
    QueueText(L"nothing.here");
    Press({kbEnter});
    // Enter dismisses "File not found" and the prompt comes back.
    EXPECT_TRUE(ScreenHas(L"File not found"));
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"Delete the file:"));
    QueueText(L"/../x");
    Press({kbEnter});
    // This is rejected as a path before any file is looked for.
    EXPECT_TRUE(ScreenHas(L"Invalid Path"));
    Press({kbEnter});
    QueueText(L"b.txt");
    Press({kbEnter});
    // A name that exists leads to the same question as the single delete, with its full path;
    // c.txt under the cursor is untouched.
    EXPECT_TRUE(ScreenHas(L"Do you wish to delete"));
    EXPECT_TRUE(ScreenHas(Wide(dir / "b.txt")));
    Finish({kbEnter});
    EXPECT_FALSE(Exists(dir / "b.txt"));
    EXPECT_TRUE(Exists(dir / "c.txt"));
}

TEST_F(DeleteCommandTest, DeleteByNameEscEndsIt) {
    Program([&] { file_delete_single(&Left()); });
    // Esc at the name prompt ends the command with nothing deleted.
    Finish({kbEsc});
    EXPECT_TRUE(Exists(dir / "a.txt"));
}

}  // namespace
