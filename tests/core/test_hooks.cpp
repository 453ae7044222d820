/*
 * Tests three hooks: splitting clipboard text into lines inside a WestringStore, building a
 * directory list from PATH plus an appended list, and opening a file manager on a folder through a
 * replaceable command runner. The SearchPath fixture saves PATH before each test and, afterwards,
 * writes it back and clears the runner. While a test runs, it places stub programs in a scratch
 * directory and captures the commands that would be run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/clipboard_hook.h"
#include "core/searchpath.h"
#include "core/shell_hook.h"
#include "core/strutil.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

// One case: the wide text given to TextToClip and the UTF-8 lines the store must hold afterwards.
struct ClipCase {
    const wchar_t* text;
    std::vector<std::string> lines;
};

TEST(TextToClip, SplitTable) {
    const ClipCase cases[] = {
        {L"one", {"one"}},       {L"", {""}},
        {L"a\nb", {"a", "b"}},   {L"a\r\nb\r\n", {"a", "b", ""}},  // a line end leaves an empty last line
        {L"a\rb", {"a\rb"}},                                       // a lone CR stays
        {L"\n\n", {"", "", ""}}, {L"x\r\r\n", {"x\r", ""}},        // only the CR before the LF goes
    };
    for (const ClipCase& c : cases) {
        WestringStore store;
        // None of the expected lists contains "old", so each case also checks that earlier
        // contents are replaced, not appended to.
        store.AddObject(new Westring(L"old"));
        TextToClip(c.text, store);
        EXPECT_EQ(utf8_lines(store), c.lines) << Westring(c.text);
    }
}

// PATH for one test, restored afterwards.
class SearchPath : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = getenv("PATH");
        // An unset PATH is saved as empty, so TearDown sets PATH to an empty value rather than
        // unsetting it.
        savedPath_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        // Clearing the runner matters because a test's lambda captures a local vector by
        // reference.
        SetCommandRunner({});
    }
    // Creates dir, ignoring EEXIST, and writes a shell stub there by a path relative to the
    // scratch root. For example, scratch/a and "nautilus" give "a/nautilus". The mode decides
    // whether it counts as executable.
    std::string Program(const std::string& dir, const std::string& name, mode_t mode) {
        mkdir(dir.c_str(), 0755);
        std::string p = scratch_.Write(dir.substr(scratch_.path().size() + 1) + "/" + name, "#!/bin/sh\n");
        chmod(p.c_str(), mode);
        return p;
    }
    ScratchDir scratch_;
    std::string savedPath_;
};

TEST_F(SearchPath, PathThenPathAppend) {
    // Empty entries from "::" and the trailing ":" are expected to vanish, and PATH comes before
    // the appended list.
    setenv("PATH", "/usr/bin::/bin:", 1);
    WestringStore dirs;
    GetPaths(dirs, L"/opt/x:/opt/y");
    EXPECT_EQ(utf8_lines(dirs), (std::vector<std::string>{"/usr/bin", "/bin", "/opt/x", "/opt/y"}));

    WestringStore plain;
    GetPaths(plain, Westring());
    EXPECT_EQ(utf8_lines(plain), (std::vector<std::string>{"/usr/bin", "/bin"}));
}

TEST_F(SearchPath, OpenShellWindowRunsTheFirstFileManagerFound) {
    std::string a = scratch_ / "a";
    std::string b = scratch_ / "b";
    setenv("PATH", a.c_str(), 1);
    const Westring path_append(b.c_str());
    std::vector<std::string> commands;
    SetCommandRunner([&](const Westring& command) {
        commands.push_back(utf8(command));
        return 0;
    });
    Westring folder = L"/data/my files!";

    EXPECT_FALSE(OpenShellWindow(folder, path_append));  // neither installed
    Program(a, "nautilus", 0644);                        // not executable: not a candidate
    std::string dolphin = Program(b, "dolphin", 0755);
    EXPECT_TRUE(OpenShellWindow(folder, path_append));
    std::string quoted = utf8(QuoteName(folder));
    EXPECT_EQ(quoted, "/data/my\\ files\\!");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], dolphin + " " + quoted + " &");

    // Rewriting the same stub with mode 0755 makes it a candidate. Being in PATH, it now wins over
    // dolphin, which is only in the appended list.
    std::string nautilus = Program(a, "nautilus", 0755);  // now first in line
    EXPECT_TRUE(OpenShellWindow(folder, path_append));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1], nautilus + " --browser " + quoted + " &");

    SetCommandRunner([](const Westring&) { return -1; });
    EXPECT_FALSE(OpenShellWindow(folder, path_append));  // the runner could not start it
    SetCommandRunner({});
    EXPECT_FALSE(OpenShellWindow(folder, path_append));  // nothing to run it with
    // With no runner set, RunCommand reports -1 instead of running anything.
    EXPECT_EQ(RunCommand(L"true"), -1);
}

}  // namespace
