/*
 * Checks that format_ini turns a Config into settings text, and that the save helpers write it to
 * disk. sample_config fills a Config with defaults and then sets associations, environment,
 * archiver, display, colour and directory-store fields. The FormatIniTest cases compare the text
 * with a golden file, check CRLF endings, read the text back through IniReader and write it again,
 * and check that values with line breaks are refused by key. ReplaceFileTest runs in a fresh
 * directory under /tmp, removed with rm -rf, and forks a child for its failure cases.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ini_reader.h"
#include "app/ini_writer.h"

namespace {

// ToUTF8's result is copied into std::string so that EXPECT_EQ compares by value and prints
// readable text.
std::string utf8(const Westring& s) { return s.ToUTF8().c_str(); }

std::string read_file(const std::string& path) {
    // Binary mode keeps CR bytes, which the CRLF and golden comparisons depend on. A missing file
    // reads as empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A record that uses every part of the file.
Config sample_config() {
    // Defaults are set first, so every field not set below still has a known value, which the
    // golden file depends on.
    Config cfg{};
    set_default_config(cfg);
    cfg.associations[ExecAssociations].push_back({L"*.tar.gz", L"tar xzf !"});
    cfg.associations[ExecAssociations].push_back({L"*.gz", L"gunzip !"});
    cfg.associations[ViewAssociations].push_back({L"*.pdf", L"evince ! &"});
    cfg.associations[ColourAssociations].push_back({L"*.c|*.h", L"bright red"});
    cfg.associations[DirColourAssociations].push_back({L".*", L"blue"});
    cfg.environment.push_back({"PATH", "$PATH:/opt/x"});
    cfg.Archiver[ArchiverZip].Extract = "unzip -o";
    cfg.Archiver[ArchiverZip].Compress = "zip -r";
    cfg.Hidden = true;
    cfg.Clock = true;
    cfg.CmdChar = L'%';
    // Non-ASCII letters check that wide strings survive conversion to the text and back.
    cfg.Left = L"/home/j\u00FCrgen";
    // After the round trip LeftSort comes back as SortUnsorted. The second write must still give
    // the same bytes as the first.
    cfg.LeftSort = 9;
    cfg.RightSort = 8;
    cfg.RightStyle = StyleTree;
    cfg.RightType = InfoPanel;
    cfg.Lines = 30;
    cfg.TimeMode = 24;
    cfg.FFDriveList = "/,/home";
    cfg.Colours[0] = 27;
    cfg.Colours[17] = 0x4E;
    cfg.dirstore[3] = L"/tmp";
    cfg.dirstore[9] = L"/srv/\u00E9t\u00E9";
    return cfg;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters with a unique suffix and creates the directory.
        char pattern[] = "/tmp/qv-ini-writer.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The read-only test leaves the directory at 0555. Restoring 0700 first lets rm -rf delete
        // the files inside it.
        chmod(dir_.c_str(), 0700);
        // dir_ comes from the fixed pattern, which holds no quote, so single-quoting it is enough.
        const std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    std::string dir_;
};

TEST(FormatIniTest, MatchesGoldenFileByteForByte) {
    const Config cfg = sample_config();
    std::vector<Westring> refused;
    const Estring text = format_ini(cfg, &refused);
    const std::string golden = read_file(std::string(QV_TEST_DATA_DIR) + "/config_golden.ini");
    // A missing golden file reads as empty, so this check reports it plainly instead of as a long
    // mismatch.
    ASSERT_FALSE(golden.empty()) << "tests/data/config_golden.ini is missing";
    EXPECT_EQ(std::string(text.c_str()), golden);
    // No sample value holds a line break, so no key is refused.
    EXPECT_TRUE(refused.empty());
}

TEST(FormatIniTest, EveryLineEndsInCrLf) {
    const std::string text = format_ini(sample_config(), nullptr).c_str();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each LF must follow a CR, and each CR must precede an LF.
        if (text[i] == '\n') EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        if (text[i] == '\r') EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
    }
}

TEST(FormatIniTest, ReadingTheTextBackGivesTheSameRecord) {
    const Config original = sample_config();
    const Estring text = format_ini(original, nullptr);
    Config copy{};
    set_default_config(copy);
    std::vector<std::string> messages;
    // The callback keeps only its first argument. Any message from the reader fails the round
    // trip.
    IniReader reader(copy, false, [&](const Westring& m, const Westring&) { messages.push_back(utf8(m)); });
    // The length comes from strlen, so the reader sees the text up to its first NUL byte.
    reader.read(text.c_str(), static_cast<std::size_t>(text.strlen()));
    EXPECT_TRUE(messages.empty());
    // Written again, the copy gives the very same bytes.
    EXPECT_STREQ(format_ini(copy, nullptr).c_str(), text.c_str());
    EXPECT_EQ(copy.LeftSort, SortUnsorted);  // reversed unsorted is stored as unsorted
    EXPECT_EQ(utf8(copy.dirstore[9]), utf8(original.dirstore[9]));
    EXPECT_STREQ(copy.environment[0].value.c_str(), "$PATH:/opt/x");
}

TEST(FormatIniTest, ValuesWithLineBreaksAreRefused) {
    Config cfg{};
    set_default_config(cfg);
    // Written as is, the line break would start a new line reading Hidden=on.
    cfg.dirstore[2] = L"/tmp/evil\nHidden=on";
    cfg.Left = L"/tmp/a\rb";
    cfg.associations[ExecAssociations].push_back({L"*.x", L"run\nme"});
    cfg.environment.push_back({"A", "1\n2"});
    std::vector<Westring> refused;
    const std::string text = format_ini(cfg, &refused).c_str();
    // Four values hold a line break, one of each kind: an association, an environment variable, a
    // named key and a directory-store slot.
    ASSERT_EQ(refused.size(), 4u);
    // Refused keys are expected in this order. An association is reported as its section name
    // followed by the pattern, and dirstore[2] is reported as d2.
    EXPECT_EQ(utf8(refused[0]), "[Associations]*.x");
    EXPECT_EQ(utf8(refused[1]), "A");
    EXPECT_EQ(utf8(refused[2]), "Left");
    EXPECT_EQ(utf8(refused[3]), "d2");
    // Refused values are left out whole, so neither the injected text nor a Left= line appears.
    EXPECT_EQ(text.find("evil"), std::string::npos);
    EXPECT_EQ(text.find("\r\nLeft="), std::string::npos);
    EXPECT_EQ(text.find("Hidden=on"), std::string::npos);
}

TEST(IniTempNameTest, ReplacesTheExtension) {
    EXPECT_EQ(utf8(ini_temp_name(L"/home/u/.qvl/qv.ini")), "/home/u/.qvl/qv.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/home/u/my.cfg")), "/home/u/my.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/etc/settings")), "/etc/settings.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/x.y/z")), "/x.y/z.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/a/b.!!!")), "/a/b.!!!.!!!");  // never the file itself
}

using ReplaceFileTest = TempDir;

TEST_F(ReplaceFileTest, ReplacesContentKeepsModeAndRemovesStaleTemp) {
    const std::string ini = path("qv.ini");
    write_file(ini, "old");
    chmod(ini.c_str(), 0640);
    write_file(path("qv.!!!"), "stale from a crash");
    Westring failed;
    // Streaming failed prints the path that replace_file reports when the assertion fails.
    ASSERT_EQ(replace_file(Westring(ini.c_str()), "new\r\n", &failed), 0) << failed;
    EXPECT_EQ(read_file(ini), "new\r\n");
    EXPECT_FALSE(exists(path("qv.!!!")));
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // Only the permission bits are compared, and 0640 must carry over to the new file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceFileTest, CreatesAMissingFilePrivately) {
    const std::string ini = path("new.ini");
    ASSERT_EQ(replace_file(Westring(ini.c_str()), "x", nullptr), 0);
    EXPECT_EQ(read_file(ini), "x");
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // A newly created file is expected at mode 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ReplaceFileTest, KeepsASymbolicLinkAndReplacesItsTarget) {
    ASSERT_EQ(mkdir(path("real").c_str(), 0700), 0);
    const std::string target = path("real/qv.ini");
    write_file(target, "old");
    ASSERT_EQ(symlink(target.c_str(), path("qv.ini").c_str()), 0);
    ASSERT_EQ(replace_file(Westring(path("qv.ini").c_str()), "new", nullptr), 0);
    struct stat st {};
    ASSERT_EQ(lstat(path("qv.ini").c_str(), &st), 0);
    // The link stays a link, and its target in real/ receives the text.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(target), "new");
}

TEST_F(ReplaceFileTest, FailedWriteLeavesOldFileIntact) {
    // A file-size limit makes the write fail half-way, as a full disk would.
    const std::string ini = path("qv.ini");
    const std::string old_text = "Hidden=on\r\n";
    write_file(ini, old_text);
    const std::string big(64 * 1024, 'x');
    const pid_t pid = fork();
    // The child alone takes the size limit and the ignored signal, so the write fails with EFBIG
    // instead of ending the process.
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        Westring failed;
        const int err = replace_file(Westring(ini.c_str()), big.c_str(), &failed);
        // The reported path must be the temporary, which shows the real file was never opened for
        // writing.
        const bool named_temp = utf8(failed) == path("qv.!!!");
        _exit(err == EFBIG && named_temp ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with EFBIG on the temporary file";
    EXPECT_EQ(read_file(ini), old_text);
    EXPECT_FALSE(exists(path("qv.!!!")));
}

TEST_F(ReplaceFileTest, ReadOnlyDirectoryLeavesOldFileIntact) {
    const std::string ini = path("qv.ini");
    const std::string old_text = "Clock=on\r\n";
    write_file(ini, old_text);
    chmod(ini.c_str(), 0644);
    // Without write permission on the directory, the temporary cannot be created.
    chmod(dir_.c_str(), 0555);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Root may write anywhere: drop to an ordinary user first.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
            _exit(2);
        Westring failed;
        const int err = replace_file(Westring(ini.c_str()), "new", &failed);
        _exit(err == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with EACCES";
    EXPECT_EQ(read_file(ini), old_text);
    EXPECT_FALSE(exists(path("qv.!!!")));
}

TEST_F(ReplaceFileTest, OpeniniForWritingIsExclusive) {
    const std::string ini = path("qv.ini");
    const int fd = openini(Westring(ini.c_str()), O_WRONLY);
    ASSERT_GE(fd, 0);
    close(fd);
    // The temporary is created beside qv.ini when it is opened for writing.
    EXPECT_TRUE(exists(path("qv.!!!")));
    // A link planted under the temporary name is removed, never followed.
    unlink(path("qv.!!!").c_str());
    ASSERT_EQ(symlink(path("victim").c_str(), path("qv.!!!").c_str()), 0);
    const int fd2 = openini(Westring(ini.c_str()), O_WRONLY);
    ASSERT_GE(fd2, 0);
    close(fd2);
    // victim not existing shows that the planted link was removed instead of written through.
    EXPECT_FALSE(exists(path("victim")));
}

}  // namespace
