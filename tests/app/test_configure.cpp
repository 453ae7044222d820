#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/configure.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "core/config.h"
#include "core/ini_format.h"
#include "core/qvfilename.h"
#include "panels/panel.h"
#include "support/scratch_dir.h"

namespace {

// The panels start from the record, as start-up sets them up.
void panels_from_config() {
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

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A home directory of our own, a console without a window, and the
// configuration's messages collected instead of shown.
class ConfigureTest : public ::testing::Test {
protected:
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
    void TearDown() override {
        console = nullptr;
        config = saved_config_;
        setenv("HOME", saved_home_.c_str(), 1);
        ASSERT_TRUE(home_dir_.Remove());
    }
    bool configure_and_set_up_panels() {
        const bool ok = configure(false, report_);
        panels_from_config();
        return ok;
    }
    bool save() { return save_config(report_); }

    // The program's own name names its ini file: this test's is
    // <home>/.qvl/app_test_configure.ini.
    std::string ini() const { return home_ + "/.qvl/app_test_configure.ini"; }
    void write_ini(const std::string& text) {
        mkdir((home_ + "/.qvl").c_str(), 0700);
        write_file(ini(), text);
    }

    HeadlessDisplay display_;
    CConsole con_{display_};
    Config saved_config_;
    std::string saved_home_;
    ScratchDir home_dir_{"qv-configure"};
    std::string home_;
    std::vector<std::string> messages_;
    const ConfigMessages report_ = [this](const Westring& m, const Westring& n) {
        messages_.push_back(utf8(m) + " | " + utf8(n));
    };
};

TEST_F(ConfigureTest, DefaultIniFileLivesInTheUserDirectory) {
    EXPECT_EQ(utf8(decide_ini_file(O_RDONLY)), ini());
    EXPECT_EQ(utf8(QVFilename(QVIniFile, 2)), ini());
}

TEST_F(ConfigureTest, MissingFileGivesDefaultsSilently) {
    config.Hidden = true;
    EXPECT_TRUE(configure_and_set_up_panels());
    EXPECT_FALSE(config.Hidden);
    EXPECT_TRUE(messages_.empty());
}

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
    ASSERT_EQ(mkdir(ini().c_str(), 0700), 0);  // a directory cannot be read as a file
    EXPECT_FALSE(configure_and_set_up_panels());
    EXPECT_EQ(config.FontSize, 12);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(ini()), std::string::npos);
    // Saving must not replace what it could not read.
    messages_.clear();
    EXPECT_FALSE(save());
    EXPECT_TRUE(exists(ini()));
}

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
    write_ini(
        "[Associations]\r\n*.tar.gz: tar xzf !\r\n[Colours]\r\n*.c: bright red\r\n"
        "[Environment]\r\nPATH=$PATH:/opt/x\r\n[Archiver:TAR]\r\nExtract=tar xf\r\n"
        "[General Options]\r\nHidden=ON\r\nLeftSort=RSize\r\nRightStyle=tree\r\nTimeMode=24\r\n"
        "Colours=27 48\r\nEditor=vi \xC3\xA9\r\nd3=/tmp\r\nLines=30\r\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    ASSERT_TRUE(save());
    const std::string first = read_file(ini());
    const Config after_first = config;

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
    EXPECT_STREQ(format_ini(config, nullptr).c_str(), format_ini(after_first, nullptr).c_str());

    ASSERT_TRUE(save());
    EXPECT_EQ(read_file(ini()), first);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ConfigureTest, SaveKeepsSectionsEditedInTheFileMeanwhile) {
    write_ini("[Associations]\n*.c: vi !\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    // Edited by hand while the program runs:
    write_ini("[Associations]\n*.c: vi !\n*.h: emacs !\n[Environment]\nA=b\nHidden=on\n");
    config.Clock = true;  // and changed in the program
    ASSERT_TRUE(save());
    const std::string saved = read_file(ini());
    EXPECT_NE(saved.find("*.h: emacs !\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Environment]\r\nA=b\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Clock=on\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Hidden=off\r\n"), std::string::npos);  // the program's general options win
}

TEST_F(ConfigureTest, LinesFollowsTheScreenWhenSaved) {
    write_ini("Lines=30\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    config.rows = 50;  // as after Alt-F9
    ASSERT_TRUE(save());
    EXPECT_NE(read_file(ini()).find("\r\nLines=50\r\n"), std::string::npos);
}

TEST_F(ConfigureTest, IniFileNamedOnTheCommandLine) {
    const std::string cfg = home_ + "/my.cfg";
    write_file(cfg, "Hidden=on\n");
    config.ini_file = Westring(cfg.c_str());
    EXPECT_EQ(utf8(decide_ini_file(O_RDONLY)), cfg);
    EXPECT_EQ(utf8(decide_ini_file(O_WRONLY)), cfg);
    ASSERT_TRUE(configure_and_set_up_panels());
    EXPECT_TRUE(config.Hidden);
    config.Clock = true;
    ASSERT_TRUE(save());
    // Saved where it is read from next time.
    EXPECT_NE(read_file(cfg).find("Clock=on\r\n"), std::string::npos);
    EXPECT_FALSE(exists(home_ + "/my.!!!"));
    EXPECT_FALSE(exists(home_ + "/.qvl"));

    // A named file that does not exist is read from the .ini file beside it.
    const std::string missing = home_ + "/other.cfg";
    config.ini_file = Westring(missing.c_str());
    EXPECT_EQ(utf8(decide_ini_file(O_RDONLY)), home_ + "/other.ini");
    EXPECT_EQ(utf8(decide_ini_file(O_WRONLY)), missing);
}

TEST_F(ConfigureTest, ReloadTakesSectionsOnly) {
    write_ini("Hidden=on\n[Associations]\n*.c: vi\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    write_ini("Hidden=off\n[Associations]\n*.h: vi\n*.cc: vi\n");
    ASSERT_TRUE(configure(true, report_));
    EXPECT_TRUE(config.Hidden);
    ASSERT_EQ(config.associations[ExecAssociations].size(), 2u);
    EXPECT_EQ(utf8(config.associations[ExecAssociations][0].mask), "*.h");
}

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

TEST_F(ConfigureTest, BadAssociationMaskIsReportedAndDropped) {
    write_ini("[Associations]\n(*.c: vi\n*.h: vi\n");
    ASSERT_TRUE(configure_and_set_up_panels());
    ASSERT_EQ(config.associations[ExecAssociations].size(), 1u);
    EXPECT_EQ(utf8(config.associations[ExecAssociations][0].mask), "*.h");
    EXPECT_EQ(messages_, std::vector<std::string>{"Syntax error in association | (*.c:vi"});
}

TEST_F(ConfigureTest, DirectoryWithLineBreakIsNotStored) {
    EXPECT_TRUE(store_directory(4, Westring(L"/srv/data"), report_));
    EXPECT_EQ(utf8(config.dirstore[4]), "/srv/data");
    EXPECT_FALSE(store_directory(5, Westring(L"/tmp/a\nd1=/etc"), report_));
    EXPECT_TRUE(config.dirstore[5].empty());
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(store_directory(10, Westring(L"/tmp"), report_));
}

TEST_F(ConfigureTest, SaveSaysWhichValuesItLeftOut) {
    ASSERT_TRUE(configure_and_set_up_panels());
    config.Left = Westring(L"/tmp/a\nb");
    ASSERT_TRUE(save());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Not saved: the value contains a line break | Left");
    EXPECT_EQ(read_file(ini()).find("\r\nLeft="), std::string::npos);
}

}  // namespace
