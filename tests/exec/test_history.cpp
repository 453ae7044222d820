// The command and field histories and the history file they share.
#include "exec/history.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/keys.h"
#include "exec/history_window.h"
#include "exec_fixture.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/config.h"
#include "tui/fieldhistory.h"
#include "tui/help.h"

namespace {

// Compaction depends on config.MaxHist, so it is raised to 500 for every test and restored
// afterwards; only the compaction test lowers it.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        saved_max_ = config.MaxHist;
        config.MaxHist = 500;
    }
    void TearDown() override {
        config.MaxHist = saved_max_;
        Clear();
        // An empty name detaches the history from the scratch file, so later tests cannot append
        // to a file this fixture is about to delete.
        init_history(Westring());
        qv::SetFieldHistoryWriter(nullptr);
    }
    // Empties the command list, every field list and the browser's position, so that no test sees
    // entries or a browsing state left over from the one before.
    static void Clear() {
        history.DestroyAll();
        for (WestringStore& list : qv::field_histories())
            list.DestroyAll();
        history_browser.Reset();
    }
    std::vector<std::string> Commands() { return utf8_lines(history); }
    std::vector<std::string> Field(int index) { return utf8_lines(qv::field_histories()[index]); }
    // Loads the file holding bytes.
    void Load(const std::string& bytes) {
        // init_history both reads the file and makes it the target of later appends, so the checks
        // on File() see what each add writes.
        dir.Write("qv.hst", bytes);
        init_history(Westring((dir / "qv.hst").c_str()));
    }
    std::string File() { return read_file(dir / "qv.hst"); }

    ScratchDir dir{"qv-history"};

private:
    int saved_max_ = 0;
};

TEST_F(HistoryTest, AddingMovesRepeatsToTheEndAndAppendsWholeLines) {
    init_history(Westring((dir / "qv.hst").c_str()));  // no file yet
    // Trace: "  make" counts as "make", moving it after "ls -l"; "Make" is new because commands
    // compare by case; the last "ls -l" moves to the end, leaving make, Make, ls -l.
    for (const wchar_t* command : {L"make", L"ls -l", L"  make", L"Make", L"ls -l"})
        add_hist(Westring(command));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"make", "Make", "ls -l"}));
    // The file records every add, repeats included, each as a whole line ending in "\r\n"; only
    // memory drops repeats.
    EXPECT_EQ(File(), "make\r\nls -l\r\nmake\r\nMake\r\nls -l\r\n");

    // Field texts repeat ignoring case, and go to the file with their index.
    AddFieldHist(Westring(L"*.c"), 4);
    AddFieldHist(Westring(L"*.h"), 4);
    AddFieldHist(Westring(L"*.C"), 4);
    EXPECT_EQ(Field(4), (std::vector<std::string>{"*.h", "*.C"}));
    // A field line is its index, the 0x19 byte, then the text.
    EXPECT_NE(File().find("4\x19*.C\r\n"), std::string::npos);

    struct stat st;
    ASSERT_EQ(stat((dir / "qv.hst").c_str(), &st), 0);
    // The history file is created readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HistoryTest, LoadingKeepsLastOccurrencesAndFieldLinesInRange) {
    const std::string long_command(100000, 'x');
    // Fields 0 and 11 are read while 12 and 99 are skipped; the 100000-character command shows a
    // long line is read whole.
    Load(
        "ls\r\nmake\r\n0\x19"
        "dir\r\n11\x19name\r\n12\x19ignored\r\n99\x19"
        "also ignored\r\nls\r\n" +
        long_command + "\r\n");
    // A repeated command keeps its last place: "ls" appears before and after "make", so the order
    // becomes make, ls, long command.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"make", "ls", long_command}));
    EXPECT_EQ(Field(0), (std::vector<std::string>{"dir"}));
    EXPECT_EQ(Field(11), (std::vector<std::string>{"name"}));
    // Under MaxHist nothing was rewritten.
    EXPECT_NE(File().find("12\x19ignored"), std::string::npos);
}

TEST_F(HistoryTest, CompactionKeepsTheNewestCommandsAndTwentyTextsAField) {
    // With MaxHist 3, loading six commands rewrites the file: the commands cmd3 to cmd5, then the
    // newest 20 of the 25 field texts (mask5 to mask24).
    config.MaxHist = 3;
    std::string bytes;
    for (int i = 0; i < 6; ++i)
        bytes += "cmd" + std::to_string(i) + "\r\n";
    for (int i = 0; i < 25; ++i)
        bytes += "7\x19mask" + std::to_string(i) + "\r\n";
    Load(bytes);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"cmd3", "cmd4", "cmd5"}));
    std::string expected = "cmd3\r\ncmd4\r\ncmd5\r\n";
    for (int i = 5; i < 25; ++i)
        expected += "7\x19mask" + std::to_string(i) + "\r\n";
    EXPECT_EQ(File(), expected);
}

TEST_F(HistoryTest, CommandsWithLineBreaksStayInMemoryOnly) {
    Load("");
    // A text holding "\n" or "\r" would split a line of the "\r\n"-separated file, so it is kept
    // in memory and never written.
    add_hist(Westring(L"echo a\necho b"));
    add_hist(Westring(L"echo c\r"));
    AddFieldHist(Westring(L"two\nlines"), 3);
    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Field(3).size(), 1u);
    EXPECT_EQ(File(), "");
}

TEST_F(HistoryTest, RemovingRewritesTheFileWithoutTheCommand) {
    Load("ls\r\n5\x19ls\r\nmake\r\nls\r\n");
    const std::string link = dir / "link.hst";
    // The history is re-opened through a symbolic link to check that the rewrite follows the link
    // to its target.
    ASSERT_EQ(symlink("qv.hst", link.c_str()), 0);
    init_history(Westring(link.c_str()));
    RemoveFromHistory(Westring(L"ls"));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"make"}));
    // Every "ls" command is removed, but the field line "5\x19ls" stays, since it belongs to field
    // 5 rather than to the commands.
    EXPECT_EQ(File(), "5\x19ls\r\nmake\r\n");
    // The link stays a link: the file at its end was replaced.
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(HistoryTest, TwoProgramsAppendingAtOnceLeaveWholeLines) {
    Load("");
    // Each writer appends 2000 lines of about 305 bytes to the file opened by Load before the
    // fork; a line split or interleaved with the other writer's would fail the checks below.
    constexpr int Lines = 2000;
    const std::string payload(300, 'p');
    std::vector<pid_t> writers;
    for (char who : {'a', 'b'}) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < Lines; ++i)
                WriteHistLine(Westring((std::string(1, who) + std::to_string(i) + payload).c_str()));
            _exit(0);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0);
    }
    std::map<char, int> next;
    const std::string bytes = File();
    std::size_t start = 0;
    int lines = 0;
    // Each line must end in the full payload and carry its writer's next number, so lost,
    // reordered or torn lines show.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines) {
        const std::string line = bytes.substr(start, end - start);
        ASSERT_TRUE(line.size() > payload.size() &&
                    line.compare(line.size() - payload.size(), payload.size(), payload) == 0)
            << line.substr(0, 20);
        const char who = line[0];
        EXPECT_EQ(line.substr(1, line.size() - 1 - payload.size()), std::to_string(next[who]++));
    }
    // The last line must end in "\r\n": no trailing partial line.
    EXPECT_EQ(start, bytes.size());
    EXPECT_EQ(lines, 2 * Lines);
}

TEST_F(HistoryTest, BrowsingWrapsAndPrefixSearchFindsOlderOrNewer) {
    for (const wchar_t* command : {L"make all", L"ls", L"make test"})
        add_hist(Westring(command), true);
    Westring line(L"typed");
    struct Step {
        bool older;
        const char* line;
    };
    // Older walks from the newest command down and, past the oldest, returns the typed line; Newer
    // walks back the other way and wraps the same way.
    const Step steps[] = {{true, "make test"}, {true, "ls"},  {true, "make all"},   {true, "typed"},
                          {false, "make all"}, {false, "ls"}, {false, "make test"}, {false, "typed"}};
    for (const Step& step : steps) {
        if (step.older)
            history_browser.Older(line);
        else
            history_browser.Newer(line);
        EXPECT_EQ(utf8(line), step.line);
    }
    history_browser.Reset();

    line = Westring(L"ma");
    // The first 2 characters ("ma") are the prefix; false searches toward older entries, so the
    // newest match, "make test", comes first.
    EXPECT_TRUE(history_browser.PrefixSearch(line, 2, false));
    EXPECT_EQ(utf8(line), "make test");
    EXPECT_TRUE(history_browser.PrefixSearch(line, 2, false));
    EXPECT_EQ(utf8(line), "make all");
    // true searches toward newer entries, back from "make all" to "make test".
    EXPECT_TRUE(history_browser.PrefixSearch(line, 2, true));
    EXPECT_EQ(utf8(line), "make test");
    line = Westring(L"xyz");
    // A failed search leaves the line cut to the prefix, "xy".
    EXPECT_FALSE(history_browser.PrefixSearch(line, 2, false));
    EXPECT_EQ(utf8(line), "xy");
}

// The window runs on the exec fixture's screen; TearDown unloads the help and empties the history,
// which this test fills directly.
class HistoryWindowTest : public ExecTest {
protected:
    void TearDown() override {
        history.DestroyAll();
        unload_help();
        ExecTest::TearDown();
    }
};

TEST_F(HistoryWindowTest, F1ShowsItsHelpPageAndTheListStays) {
    ASSERT_TRUE(load_help(Westring(QV_TEST_HELP_FILE)));
    history.DestroyAll();
    history.AddObject(new Westring(L"echo first"));
    history.AddObject(new Westring(L"echo second"));
    Westring line;
    int cursor = 0;
    int result = -1;
    // history_panel runs as the fixture's program, so Press can drive keys while it waits and
    // Finish sends the closing keys.
    Program([&] { result = history_panel(0, line, cursor); });
    EXPECT_TRUE(ScreenHas(L" History "));
    Press({kbF1});
    EXPECT_TRUE(ScreenHas(L"The command history"));
    EXPECT_TRUE(ScreenHas(L"remove it from the history"));
    // The first Esc closes only the help page; the panel and its list stay, and the second Esc
    // closes the panel.
    Press({kbEsc});
    EXPECT_FALSE(ScreenHas(L"remove it from the history"));
    EXPECT_TRUE(ScreenHas(L"echo second"));
    Finish({kbEsc});
    EXPECT_EQ(result, HistoryNothing);
    // Closing with Esc returns HistoryNothing and leaves both entries in the history.
    EXPECT_EQ(history.Count(), 2);
}

}  // namespace
