/*
 * Checks that qv::exit_script_text and qv::write_exit_script produce a POSIX shell script that
 * leaves the shell in a given directory when sourced. The text test compares the exact quoting.
 * The fixture tests write the script into a scratch directory, source it in /bin/sh through
 * directory_after_sourcing, and compare the printed physical path with the target. The remaining
 * tests check that an existing script is replaced with no file left beside it, and that an
 * uncreatable path returns the errno.
 */
#include "app/exit_script.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace {

// Sources the script in /bin/sh and prints the directory it ended in.
std::string directory_after_sourcing(const std::string& script) {
    // pwd -P prints the resolved path, which is why SetUp canonicalizes the scratch directory.
    // Starting from / means a script that fails to cd cannot match a target inside the scratch
    // directory.
    std::string command = "cd / && . '" + script + "' && pwd -P";
    // The script path is spliced inside both a single-quoted and a double-quoted layer, so it must
    // hold no quote or dollar sign; the scratch path meets this.
    FILE* pipe = popen(("/bin/sh -c \"" + command + "\"").c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    // A nonzero status, for example from a failing cd, is returned as text with the output, so the
    // EXPECT_EQ shows what happened instead of matching.
    int status = pclose(pipe);
    if (status != 0)
        return "shell failed: " + out;
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class ExitScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        dir_ = std::filesystem::canonical(scratch_.path()).string();
    }
    ScratchDir scratch_{"qv-exit"};
    std::string dir_;
};

TEST(ExitScriptText, QuotesForAPosixShell) {
    EXPECT_EQ(qv::exit_script_text("/home/u"), "cd -- '/home/u'\n");
    // A single quote closes the quoted run, is written as \' and then reopens it, so it's becomes
    // 'it'\''s'. Dollar signs, backquotes and double quotes need nothing inside single quotes.
    EXPECT_EQ(qv::exit_script_text("/tmp/it's"), "cd -- '/tmp/it'\\''s'\n");
    EXPECT_EQ(qv::exit_script_text("/a b/$HOME/`x`/\"q\""), "cd -- '/a b/$HOME/`x`/\"q\"'\n");
}

TEST_F(ExitScriptTest, ShellEndsInTheDirectoryEvenWithQuotesAndDashes) {
    // These names cover a leading dash (hence cd --), a lone quote, a newline, a command
    // substitution and a backslash, and a name with non-ASCII bytes.
    const std::string names[] = {"it's here", "-n", "'", "a\nb $(false) \\ \"x\"", "caf\xc3\xa9"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string target = dir_ + "/" + name;
        ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
        const std::string script = dir_ + "/exit.sh";
        ASSERT_EQ(qv::write_exit_script(script, target), 0);
        EXPECT_EQ(directory_after_sourcing(script), target);
    }
}

TEST_F(ExitScriptTest, ReplacesAnExistingFileAndLeavesNoTemporary) {
    const std::string script = dir_ + "/exit.sh";
    write_file(script, "old content that is longer than the new one\n");
    ASSERT_EQ(qv::write_exit_script(script, "/"), 0);
    EXPECT_EQ(read_file(script), "cd -- '/'\n");
    // Only exit.sh may remain in the scratch directory, so any temporary left beside it raises the
    // count above 1.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ExitScriptTest, ReportsTheErrorWhenTheFileCannotBeCreated) {
    EXPECT_EQ(qv::write_exit_script(dir_ + "/missing/exit.sh", "/"), ENOENT);
}

}  // namespace
