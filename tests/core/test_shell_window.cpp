// The search path (PATH, then PathAppend) and the desktop's file window
// started from it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/searchpath.h"
#include "core/shell_window.h"
#include "core/strutil.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

// PATH for one test, restored afterwards.
class SearchPath : public ::testing::Test {
protected:
    // PATH is saved so each test can set it freely; TearDown writes the saved value back.
    void SetUp() override {
        const char* path = getenv("PATH");
        savedPath_ = path ? path : "";
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }
    // Writes a "#!/bin/sh" script at dir/name and sets the given mode. dir must lie under the
    // scratch root, since the root and its slash are cut off to make a relative name: with root
    // "/s", "/s/a" and "nautilus" give "a/nautilus". mkdir failing on an existing directory is
    // harmless.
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
    // The empty entries in "/usr/bin::/bin:" are dropped from the result.
    setenv("PATH", "/usr/bin::/bin:", 1);
    WestringStore dirs;
    // PathAppend's entries come after PATH's, in their own order.
    GetPaths(dirs, L"/opt/x:/opt/y");
    EXPECT_EQ(utf8_lines(dirs), (std::vector<std::string>{"/usr/bin", "/bin", "/opt/x", "/opt/y"}));

    WestringStore plain;
    // An empty PathAppend adds nothing to PATH's directories.
    GetPaths(plain, Westring());
    EXPECT_EQ(utf8_lines(plain), (std::vector<std::string>{"/usr/bin", "/bin"}));
}

TEST_F(SearchPath, OpenShellWindowRunsTheFirstFileManagerFound) {
    std::string a = scratch_ / "a";
    std::string b = scratch_ / "b";
    setenv("PATH", a.c_str(), 1);
    const Westring path_append(b.c_str());
    std::vector<std::string> commands;
    // Records each command and reports that it started.
    const qv::CommandRunner run = [&](const Westring& command) {
        commands.push_back(utf8(command));
        return 0;
    };
    Westring folder = L"/data/my files!";

    // Neither directory holds a file manager yet, so false is returned and nothing is run.
    EXPECT_FALSE(OpenShellWindow(folder, path_append, run));  // neither installed
    Program(a, "nautilus", 0644);                             // not executable: not a candidate
    std::string dolphin = Program(b, "dolphin", 0755);
    // dolphin is found through PathAppend, since PATH's only candidate is not executable.
    EXPECT_TRUE(OpenShellWindow(folder, path_append, run));
    std::string quoted = utf8(QuoteName(folder));
    // The space and the "!" are each escaped with a backslash.
    EXPECT_EQ(quoted, "/data/my\\ files\\!");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], dolphin + " " + quoted + " &");

    // a comes first in the search order, so the now-executable nautilus wins and gets "--browser"
    // before the folder.
    std::string nautilus = Program(a, "nautilus", 0755);  // now first in line
    EXPECT_TRUE(OpenShellWindow(folder, path_append, run));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1], nautilus + " --browser " + quoted + " &");

    // A runner that reports failure makes the call return false.
    EXPECT_FALSE(
        OpenShellWindow(folder, path_append, [](const Westring&) { return -1; }));  // it could not start
}

}  // namespace
