// The copy and move commands on the panels: the dialog, where the entries
// land, which stay tagged, and what the screen shows while they run.
#include "fileops/file_copy_move.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sched.h>

#include <string>
#include <thread>

#include "copy_fixture.h"
#include "fileops/copy_dialog.h"
#include "fileops/copy_file.h"
#include "fileops/copy_status.h"
#include "fileops/descriptions.h"
#include "panels/selection.h"
#include "support/child_process.h"

namespace {

// Adds panel helpers to the copy fixture: tagging by name, moving the cursor, and running
// file_copy_move in the background while the screen is checked.
class FileCopyMoveTest : public CopyTest {
protected:
    // Tags the named entries of the left panel.
    void TagNames(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) {
            const int i = IndexOf(Left(), name);
            ASSERT_GE(i, 0) << name;
            tag(&Left(), i, qv::TagOn);
        }
    }
    void CursorTo(const wchar_t* name) { goto_fname(&Left(), name); }
    bool Tagged(const wchar_t* name) {
        const int i = IndexOf(Left(), name);
        return i >= 0 && Left().entries[i]->tagged;
    }
    // With no target, file_copy_move gets nullptr and opens its dialog. With a target, the string
    // is converted inside the lambda, so the wide copy lives for the whole call.
    void StartCommand(int flags, const std::string* target = nullptr) {
        Start([=, this] {
            const Westring t = target ? W(*target) : Westring();
            return file_copy_move(0, flags, target ? &t : nullptr);
        });
    }
    // Runs the command with the given target and waits for its result.
    int Command(int flags, const std::string& target) {
        StartCommand(flags, &target);
        return Conclude();
    }
};

// With one entry under the cursor, the copy dialog offers the target path and just OK and Cancel.
TEST_F(FileCopyMoveTest, TheDialogForOneEntryOffersOverwriteChoicesOnlyForADirectory) {
    Put(src_ + "/file.txt", "x");
    ASSERT_EQ(mkdir((src_ + "/dir").c_str(), 0755), 0);
    OpenPanels();
    CursorTo(L"file.txt");
    StartCommand(0);
    EXPECT_TRUE(ScreenHas(L"Copy \"file.txt\" to"));
    EXPECT_TRUE(ScreenHas(W(dst_ + "/file.txt").c_str()));
    EXPECT_TRUE(ScreenHas(L"[ OK ]  [ Cancel ]"));
    EXPECT_FALSE(ScreenHas(L"Overwrite"));
    EXPECT_FALSE(ScreenHas(L"Tree"));
    EXPECT_FALSE(ScreenHas(L"Hist"));
    // Esc in the dialog makes the command return -1, and nothing is copied.
    Answer({kbEsc});
    EXPECT_EQ(Conclude(), -1);
    EXPECT_TRUE(Names(dst_).empty());

    // A directory being moved gets the four overwrite choices in its dialog.
    CursorTo(L"dir");
    StartCommand(CopyMoveMove);
    EXPECT_TRUE(ScreenHas(L"Move/Rename \"dir\" to"));
    EXPECT_TRUE(ScreenHas(L"Overwrite As k      Always     Never      If Older") || ScreenHas(L"Overwrite"));
    for (const wchar_t* label : {L"Ask", L"Always", L"Never", L"If Older"})
        EXPECT_TRUE(ScreenHas(label)) << label;
    Answer({kbEsc});
    EXPECT_EQ(Conclude(), -1);
}

TEST_F(FileCopyMoveTest, TheDialogForTaggedEntriesCountsThem) {
    Put(src_ + "/a", "a");
    Put(src_ + "/b", "b");
    OpenPanels();
    TagNames({L"a"});
    StartCommand(0);
    // One tagged file gives the singular "file" followed by two blanks.
    EXPECT_TRUE(ScreenHas(L"Copy 1 file  to"));
    Answer({kbEsc});
    Conclude();
    TagNames({L"b"});
    StartCommand(CopyMoveMove);
    // Tags survive the cancelled copy, so adding "b" makes two. The target offered is the other
    // panel's directory, ending in "/".
    EXPECT_TRUE(ScreenHas(L"Move 2 files to"));
    EXPECT_TRUE(ScreenHas(W(dst_ + "/").c_str()));
    EXPECT_TRUE(ScreenHas(L"If Older"));
    Answer({kbEsc});
    EXPECT_EQ(Conclude(), -1);
    // Cancelling leaves both entries tagged.
    EXPECT_TRUE(Tagged(L"a") && Tagged(L"b"));
}

TEST_F(FileCopyMoveTest, TreeAndHistoryButtonsComeWithTheirProviders) {
    Put(src_ + "/file", "x");
    OpenPanels();
    CursorTo(L"file");
    // Only the history provider is set, so the dialog gains a history button but no tree button.
    copy_target_pickers().history = [](Westring& chosen) {
        chosen = L"/from/history";
        return true;
    };
    StartCommand(0);
    EXPECT_TRUE(ScreenHas(L"[ OK ]  [ Cancel ]  [ Dir Hist ]"));
    EXPECT_FALSE(ScreenHas(L"Tree"));
    // Alt-Backslash calls the history provider and puts its path in the field with a trailing "/".
    Press({kbAltBackslash});
    EXPECT_TRUE(ScreenHas(L"/from/history/ "));
    Answer({kbEsc});
    EXPECT_EQ(Conclude(), -1);
    // Resets the providers, so later tests do not see a history button.
    copy_target_pickers() = {};
}

TEST_F(FileCopyMoveTest, AltDSwapsTheTargetBetweenTheBareNameAndTheOtherPanel) {
    Put(src_ + "/file", "x");
    OpenPanels();
    CursorTo(L"file");
    // With CopyMoveOwnName, the field starts with the bare name rather than a path into the other
    // panel.
    StartCommand(CopyMoveOwnName);
    const std::wstring field_start = L"file ";
    EXPECT_EQ(Text(4, 7, 5), field_start) << ScreenText();
    // Alt-D swaps the field to the other panel's directory plus the name.
    Press({kbAltD});
    EXPECT_TRUE(ScreenHas(W(dst_ + "/file").c_str()));
    // F5 brings the field back to the bare name.
    Press({kbF5});
    EXPECT_EQ(Text(4, 7, 5), field_start);
    Answer({kbEsc});
    EXPECT_EQ(Conclude(), -1);
}

TEST_F(FileCopyMoveTest, AMoveInPlaceRenamesAndPutsTheCursorOnTheNewName) {
    Put(src_ + "/old", "x");
    Put(src_ + "/zzz", "z");
    OpenPanels();
    CursorTo(L"old");
    StartCommand(CopyMoveMove | CopyMoveOwnName);
    QueueText(L"new");  // the first key replaces the offered name
    Answer({kbEnter});
    EXPECT_EQ(Conclude(), 0);
    EXPECT_EQ(Names(src_), (std::set<std::string>{"new", "zzz"}));
    // The rename stays in the source directory, and the cursor follows the entry to its new name.
    EXPECT_EQ(CurrentName(Left()), L"new");
}

struct TargetCase {
    const char* name;
    std::string target;  // relative to the target directory; "" the directory itself with "/"
    std::set<std::string> arrived;
};

// Each case starts again from an empty "x" and reopens the panels, so the tags are fresh.
TEST_F(FileCopyMoveTest, TaggedEntriesLandWhereTheTargetSays) {
    ASSERT_EQ(mkdir((dst_ + "/x").c_str(), 0755), 0);
    const TargetCase cases[] = {
        {"directory with slash", "x/", {"a.txt", "b.txt"}},
        {"directory without slash", "x", {"a.txt", "b.txt"}},
        {"pattern", "x/*.bak", {"a.bak", "b.bak"}},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dst_ + "/x");
        ASSERT_EQ(mkdir((dst_ + "/x").c_str(), 0755), 0);
        Put(src_ + "/a.txt", "a");
        Put(src_ + "/b.txt", "b");
        OpenPanels();
        TagNames({L"a.txt", L"b.txt"});
        EXPECT_EQ(Command(0, dst_ + "/" + c.target), 0);
        EXPECT_EQ(Names(dst_ + "/x"), c.arrived);
        // A successful copy untags the entries it has done.
        EXPECT_FALSE(Tagged(L"a.txt") || Tagged(L"b.txt"));
    }
}

// Several tagged entries need a directory as their target.
TEST_F(FileCopyMoveTest, ATargetThatIsNoDirectoryIsRefused) {
    Put(src_ + "/a", "a");
    Put(src_ + "/b", "b");
    Put(dst_ + "/plain", "p");
    OpenPanels();
    TagNames({L"a", L"b"});
    const std::pair<std::string, const wchar_t*> cases[] = {
        {dst_ + "/plain", L"Destination must be a valid directory"},
        {dst_ + "/missing/", L"Directory does not exist"},
        {dst_ + "/missing/*.x", L"Directory does not exist"},
        {"/..", L"Invalid path"},
    };
    for (const auto& [target, message] : cases) {
        SCOPED_TRACE(target);
        const std::string t = target;
        StartCommand(0, &t);
        EXPECT_TRUE(ScreenHas(message));
        Answer({kbEnter});
        EXPECT_EQ(Conclude(), 0);
        EXPECT_TRUE(Tagged(L"a") && Tagged(L"b"));
    }
}

// The progress window is there under the question and gone at the end.
TEST_F(FileCopyMoveTest, TheProgressWindowLastsForTheCommand) {
    // Only "a" exists at the target, so the copy asks about it while its progress window stays
    // open beneath the question.
    Put(src_ + "/a", "new a");
    Put(src_ + "/b", "new b");
    Put(dst_ + "/a", "old a");
    OpenPanels();
    TagNames({L"a", L"b"});
    const std::string target = dst_ + "/";
    StartCommand(0, &target);
    EXPECT_TRUE(ScreenHas(L"File already exists, Overwrite?"));
    EXPECT_TRUE(ScreenHas(L"Copying"));
    // "y" overwrites "a"; "b" had no conflict and is copied without a question.
    Answer({'y'});
    EXPECT_EQ(Conclude(), 0);
    EXPECT_EQ(read_file(dst_ + "/a"), "new a");
    EXPECT_EQ(read_file(dst_ + "/b"), "new b");
    EXPECT_FALSE(ScreenHas(L"Copying"));
}

// Esc waiting when the copy looks for it: the entry in progress and those
// after it stay tagged, the one done before is untagged, and the target
// that was being overwritten is unchanged with nothing of ours beside it.
TEST_F(FileCopyMoveTest, EscInTheMiddleLeavesTheRestTaggedAndNoPartialFile) {
    Put(src_ + "/1", "one");
    // At 3 MiB, file "2" is large enough that its copy is still running when the Esc is read.
    Put(src_ + "/2", std::string(3 << 20, 'n'));
    Put(src_ + "/3", "three");
    Put(dst_ + "/2", "old two");
    OpenPanels();
    TagNames({L"1", L"2", L"3"});
    const std::string target = dst_ + "/";
    StartCommand(0, &target);
    EXPECT_TRUE(ScreenHas(L"File already exists, Overwrite?"));
    // OK and Esc arrive together: the box cannot close before both wait.
    display.Type(L"o\x1b");
    Idle();
    EXPECT_EQ(Conclude(), -1);
    // The overwritten target still holds its old text, and no other file was left beside it.
    EXPECT_TRUE(read_file(dst_ + "/2") == "old two");
    EXPECT_EQ(Names(dst_), (std::set<std::string>{"1", "2"}));
    EXPECT_FALSE(Tagged(L"1"));
    // "1" was untagged after its copy, but it is still marked as having been tagged.
    EXPECT_TRUE(Left().entries[IndexOf(Left(), L"1")]->was_tagged);
    EXPECT_TRUE(Tagged(L"2"));
    EXPECT_TRUE(Tagged(L"3"));
}

TEST_F(FileCopyMoveTest, DescriptionsFollowCopiesAndMoves) {
    Put(src_ + "/plain", "p");
    Put(src_ + "/with blank", "w");
    Put(src_ + "/gone", "g");
    // The description file uses CRLF line ends and quotes the name that holds a blank.
    write_file(src_ + "/descript.ion",
               "plain a plain file\r\n\"with blank\" has a blank\r\ngone moves away\r\n");
    OpenPanels();
    TagNames({L"plain", L"with blank"});
    // Copying both tagged files also carries their descriptions into the target's description
    // file.
    EXPECT_EQ(Command(0, dst_ + "/"), 0);
    DescriptionFile target;
    ASSERT_EQ(target.Load(W(dst_)), 0);
    ASSERT_NE(target.Find(L"plain"), nullptr);
    EXPECT_STREQ(target.Find(L"plain")->c_str(), "a plain file");
    ASSERT_NE(target.Find(L"with blank"), nullptr);
    EXPECT_STREQ(target.Find(L"with blank")->c_str(), "has a blank");

    // A name that cannot stand on a description line gets no description.
    CursorTo(L"plain");
    EXPECT_EQ(Command(0, dst_ + "/quo\"ted"), 0);
    ASSERT_EQ(target.Load(W(dst_)), 0);
    EXPECT_EQ(read_file(dst_ + "/quo\"ted"), "p");
    // The file itself arrives; only its description is left out.
    EXPECT_EQ(target.Find(L"quo\"ted"), nullptr);

    // Reopens the panels to read the source directory again before the move.
    OpenPanels();
    TagNames({L"gone"});
    EXPECT_EQ(Command(CopyMoveMove, dst_ + "/"), 0);
    DescriptionFile source;
    ASSERT_EQ(source.Load(W(src_)), 0);
    // The move takes the description line out of the source's file, but keeps the lines of entries
    // that stay.
    EXPECT_EQ(source.Find(L"gone"), nullptr);
    EXPECT_NE(source.Find(L"plain"), nullptr);
    ASSERT_EQ(target.Load(W(dst_)), 0);
    ASSERT_NE(target.Find(L"gone"), nullptr);
    EXPECT_STREQ(target.Find(L"gone")->c_str(), "moves away");
}

// A move to another file system copies and deletes; the one file that
// cannot be read stays at the source with the directory that holds it.
TEST_F(FileCopyMoveTest, AMoveAcrossFileSystemsKeepsWhatCouldNotBeMoved) {
    // This directory becomes a separate tmpfs inside the child, so a move into it cannot be a
    // plain rename.
    const std::string other_fs = scratch_ / "other";
    ASSERT_EQ(mkdir(other_fs.c_str(), 0777), 0);
    const std::string tree = src_ + "/tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/ok").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/bad").c_str(), 0755), 0);
    Put(tree + "/ok/f", "fine");
    Put(tree + "/bad/fine", "fine too");
    Put(tree + "/bad/secret", "closed");
    Put(tree + "/top", "top");
    // Mode 0 makes "secret" unreadable to its owner once the child has given up root.
    chmod((tree + "/bad/secret").c_str(), 0);
    const std::string source_dir = src_;
    // Runs in a child process, because it changes mount namespace and user. The child returns ""
    // on success, "skip: ..." to skip, or a reason for failing.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        if (geteuid() != 0)
            return "skip: mounting a file system of its own needs root";
        // A private mount namespace keeps the tmpfs mount out of sight of the rest of the system.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "skip: no private mount namespace";
        if (mount("tmpfs", other_fs.c_str(), "tmpfs", 0, "size=1m") != 0)
            return "skip: cannot mount a tmpfs";
        // The tmpfs and the scratch directory are opened up so the unprivileged user can reach and
        // write the target.
        std::filesystem::permissions(other_fs, std::filesystem::perms::all);
        chmod(scratch_.path().c_str(), 0755);
        // The source tree is handed to that user, so it may delete what it has moved.
        for (const auto& e : std::filesystem::recursive_directory_iterator(source_dir))
            lchown(e.path().c_str(), NobodyUid, NobodyGid);
        chown(source_dir.c_str(), NobodyUid, NobodyGid);
        if (std::string why = become_nobody(); !why.empty())
            return why;
        // The access error is skipped when its question is up.
        copy_status status;
        int r = 0;
        // move_file runs on its own thread because it blocks on the access question. This thread
        // waits for the screen to settle, reads it, and then answers with "s".
        std::thread mover([&] { r = move_file(W(tree), W(other_fs + "/tree"), 1, 1, &status, nullptr); });
        const bool asked = display.WaitIdle() && ScreenHas(L"Access Denied");
        QueueKeys({'s'});
        mover.join();
        status.StopUpdate();
        if (!asked)
            return "no question about the unreadable file";
        // The skipped file makes the move as a whole report CopySkipped.
        if (r != CopySkipped)
            return "move_file gave " + std::to_string(r);
        // Only "fine" should have reached the target's "bad"; "secret" was skipped.
        const std::set<std::string> moved = Names(other_fs + "/tree/bad");
        if (read_file(other_fs + "/tree/ok/f") != "fine" || read_file(other_fs + "/tree/top") != "top" ||
            moved != std::set<std::string>{"fine"})
            return "the readable files did not all arrive";
        return "";
    });
    EXPECT_CHILD_OK(outcome);
    // When the child did not report success, the source checks below would mean nothing.
    if (!outcome.ok())
        return;
    // "ok" and "top" are gone from the source. "bad" stays, because it still holds the file that
    // could not be moved.
    EXPECT_EQ(Names(tree), (std::set<std::string>{"bad"}));
    EXPECT_EQ(Names(tree + "/bad"), (std::set<std::string>{"secret"}));
}

}  // namespace
