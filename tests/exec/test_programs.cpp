// Finding programs and telling graphical ones from console ones, on real
// files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "exec/environment.h"
#include "exec/program_lookup.h"
#include "exec/x11_program.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/config.h"

namespace {

// Wraps a narrow path as a Westring through its C string, so scratch paths can go into the
// wide-string calls below.
Westring w(const std::string& s) { return Westring(s.c_str()); }

// Writes the text, then sets mode 0755 so the file carries execute bits for owner, group and
// others, which is what the lookup below checks.
void make_executable(const std::string& path, const std::string& text) {
    write_file(path, text);
    chmod(path.c_str(), 0755);
}

// PATH holds only a/, whose tool has no execute bit, and PathAppend holds b/, so finding b/tool
// shows that a non-executable match is passed over and PathAppend is searched after PATH.
TEST(PathSearch, FindsTheFirstExecutableInPathThenPathAppend) {
    // Config starts from its defaults before PathAppend is set, so nothing left by an earlier test
    // takes part in the search.
    qv::set_default_config(config);
    SessionEnv.Clear();
    ScratchDir dir("qv-exec-path");
    mkdir((dir / "a").c_str(), 0755);
    mkdir((dir / "b").c_str(), 0755);
    write_file(dir / "a/tool", "not executable");
    make_executable(dir / "b/tool", "#!/bin/sh\n");
    make_executable(dir / "b/extra", "#!/bin/sh\n");
    SessionEnv.Set("PATH", (dir / "a").c_str());
    config.PathAppend = w(dir / "b");

    Westring found;
    ASSERT_TRUE(PathSearch(L"tool", found));
    EXPECT_EQ(utf8(found), dir / "b/tool");
    ASSERT_TRUE(PathSearch(L"extra", found));
    EXPECT_EQ(utf8(found), dir / "b/extra");
    EXPECT_FALSE(PathSearch(L"no-such-tool-qv", found));
    ASSERT_TRUE(PathSearch(w(dir / "a/tool"), found));  // with a "/", as it stands
    EXPECT_EQ(utf8(found), dir / "a/tool");
    // A name with a slash that does not exist gives false; neither PATH nor PathAppend is tried
    // for it.
    EXPECT_FALSE(PathSearch(w(dir / "a/none"), found));

    // Only the execute bit separates the kinds here: the non-executable file and the missing path
    // both come out as ProgramOther.
    EXPECT_EQ(GetProgramType(w(dir / "b/tool")), ProgramExecutable);
    EXPECT_EQ(GetProgramType(w(dir / "a/tool")), ProgramOther);
    EXPECT_EQ(GetProgramType(w(dir / "a/none")), ProgramOther);
    // SessionEnv and config are shared by every test, so both are put back.
    SessionEnv.Clear();
    config.PathAppend = Westring();
}

// Only libraries the program lists itself make it graphical. A missing file, /dev/null and a
// directory all give false rather than an error.
TEST(IsX11, OnlyTheProgramsOwnNeedsCount) {
    EXPECT_TRUE(IsX11(QV_TEST_X11_CLIENT));
    EXPECT_FALSE(IsX11(QV_TEST_XEXT_CONSOLE));  // libX11 only through libXext
    EXPECT_FALSE(IsX11(L"/bin/ls"));
    EXPECT_FALSE(IsX11(L"/no/such/program"));
    EXPECT_FALSE(IsX11(L"/dev/null"));
    EXPECT_FALSE(IsX11(L"/tmp"));
}

// If it were run, the script would leave the marker and print libX11.so.6, so judging by its
// output would say true. The cut file keeps only the first 80 bytes of a real client, so header
// parsing meets truncated data.
TEST(IsX11, LookingNeverRunsTheProgram) {
    ScratchDir dir("qv-exec-x11");
    const std::string marker = dir / "ran";
    // A script, and an ELF file whose headers are cut short.
    make_executable(dir / "script", "#!/bin/sh\ntouch '" + marker + "'\necho libX11.so.6\n");
    make_executable(dir / "cut", read_file(QV_TEST_X11_CLIENT).substr(0, 80));
    mkfifo((dir / "fifo").c_str(), 0755);
    EXPECT_FALSE(IsX11(w(dir / "script")));
    EXPECT_FALSE(IsX11(w(dir / "cut")));
    EXPECT_FALSE(IsX11(w(dir / "fifo")));  // returns at once: no writer is waited for
    struct stat st;
    // stat failing shows the marker was never created.
    EXPECT_NE(stat(marker.c_str(), &st), 0);
}

}  // namespace
