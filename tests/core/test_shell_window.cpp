// The search path (PATH, then PathAppend) and the desktop's file window
// started from it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/searchpath.h"
#include "core/shell_window.h"
#include "core/strutil.h"
#include "support/scratch_dir.h"

namespace {

std::string Narrow(const Westring& w) { return w.ToUTF8().c_str(); }

std::vector<std::string> Lines(const WestringStore& store) {
    std::vector<std::string> out;
    for (const Westring* s : store)
        out.push_back(Narrow(*s));
    return out;
}

// PATH and PathAppend for one test, restored afterwards.
class SearchPath : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = getenv("PATH");
        savedPath_ = path ? path : "";
        savedAppend_ = config.PathAppend;
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        config.PathAppend = savedAppend_;
    }
    std::string Program(const std::string& dir, const std::string& name, mode_t mode) {
        mkdir(dir.c_str(), 0755);
        std::string p = scratch_.Write(dir.substr(scratch_.path().size() + 1) + "/" + name, "#!/bin/sh\n");
        chmod(p.c_str(), mode);
        return p;
    }
    ScratchDir scratch_;
    std::string savedPath_;
    Westring savedAppend_;
};

TEST_F(SearchPath, PathThenPathAppend) {
    setenv("PATH", "/usr/bin::/bin:", 1);
    config.PathAppend = L"/opt/x:/opt/y";
    WestringStore dirs;
    GetPaths(dirs);
    EXPECT_EQ(Lines(dirs), (std::vector<std::string>{"/usr/bin", "/bin", "/opt/x", "/opt/y"}));

    config.PathAppend = Westring();
    WestringStore plain;
    GetPaths(plain);
    EXPECT_EQ(Lines(plain), (std::vector<std::string>{"/usr/bin", "/bin"}));
}

TEST_F(SearchPath, OpenShellWindowRunsTheFirstFileManagerFound) {
    std::string a = scratch_ / "a";
    std::string b = scratch_ / "b";
    setenv("PATH", a.c_str(), 1);
    config.PathAppend = Westring(b.c_str());
    std::vector<std::string> commands;
    const CommandRunner run = [&](const Westring& command) {
        commands.push_back(Narrow(command));
        return 0;
    };
    Westring folder = L"/data/my files!";

    EXPECT_FALSE(OpenShellWindow(folder, run));  // neither installed
    Program(a, "nautilus", 0644);                // not executable: not a candidate
    std::string dolphin = Program(b, "dolphin", 0755);
    EXPECT_TRUE(OpenShellWindow(folder, run));
    std::string quoted = Narrow(QuoteName(folder));
    EXPECT_EQ(quoted, "/data/my\\ files\\!");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], dolphin + " " + quoted + " &");

    std::string nautilus = Program(a, "nautilus", 0755);  // now first in line
    EXPECT_TRUE(OpenShellWindow(folder, run));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1], nautilus + " --browser " + quoted + " &");

    EXPECT_FALSE(OpenShellWindow(folder, [](const Westring&) { return -1; }));  // it could not start
}

}  // namespace
