/*
 * Tests configure, save_config, decide_ini_file and store_directory. They read an ini file into
 * the global config record, report problems through a ConfigMessages callback, and write the
 * record back. Each test runs with HOME pointing at a scratch directory, the global console set to
 * a console with no window, and messages collected as "message | name" strings. The record, HOME
 * and the console are restored after each test. The tests cover defaults, files that must not be
 * read or replaced, the error summary, round trips, merging with a file edited meanwhile,
 * reloading and the panels' part of a save.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/configure.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "console/scrollback.h"
#include "panels/panel.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"
#include "tui/config.h"
#include "tui/ini_format.h"
#include "tui/program_files.h"

using qv::ArchiverTar;
using qv::Config;
using qv::ExecAssociations;
using qv::format_ini;
using qv::InfoPanel;
using qv::set_default_config;
using qv::StyleBrief;
using qv::StyleTree;

namespace {

// The panels start from the record, as start-up sets them up.
void panels_from_config() {
    // Save takes the panels' state, so the two panels must first mirror the left and right fields
    // just read, or a save would write the panels' own values.
    panel_base[0].visible = config.LeftShowing;
    panel_base[0].style = config.LeftStyle;
    panel_base[0].panel_type = config.LeftType;
    panel_base[0].filter = config.LeftFilter;
    panel_base[0].sort_order = config.LeftSort;
    panel_base[1].visible = config.RightShowing;
    panel_base[1].style = config.RightStyle;
    panel_base[1].panel_type = config.RightType;
    panel_base[1].filter = config.RightFilter;
    panel_base[1].sort_order = config.RightSort;
}

// lstat reports a link itself, so a dangling link or a device node counts as existing.
bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A home directory of our own, a console without a window, and the
// configuration's messages collected instead of shown.
class ConfigureTest : public ::testing::Test {
protected:
    // The record is saved before any test changes it, and HOME is set before anything asks for the
    // user directory. An empty ini_file means that no file was named on the command line, so
    // decide_ini_file picks the default.
    void SetUp() override {
        saved_config_ = config;
        const char* home = std::getenv("HOME");
        saved_home_ = home ? home : "";
        ASSERT_TRUE(home_dir_.ok());
        home_ = home_dir_.path();
        setenv("HOME", home_.c_str(), 1);
        config.ini_file = Westring();
        console = &con_;
    }
    // The console pointer is cleared before its object goes away with the fixture. The record and
    // HOME go back to their state from before the test, and the scratch home is deleted.
    void TearDown() override {
        console = nullptr;
        config = saved_config_;
        setenv("HOME", saved_home_.c_str(), 1);
        ASSERT_TRUE(home_dir_.Remove());
    }
    // false asks for a full read. true, as ReloadTakesSectionsOnly shows, rereads only the
    // sections.
    bool configure_and_set_up_panels() {
        const bool ok = configure(false, report_);
        panels_from_config();
        return ok;
    }
    bool save() { return save_config(report_); }

    // The program's own name names its ini file: this test's is
    // <home>/.qvl/app_test_configure.ini.
    std::string ini() const { return home_ + "/.qvl/app_test_configure.ini"; }
    // The mkdir result is ignored because the directory may already exist from an earlier write.
    void write_ini(const std::string& text) {
        mkdir((home_ + "/.qvl").c_str(), 0700);
        write_file(ini(), text);
    }

    // The console is constructed from display_, so display_ must stay declared before con_.
    qv::HeadlessDisplay display_;
    CConsole con_{display_};
    Config saved_config_;
    std::string saved_home_;
    ScratchDir home_dir_{"qv-configure"};
    std::string home_;
    std::vector<std::string> messages_;
    // Declared after messages_, which it appends to. The second part is empty for messages that
    // name no file.
    const qv::ConfigMessages report_ = [this](const Westring& m, const Westring& n) {
        messages_.push_back(utf8(m) + " | " + utf8(n));
    };
};

// decide_ini_file and QVFilename for the ini file with 2 must agree on the same user path.
TEST_F(ConfigureTest, DefaultIniFileLivesInTheUserDirectory) {
    EXPECT_EQ(utf8(decide_ini_file()), ini());
    EXPECT_EQ(utf8(QVFilename(qv::QVIniFile, 2)), ini());
}

// Hidden is set first so the test can see configure put the defaults back. A missing file is no
// error and yields no message.
TEST_F(ConfigureTest, MissingFileGivesDefaultsSilently) {
    config.Hidden = true;
    EXPECT_TRUE(configure_and_set_up_panels());
    EXPECT_FALSE(config.Hidden);
    EXPECT_TRUE(messages_.empty());
}

// TabWidth=12 is not taken and the value stays 8. Lines=30 resizes the console as well as the
// record. The bad line is reported by its number, 5, under the name qv.ini.
TEST_F(ConfigureTest, HandWrittenFileChangesTheProgram) {
    write_ini("Clock=on\nLines=30\nHidden=on\nTabWidth=12\nbogus=1\n[Associations]\n*.c: vi !\n");
    EXPECT_TRUE(configure_and_set_up_panels());
    EXPECT_TRUE(config.Clock);
    EXPECT_TRUE(config.Hidden);
    EXPECT_EQ(config.TabWidth, 8);
    EXPECT_EQ(con_.Rows(), 30);
    EXPECT_EQ(config.rows, 30);
    EXPECT_EQ(config.entry_rows, 24);
    ASSERT_EQ(config.associations[ExecAssociations].size(), 1u);
    EXPECT_EQ(messages_, std::vector<std::string>{"Bad directive (bogus) in qv.ini, line 5 | "});
}

TEST_F(ConfigureTest, UnreadableFileIsReportedAndDefaultsStay) {
    ASSERT_EQ(mkdir((home_ + "/.qvl").c_str(), 0700), 0);
    // The ini path is a directory: the read fails with one message naming it, and the defaults
    // stay (FontSize 12).
    ASSERT_EQ(mkdir(ini().c_str(), 0700), 0);  // a directory cannot be read as a file
    EXPECT_FALSE(configure_and_set_up_panels());
    EXPECT_EQ(config.FontSize, 12);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(ini()), std::string::npos);
    // Saving must not replace what it could not read.
    messages_.clear();
    // The failed save leaves the directory in place.
    EXPECT_FALSE(save());
    EXPECT_TRUE(exists(ini()));
}

// A configuration path that is no regular file is neither read (a FIFO
// would hang the start, /dev/zero fill the memory) nor replaced by a save
// (Shift-F9 must never turn a device node into a plain file).
TEST_F(ConfigureTest, OnlyARegularFileIsReadOrSaved) {
    // make builds the path's content and returns 0 or the errno of the call that failed.
    struct Case {
        const char* name;
        std::function<int(const std::string& path)> make;  // 0 or errno
        const char* error;
    };
    const auto fifo = [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0 ? 0 : errno; };
    const auto null_device = [](const std::string& p) {
        // A character device node as the configuration path, made with mknod.
        return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? 0 : errno;
    };
    const Case cases[] = {
        {"FIFO", fifo, "Not a regular file"},
        {"link to a device node",
         [&](const std::string& p) {
             // The node is made beside the path and linked to, so the path itself is a link that
             // only leads to a device.
             if (int err = null_device(p + ".node"))
                 return err;
             return symlink((p + ".node").c_str(), p.c_str()) == 0 ? 0 : errno;
         },
         "Not a regular file"},
        {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0 ? 0 : errno; },
         "Not a regular file"},
        {"file of 16 MiB and one byte",
         [](const std::string& p) {
             write_file(p, "Clock=on\n");
             // truncate grows the file to one byte over 16 MiB, which is refused as too large.
             return truncate(p.c_str(), 16 * 1024 * 1024 + 1) == 0 ? 0 : errno;
         },
         "File too large"},
    };
    // A named file is used so that every case puts its object exactly at config.ini_file.
    const std::string cfg = home_ + "/my.cfg";
    config.ini_file = Westring(cfg.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also clears a directory left by an earlier case, and the ".node" file is
        // removed separately.
        std::filesystem::remove_all(cfg);
        std::filesystem::remove(cfg + ".node");
        const int made = c.make(cfg);
        // mknod of a device usually needs privilege. Only EPERM skips a case; any other failure
        // fails it.
        if (made == EPERM) {
            std::printf("[ SKIPPED  ] %s: mknod is not permitted here\n", c.name);
            continue;
        }
        ASSERT_EQ(made, 0) << std::strerror(made);
        // The inode and mode are compared after the save, which proves the object was neither
        // replaced nor altered.
        struct stat before {};
        ASSERT_EQ(lstat(cfg.c_str(), &before), 0);
        messages_.clear();
        // Set so that the following read can show the defaults were restored.
        config.Clock = true;

        EXPECT_FALSE(configure_and_set_up_panels());
        EXPECT_FALSE(config.Clock);  // the defaults
        // The message is the system error text, with the path as the name.
        EXPECT_EQ(messages_, std::vector<std::string>{std::string(c.error) + " | " + cfg});

        messages_.clear();
        EXPECT_FALSE(save());
        EXPECT_EQ(messages_,
                  std::vector<std::string>{"Saving the setup failed: " + std::string(c.error) + " | " + cfg});
        struct stat after {};
        ASSERT_EQ(lstat(cfg.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(ConfigureTest, AFileOfGarbageGivesOneMessage) {
    std::string garbage;
    for (int i = 0; i < 500; ++i)
        garbage += "junk" + std::to_string(i) + "=\x01\x02\n(bad mask" + std::to_string(i) + ": x\n";
    write_ini("Clock=on\n" + garbage);
    EXPECT_TRUE(configure_and_set_up_panels());
    EXPECT_TRUE(config.Clock);
    EXPECT_EQ(messages_, std::vector<std::string>{
                             "Bad directive (junk0) in qv.ini, line 2 (and 999 more bad lines) | "});
}

// Saving never replaces a file the user may not write; it says so and
// names the file.
TEST_F(ConfigureTest, AReadOnlyIniFileIsNotReplaced) {
    write_ini("Clock=on\n");
    // As root the chmod alone would not stop the write, so the files are given to nobody and the
    // home made searchable for that user.
    ASSERT_EQ(chmod(ini().c_str(), 0444), 0);
    if (geteuid() == 0) {
        for (const std::string& p : {home_, home_ + "/.qvl", ini()})
            ASSERT_EQ(chown(p.c_str(), NobodyUid, NobodyGid), 0);
        ASSERT_EQ(chmod(home_.c_str(), 0755), 0);
    }
    // become_nobody changes the process's identity, so the work runs in a child. An empty string
    // means success; any other string is the reason for failure.
    const ChildOutcome outcome = run_in_child([this]() -> std::string {
        if (std::string reason = become_nobody(); !reason.empty())
            return reason;
        if (!configure_and_set_up_panels())
            return "the file was not read";
        messages_.clear();
        if (save())
            return "the save claimed success";
        const std::vector<std::string> expected{"Saving the setup failed: Permission denied | " + ini()};
        return messages_ == expected ? "" : "messages: " + (messages_.empty() ? "none" : messages_[0]);
    });
    EXPECT_CHILD_OK(outcome);
    // The file still holds exactly what was written before.
    EXPECT_EQ(read_file(ini()), "Clock=on\n");
}

// The first save makes the user directory with mode 0700 and writes exactly what format_ini gives
// for the record. No file with the .!!! suffix is left behind.
TEST_F(ConfigureTest, FirstSaveCreatesAPrivateUserDirectory) {
    ASSERT_TRUE(configure_and_set_up_panels());
    ASSERT_TRUE(save());
    struct stat st {};
    ASSERT_EQ(stat((home_ + "/.qvl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(read_file(ini()), std::string(format_ini(config, nullptr).c_str()));
    EXPECT_FALSE(exists(home_ + "/.qvl/app_test_configure.!!!"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ConfigureTest, ReadSaveReadRoundTrip) {
    // CRLF line ends, every section kind and a UTF-8 value. LeftSort=RSize must read as 8, and d3
    // fills dirstore[3].
    write_ini(
        "[Associations]\r\n*.tar.gz: tar xzf !\r\n[Colours]\r\n*.c: bright red\r\n"
        "[Environment]\r\nPATH=$PATH:/opt/x\r\n[Archiver:TAR]\r\nExtract=tar xf\r\n"
        "[General Options]\r\nHidden=ON\r\nLeftSort=RSize\r\nRightStyle=tree\r\nTimeMode=24\r\n"
        "Colours=27 48\r\nEditor=vi \xC3\xA9\r\nd3=/tmp\r\nLines=30\r\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    ASSERT_TRUE(save());
    const std::string first = read_file(ini());
    const Config after_first = config;

    // Resetting to defaults before the second read shows that each value came from the saved file.
    set_default_config(config);
    ASSERT_TRUE(configure_and_set_up_panels());
    EXPECT_TRUE(config.Hidden);
    EXPECT_EQ(config.LeftSort, 8);
    EXPECT_EQ(config.RightStyle, StyleTree);
    EXPECT_EQ(config.TimeMode, 24);
    EXPECT_EQ(config.Colours[1], 48);
    EXPECT_EQ(utf8(config.Editor), "vi \xC3\xA9");
    EXPECT_EQ(utf8(config.dirstore[3]), "/tmp");
    EXPECT_EQ(config.Lines, 30);
    EXPECT_STREQ(config.environment.at(0).value.c_str(), "$PATH:/opt/x");
    EXPECT_STREQ(config.Archiver[ArchiverTar].Extract.c_str(), "tar xf");
    // The reread record must format the same as the one that was saved.
    EXPECT_STREQ(format_ini(config, nullptr).c_str(), format_ini(after_first, nullptr).c_str());

    ASSERT_TRUE(save());
    // A second save writes byte for byte what the first did.
    EXPECT_EQ(read_file(ini()), first);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ConfigureTest, SaveKeepsSectionsEditedInTheFileMeanwhile) {
    write_ini("[Associations]\n*.c: vi !\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    // Edited by hand while the program runs:
    write_ini("[Associations]\n*.c: vi !\n*.h: emacs !\n[Environment]\nA=b\nHidden=on\n");
    // The file now has a new association and an Environment section that the program never read.
    config.Clock = true;  // and changed in the program
    ASSERT_TRUE(save());
    const std::string saved = read_file(ini());
    // Saved lines end in CRLF. The sections come from the file as it is now, while Hidden=off
    // comes from the record.
    EXPECT_NE(saved.find("*.h: emacs !\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Environment]\r\nA=b\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Clock=on\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Hidden=off\r\n"), std::string::npos);  // the program's general options win
}

TEST_F(ConfigureTest, LinesFollowsTheScreenWhenSaved) {
    write_ini("Lines=30\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    // Lines is saved from the current screen rows, not from the value that was read.
    config.rows = 50;  // as after Alt-F9
    ASSERT_TRUE(save());
    EXPECT_NE(read_file(ini()).find("\r\nLines=50\r\n"), std::string::npos);
}

TEST_F(ConfigureTest, IniFileNamedOnTheCommandLine) {
    const std::string cfg = home_ + "/my.cfg";
    write_file(cfg, "Hidden=on\n");
    config.ini_file = Westring(cfg.c_str());
    EXPECT_EQ(utf8(decide_ini_file()), cfg);
    ASSERT_TRUE(configure_and_set_up_panels());
    EXPECT_TRUE(config.Hidden);
    config.Clock = true;
    // The named file is written in place: no .!!! file appears beside it and no user directory is
    // made.
    ASSERT_TRUE(save());
    // Saved where it is read from next time.
    EXPECT_NE(read_file(cfg).find("Clock=on\r\n"), std::string::npos);
    EXPECT_FALSE(exists(home_ + "/my.!!!"));
    EXPECT_FALSE(exists(home_ + "/.qvl"));
}

// A named file that does not exist is read from the .ini file beside it,
// and saved there too: the next start must read what was saved.
TEST_F(ConfigureTest, MissingNamedFileIsReadAndSavedBesideIt) {
    // other.cfg does not exist, so decide_ini_file gives other.ini in the same directory.
    const std::string missing = home_ + "/other.cfg";
    const std::string beside = home_ + "/other.ini";
    config.ini_file = Westring(missing.c_str());
    EXPECT_EQ(utf8(decide_ini_file()), beside);
    ASSERT_TRUE(configure_and_set_up_panels());
    config.Clock = true;
    ASSERT_TRUE(save());
    EXPECT_FALSE(exists(missing));
    ASSERT_NE(read_file(beside).find("Clock=on\r\n"), std::string::npos);

    // Cleared so that the next read can only set it from other.ini.
    config.Clock = false;
    ASSERT_TRUE(configure_and_set_up_panels());
    EXPECT_TRUE(config.Clock);
}

// A named file that is a dangling link is the file: the save creates its
// target and keeps the link.
TEST_F(ConfigureTest, NamedDanglingLinkIsSavedThrough) {
    // The link points into dotfiles, where no file exists yet.
    const std::string link = home_ + "/my.cfg";
    const std::string target = home_ + "/dotfiles/my.cfg";
    ASSERT_EQ(mkdir((home_ + "/dotfiles").c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    config.ini_file = Westring(link.c_str());
    ASSERT_TRUE(configure_and_set_up_panels());
    config.Clock = true;
    ASSERT_TRUE(save());
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    // After the save the link is still a link, and the target holds the setup. No my.ini was made
    // beside the link.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(read_file(target).find("Clock=on\r\n"), std::string::npos);
    EXPECT_FALSE(exists(home_ + "/my.ini"));
}

// The archivers' commands are in force before the file is read, so a
// first save writes them and a file overrides only what it names.
TEST_F(ConfigureTest, ArchiverDefaultsAreSavedAndOverriddenKeyByKey) {
    // Only ZIP's Extract is given. The save must still hold ZIP's other default keys and the full
    // GZIP and TAR sections.
    write_ini("[Archiver:ZIP]\nExtract=unzip -o\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    ASSERT_TRUE(save());
    const std::string saved = read_file(ini());
    for (const char* section :
         {"[Archiver:ZIP]\r\nCompress=zip -r\r\nCompressListfileSwitch=-@ <\r\nExtract=unzip -o\r\n"
          "ExtractListfileSwitch=\r\nDelete=zip -d\r\nCompressDirSpec=!\r\nExtractDirSpec=!/*\r\n",
          "[Archiver:GZIP]\r\nCompress=gzip -c %f > %a\r\nCompressListfileSwitch=\r\nExtract=gzip -dc %a > "
          "%f\r\n"
          "ExtractListfileSwitch=\r\nDelete=\r\n",
          "[Archiver:TAR]\r\nCompress=tar -rf\r\nCompressListfileSwitch=--files-from=\r\n"})
        EXPECT_NE(saved.find(section), std::string::npos) << section;
}

// The reread file says Hidden=off and lists two other associations. Reload replaces the
// associations in file order but keeps Hidden on.
TEST_F(ConfigureTest, ReloadTakesSectionsOnly) {
    write_ini("Hidden=on\n[Associations]\n*.c: vi\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    write_ini("Hidden=off\n[Associations]\n*.h: vi\n*.cc: vi\n");
    ASSERT_TRUE(configure(true, report_));
    EXPECT_TRUE(config.Hidden);
    ASSERT_EQ(config.associations[ExecAssociations].size(), 2u);
    EXPECT_EQ(utf8(config.associations[ExecAssociations][0].mask), "*.h");
}

// The scroll-back keeps lines exactly while `ConsoleScrollback` is on, also
// when the option changes after start-up.
TEST_F(ConfigureTest, ScrollBackFollowsTheOption) {
    // The option is read as off, then toggled to off, on and off. Add must keep a line only while
    // it is on.
    write_ini("ConsoleScrollback=off\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    // ScrollBack is global, so it is emptied before and after the test.
    ScrollBack.Clear();
    const CellString line(L"output", 0x07);
    for (const bool on : {false, true, false}) {
        config.ConsoleScrollback = on;
        const std::size_t before = ScrollBack.Count();
        ScrollBack.Add(line);
        EXPECT_EQ(ScrollBack.Count(), before + (on ? 1 : 0)) << on;
    }
    ScrollBack.Clear();
}

// Panel changes made after the read must show in the save. The right filter keeps its default,
// "*".
TEST_F(ConfigureTest, SaveTakesThePanelsState) {
    ASSERT_TRUE(configure_and_set_up_panels());
    panel_base[0].visible = false;
    panel_base[1].style = StyleBrief;
    panel_base[1].panel_type = InfoPanel;
    panel_base[0].filter = Westring(L"*.c");
    ASSERT_TRUE(save());
    const std::string saved = read_file(ini());
    for (const char* line : {"LeftShowing=off\r\n", "RightShowing=on\r\n", "RightStyle=brief\r\n",
                             "RightType=info\r\n", "LeftFilter=*.c\r\n", "RightFilter=*\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

// The entry with "(" in its mask is dropped and reported, shown as "(*.c:vi" with the blank after
// the colon gone. "*.h" is still read.
TEST_F(ConfigureTest, BadAssociationMaskIsReportedAndDropped) {
    write_ini("[Associations]\n(*.c: vi\n*.h: vi\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    ASSERT_EQ(config.associations[ExecAssociations].size(), 1u);
    EXPECT_EQ(utf8(config.associations[ExecAssociations][0].mask), "*.h");
    EXPECT_EQ(messages_, std::vector<std::string>{"Syntax error in association | (*.c:vi"});
}

TEST_F(ConfigureTest, DirectoryWithLineBreakIsNotStored) {
    // Slot 4 takes a plain path. A value with a line break is refused, stays unstored and gives
    // exactly one message. Index 10 is refused as well.
    EXPECT_TRUE(qv::store_directory(4, Westring(L"/srv/data"), report_));
    EXPECT_EQ(utf8(config.dirstore[4]), "/srv/data");
    EXPECT_FALSE(qv::store_directory(5, Westring(L"/tmp/a\nd1=/etc"), report_));
    EXPECT_TRUE(config.dirstore[5].empty());
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(qv::store_directory(10, Westring(L"/tmp"), report_));
}

// The save still succeeds, but one message names the field it left out, and no Left= line is
// written.
TEST_F(ConfigureTest, SaveSaysWhichValuesItLeftOut) {
    ASSERT_TRUE(configure_and_set_up_panels());
    config.Left = Westring(L"/tmp/a\nb");
    ASSERT_TRUE(save());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Not saved: the value contains a line break | Left");
    EXPECT_EQ(read_file(ini()).find("\r\nLeft="), std::string::npos);
}

}  // namespace
