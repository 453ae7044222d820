// Running command lines on a headless screen: built-ins, the launch in a
// real pseudo-terminal through /bin/sh, per-target runs and Enter on an
// entry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "exec/execute.h"
#include "exec/run.h"
#include "exec_fixture.h"
#include "panels/association.h"
#include "panels/test_layers.h"

namespace {

// Log reads the file the shell commands write in the scratch directory. Quoted wraps a path in
// single quotes so spaces in it survive /bin/sh.
class RunTest : public ExecTest {
protected:
    std::string Log() { return read_file(dir / "log"); }
    Westring Quoted(const std::string& path) { return Westring(("'" + path + "'").c_str()); }
};

TEST_F(RunTest, SetGivesLaterCommandsTheVariable) {
    Files({"x"});
    // The trailing space is dropped and the inner one kept: "bar baz".
    EXPECT_EQ(run(L"set FOO=bar baz ", 0, Westring(), 0), 0);
    EXPECT_STREQ(SessionEnv.Get("FOO"), "bar baz");
    EXPECT_EQ(run(L"set path=/nowhere", 0, Westring(), 0), 0);
    EXPECT_STREQ(SessionEnv.Get("path"), "/nowhere");
    // Names are case-sensitive, so setting path leaves PATH alone.
    EXPECT_STRNE(SessionEnv.Get("PATH"), "/nowhere");  // another variable
    // The shell sees both values, so set reaches the environment of later child processes.
    execute(panel_base, 0, L"echo $FOO > log; echo \"$FOO|$path\" >> log", false);
    EXPECT_EQ(Log(), "bar baz\nbar baz|/nowhere\n");
    // An empty value is stored as an empty string, not removed.
    EXPECT_EQ(run(L"set EMPTY=", 0, Westring(), 0), 0);
    EXPECT_STREQ(SessionEnv.Get("EMPTY"), "");
}

// $edit and $view hand the file, made absolute in the panel's directory,
// to the editor and the viewer above this layer.
TEST_F(RunTest, InternalEditorAndViewerGetTheFile) {
    Files({"x"});
    TestLayers layers;
    // The quotes are taken off and the name is made absolute. start_offset is -1, and no shell
    // command is queued.
    EXPECT_EQ(run(L"$edit 'my file'", 0, Westring(), 0), 0);
    ASSERT_EQ(layers.edits.size(), 1u);
    EXPECT_EQ(utf8(layers.edits[0].path), dir / "my file");
    EXPECT_EQ(layers.edits[0].start_offset, -1);
    EXPECT_TRUE(layers.commands.empty());
}

// The shell's exit status comes back as is. A death by signal gives -1 unless RunShellStatus is
// passed; then it gives the shell's 128 + signal, 143 for SIGTERM. A command starting with # still
// runs and returns 2.
TEST_F(RunTest, ExitStatusAndSignals) {
    Files({"x"});
    EXPECT_EQ(run(L"exit 7", 0, Westring(), 0), 7);
    EXPECT_EQ(run(L"kill -TERM $$", 0, Westring(), 0), -1);
    EXPECT_EQ(run(L"kill -TERM $$", 0, Westring(), RunShellStatus), 128 + 15);
    EXPECT_EQ(run(L"#exit 2", 0, Westring(), 0), 2);
    EXPECT_EQ(run(L"pwd > log", 0, Westring(), 0), 0);
    EXPECT_EQ(Log(), dir.path() + "\n");  // in the panel's directory
}

// A run borrows the title and the selection zone and gives both back; the
// echo line stands above the output.
TEST_F(RunTest, TheTitleAndTheSelectionZoneComeBackAfterARun) {
    Files({"x"});
    con->SetTitle(L"QV/L: before");
    con->SetSelectionZone(0, 0, 80, 23);
    // In the pseudo-terminal TERM is xterm. The third argument is the echo line shown on row 21,
    // with the output on row 22 below it.
    EXPECT_EQ(run(L"printf 'out\\n' && printf '%s' \"$TERM\" > log", 0, L"dir>printf", 0), 0);
    EXPECT_EQ(Log(), "xterm");
    EXPECT_EQ(display.Title(), "QV/L: before");
    CConsole::Rect zone;
    con->GetSelectionZone(zone);
    EXPECT_EQ(zone.x1, 0);
    EXPECT_EQ(zone.y1, 0);
    // These are the values GetSelectionZone reports for the zone set before the run, so the zone
    // came back unchanged.
    EXPECT_EQ(zone.x2, 79);
    EXPECT_EQ(zone.y2, 22);
    EXPECT_EQ(display.RowText(21).substr(0, 10), L"dir>printf");
    EXPECT_EQ(display.RowText(22).substr(0, 4), L"out ");
}

TEST_F(RunTest, CdFollowsThePanel) {
    mkdir((dir / "sub dir").c_str(), 0755);
    mkdir((dir / "sub dir/deeper").c_str(), 0755);
    Files({"file"});
    // HOME points at the scratch root so that cd ~ has a known target.
    const std::string home = tmp.path();
    SessionEnv.Set("HOME", home.c_str());
    struct Case {
        Westring command;
        std::string expected;
        bool refused;  // with a message
    };
    // Each case starts where the one before left the panel. sub dir, then deeper, then back to sub
    // dir. 'sub dir' is refused there and the panel stays put. Then home, then the absolute path,
    // then "cd." with no space, which stays there. Last, a plain file is refused.
    const Case cases[] = {
        {L"cd sub\\ dir", dir / "sub dir", false},
        {L"cd deeper", dir / "sub dir/deeper", false},
        {L"cd ..", dir / "sub dir", false},
        {L"cd 'sub dir'", dir / "sub dir", true},  // no such directory below: stays
        {L"cd ~", home, false},
        {Westring(L"cd ") + Westring(dir.path().c_str()), dir.path(), false},
        {L"cd.", dir.path(), false},
        {L"cd file", dir.path(), true},  // not a directory
    };
    for (const Case& c : cases) {
        // A refusal shows a message that waits for a key, so Enter is queued before run or it
        // would block.
        if (c.refused)
            QueueKeys({kbEnter});  // for the message that it cannot go there
        EXPECT_EQ(run(c.command, 0, Westring(), 0), 0);
        EXPECT_EQ(utf8(Left().path), c.expected) << c.command;
        // After every change or refusal the cursor is on the first entry.
        EXPECT_EQ(Left().current_index(), 0);
    }
    EXPECT_EQ(con->GetEventQueueLen(), 0);  // every refusal showed its message
}

// !t becomes one tagged name per run, in list order, and each file is untagged once its run has
// succeeded.
TEST_F(RunTest, PerTargetRunsStopAtTheFirstFailure) {
    Files({"a", "b c", "d", "e"});
    for (const char* name : {"a", "b c", "d"})
        Tag(name);
    run_file(Westring(), 0, L"echo !t >> log", false);
    EXPECT_EQ(Log(), "a\nb c\nd\n");
    EXPECT_FALSE(Tagged("a") || Tagged("b c") || Tagged("d"));

    std::remove((dir / "log").c_str());
    for (const char* name : {"a", "b c", "d"})
        Tag(name);
    // The run for "b c" exits 1, so runs stop there: "a" was done and untagged, while "b c" and
    // "d" keep their tags.
    run_file(Westring(), 0, L"echo !t >> log; case !t in b*) exit 1;; esac", false);
    EXPECT_EQ(Log(), "a\nb c\n");
    EXPECT_FALSE(Tagged("a"));
    EXPECT_TRUE(Tagged("b c"));
    EXPECT_TRUE(Tagged("d"));
}

// $HOME and !f in the name would change under shell expansion or substitution. The log shows $0 is
// exactly the path and $# is 0, so Enter passes the path untouched and with no arguments.
TEST_F(RunTest, EnterOnAnExecutableRunsExactlyItsPath) {
    const std::string name = "run me $HOME !f";
    Files({"x"});
    write_file(dir / name, "#!/bin/sh\nprintf '%s|' \"$0\" \"$#\" > log\n");
    chmod((dir / name).c_str(), 0755);
    Open(0, dir.path());
    Cursor(name);
    EXPECT_EQ(execute(panel_base, 0, Westring(), false), ExecuteRan);
    EXPECT_EQ(Log(), dir / name + "|0|");
}

// The association's command gets the bare name appended: printf '%s|' notes.txt writes
// "notes.txt|".
TEST_F(RunTest, AssociationsGetTheFileAppendedAndDirectoriesAreEntered) {
    mkdir((dir / "inner").c_str(), 0755);
    Files({"notes.txt", "plain"});
    execAssociations.AddAssociation(L"*.txt", L"printf '%s|' >> log");
    Cursor("notes.txt");
    EXPECT_EQ(execute(panel_base, 0, Westring(), false), ExecuteRan);
    EXPECT_EQ(Log(), "notes.txt|");
    Cursor("plain");
    EXPECT_EQ(execute(panel_base, 0, Westring(), false), ExecuteNothing);  // not executable, no association
    Cursor("inner");
    EXPECT_EQ(execute(panel_base, 0, Westring(), false), ExecuteEnteredDirectory);
    EXPECT_EQ(utf8(Left().path), dir / "inner");
    // Associations are global, so they are cleared for the tests that follow.
    execAssociations.DestroyAll();
}

// !@ stands for a file listing the tagged names one per line; cp copies it, so "copied" holds
// "a\nb\n".
TEST_F(RunTest, ListFilesLastUntilTheNextCommand) {
    Files({"a", "b"});
    Tag("a");
    Tag("b");
    run_file(Westring(), 0, L"cp !@ copied", false);
    EXPECT_EQ(read_file(dir / "copied"), "a\nb\n");
    EXPECT_EQ(run(L"ls " + Quoted(tmp.path()) + L" > log", 0, Westring(), 0), 0);
    // The list file is still in the temporary directory after the plain run that follows.
    EXPECT_NE(Log(), "");
    run_file(Westring(), 0, L"ls " + Quoted(tmp.path()) + L" > log", false);
    // By the next per-target run it is gone, and the listing comes out empty.
    EXPECT_EQ(Log(), "");
}

// vcd runs vcdpgm.exe, found through PATH, with bin listed first. The panel follows its CRLF
// output "C:" then cd "<dir>/target".
TEST_F(RunTest, VcdGoesWhereThePickerSays) {
    Files({"x"});
    mkdir((dir / "bin").c_str(), 0755);
    mkdir((dir / "target").c_str(), 0755);
    write_file(dir / "bin/vcdpgm.exe",
               "#!/bin/sh\nprintf 'C:\\r\\ncd \"" + dir.path() + "/target\"\\r\\n'\n");
    chmod((dir / "bin/vcdpgm.exe").c_str(), 0755);
    SessionEnv.Set("PATH", (dir.path() + "/bin:/usr/bin:/bin").c_str());
    EXPECT_EQ(run(L"vcd", 0, Westring(), 0), 0);
    EXPECT_EQ(utf8(Left().path), dir / "target");
}

// "!" in the template is replaced by the command. A template without "!" gets the command appended
// after a space.
TEST_F(RunTest, BackgroundTemplates) {
    config.Background = L"xterm -e ! &";
    Westring command(L"top");
    MakeBackgroundCommand(command);
    EXPECT_EQ(std::wstring(command.c_str()), L"xterm -e top &");
    config.Background = L"nohup";
    command = L"top";
    MakeBackgroundCommand(command);
    EXPECT_EQ(std::wstring(command.c_str()), L"nohup top");
}

}  // namespace
