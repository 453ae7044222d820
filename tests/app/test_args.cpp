/*
 * Tests parse_args, which turns an argument list and a start directory into a ProgramArgs record.
 * Every test passes a fresh scratch directory holding a subdirectory "sub" as the start directory,
 * so relative names are expected back as absolute paths under it. Arguments that end the program
 * set exit_now, exit_status 1 and a message. The program's own options take the next argument as
 * their value. Toolkit options, with their values, are collected unchanged in toolkit_args.
 */
#include "app/args.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

using qv::parse_args;
using qv::ProgramArgs;
using qv::usage_text;

namespace {

class ArgsTest : public ::testing::Test {
protected:
    // The "sub" directory lets the tests tell an existing directory apart from an ini file name,
    // and a relative directory value apart from an absolute one.
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        dir_ = scratch_.path();
        ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
    }
    // The scratch path is the start directory, so expected relative results are written as dir_ +
    // "/name".
    ProgramArgs parse(std::vector<std::string> args) { return parse_args(args, dir_); }

    // scratch_ is built with the fixture; dir_ stays empty until SetUp has checked that the
    // directory was made.
    ScratchDir scratch_{"qv-args"};
    std::string dir_;
};

// One argument list and the exact message expected when parsing it ends the program.
struct EndCase {
    std::vector<std::string> args;
    const char* message;
};

// The first three cases name a viewer, editor or directory option whose file value is missing at
// the end. The next four give an unknown or incomplete argument, which ends the program before any
// later argument is looked at.
TEST_F(ArgsTest, ArgumentsThatEndTheProgramPrintTheirTextAndFail) {
    const EndCase cases[] = {
        {{"-v"}, "No file specified\n"},
        {{"-E"}, "No file specified\n"},
        {{"-l", "/tmp", "\\e"}, "No file specified\n"},
        {{"-z"}, usage_text},
        {{"-"}, usage_text},
        {{"\\q", "-v"}, usage_text},  // arguments are taken in order
        {{"-v", "file", "-y"}, usage_text},
        // The toolkit's options: a missing value, a value where none is
        // taken, or a name the toolkit does not know.
        {{"--display"}, usage_text},
        {{"-l", "/tmp", "--gtk-module"}, usage_text},
        {{"--sync=yes"}, usage_text},
        {{"--g-fatal-warnings=1"}, usage_text},
        {{"--displays", ":1"}, usage_text},
        {{"--Display", ":1"}, usage_text},
    };
    // SCOPED_TRACE names each case by its first argument, so a failure shows which list was
    // parsed.
    for (const EndCase& c : cases) {
        ProgramArgs a = parse(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_TRUE(a.exit_now);
        EXPECT_EQ(a.exit_status, 1);
        EXPECT_EQ(a.message, c.message);
    }
}

// Compared byte for byte, so any change to the help wording must also change this test.
TEST_F(ArgsTest, UsageTextIsTheFullHelp) {
    EXPECT_STREQ(usage_text,
                 "Usage:\tqv [ini_file] [-v|-e file_name] [-l|-r directory]\n"
                 "\t-v: invoke internal viewer\n\t-e: invoke internal editor\n"
                 "\t-l: specify left panel's directory\n\t-r: specify right panel's directory\n");
}

// Both the "-" and the "\" prefixes are used, in both cases; "-x" sets exit_script from its value.
TEST_F(ArgsTest, OptionsTakeTheirValuesCaseInsensitivelyWithEitherPrefix) {
    ProgramArgs a = parse({"-V", "view.txt", "\\e", "edit.txt", "-L", "/usr", "\\R", "sub", "-x", "out.sh"});
    EXPECT_FALSE(a.exit_now);
    EXPECT_TRUE(a.has_view);
    EXPECT_TRUE(a.has_edit);
    // The bare file names come back joined to the start directory.
    EXPECT_EQ(a.view_file, dir_ + "/view.txt");
    EXPECT_EQ(a.edit_file, dir_ + "/edit.txt");
    // An absolute value is kept as given.
    EXPECT_EQ(a.left_dir, "/usr");
    // Relative directories and the script are fixed against the start
    // directory: the program changes directory before it uses them.
    EXPECT_EQ(a.right_dir, dir_ + "/sub");
    EXPECT_EQ(a.exit_script, dir_ + "/out.sh");
}

// "notes" does not exist in the scratch directory, yet "notes/../" is folded away, so the path is
// normalised by its text alone.
TEST_F(ArgsTest, ViewOptionStartsTheViewerOnTheFullPath) {
    ProgramArgs a = parse({"-v", "notes/../view.txt"});
    EXPECT_FALSE(a.exit_now);
    EXPECT_TRUE(a.has_view);
    EXPECT_EQ(a.view_file, dir_ + "/view.txt");
    // An absolute viewer path is returned unchanged.
    EXPECT_EQ(parse({"\\V", "/etc/passwd"}).view_file, "/etc/passwd");
}

// "sub" and dir_ are existing directories, so neither becomes the ini file. Any other bare
// argument does, made absolute and normalised. With "sub other.ini", the later name is taken.
TEST_F(ArgsTest, IniFileArgumentUnlessItIsAnExistingDirectory) {
    EXPECT_EQ(parse({"sub"}).ini_file, "");
    EXPECT_EQ(parse({dir_}).ini_file, "");
    EXPECT_EQ(parse({"my.cfg"}).ini_file, dir_ + "/my.cfg");
    EXPECT_EQ(parse({"./conf/../my.ini"}).ini_file, dir_ + "/my.ini");
    EXPECT_EQ(parse({"/etc/qv.ini", "-l", "/"}).ini_file, "/etc/qv.ini");
    EXPECT_EQ(parse({"sub", "other.ini"}).ini_file, dir_ + "/other.ini");
}

// A directory option left without a value at the end is ignored without exit_now, unlike "-v" or
// "\e" without a file. "-r /tmp" still takes effect.
TEST_F(ArgsTest, DirectoryOptionWithoutValueIsDropped) {
    ProgramArgs a = parse({"-r", "/tmp", "-l"});
    EXPECT_FALSE(a.exit_now);
    EXPECT_EQ(a.left_dir, "");
    EXPECT_EQ(a.right_dir, "/tmp");
    // "-x" without a value leaves exit_script empty instead of ending the program.
    EXPECT_EQ(parse({"-x"}).exit_script, "");
}

// An argument list and the toolkit_args it must produce, in the same order.
struct ToolkitCase {
    std::vector<std::string> args;
    std::vector<std::string> toolkit_args;
};

// A toolkit option keeps its separate value ("--display :1") or its joined one ("--display="),
// even an empty one. The value is never read as one of qv's own arguments.
TEST_F(ArgsTest, ToolkitOptionsGoToTheToolkitWhole) {
    const ToolkitCase cases[] = {
        {{"--display", ":1"}, {"--display", ":1"}},
        {{"--display=:1"}, {"--display=:1"}},
        {{"--screen", "0"}, {"--screen", "0"}},
        {{"--sync"}, {"--sync"}},
        {{"--name", "files", "--class=Files"}, {"--name", "files", "--class=Files"}},
        {{"--gtk-module=a:b", "--g-fatal-warnings"}, {"--gtk-module=a:b", "--g-fatal-warnings"}},
        {{"--gtk-module", "a"}, {"--gtk-module", "a"}},
        {{"--display="}, {"--display="}},
        // A value that looks like one of qv's own arguments is still the
        // toolkit's.
        {{"--name", "-v"}, {"--name", "-v"}},
        {{"--class", "my.ini"}, {"--class", "my.ini"}},
    };
    // Each case also checks that the toolkit arguments set none of the program's own fields.
    for (const ToolkitCase& c : cases) {
        SCOPED_TRACE(c.args.front());
        ProgramArgs a = parse(c.args);
        EXPECT_FALSE(a.exit_now);
        EXPECT_EQ(a.toolkit_args, c.toolkit_args);
        EXPECT_FALSE(a.has_view);
        EXPECT_EQ(a.ini_file, "");
    }
}

TEST_F(ArgsTest, ToolkitOptionsMixWithTheProgramsOwn) {
    // "-r" takes "--name" as its directory, so only "--class=x" after it goes to the toolkit, and
    // "my.cfg" between them is the ini file.
    ProgramArgs a = parse({"-l", "sub", "--display", ":7", "my.cfg", "--sync", "-r", "--name", "--class=x"});
    EXPECT_FALSE(a.exit_now);
    EXPECT_EQ(a.left_dir, dir_ + "/sub");
    EXPECT_EQ(a.ini_file, dir_ + "/my.cfg");
    // An option's value is taken as it stands, even when it looks like an
    // option of the toolkit.
    EXPECT_EQ(a.right_dir, dir_ + "/--name");
    // The toolkit gets its arguments in their original order, without the program's own.
    EXPECT_EQ(a.toolkit_args, (std::vector<std::string>{"--display", ":7", "--sync", "--class=x"}));
}

// An empty list is a normal start: nothing to view or edit, and no ini file.
TEST_F(ArgsTest, NoArgumentsStartNormally) {
    ProgramArgs a = parse({});
    EXPECT_FALSE(a.exit_now);
    EXPECT_FALSE(a.has_view);
    EXPECT_FALSE(a.has_edit);
    EXPECT_EQ(a.ini_file, "");
}

}  // namespace
