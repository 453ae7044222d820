/*
 * Checks how per-user, shared and documentation file names are built from a set of directories,
 * the program's base name and an optional ini file path. qv_filename runs on a fixed QVPaths,
 * base_with_dot runs alone, and process_qv_filename runs on this process with HOME pointed at a
 * fixed path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/qvfilename.h"
#include "support/files.h"

using qv::base_with_dot;
using qv::process_qv_filename;
using qv::qv_filename;
using qv::QVHelpFile;
using qv::QVHistory;
using qv::QVIniFile;
using qv::QVLog;
using qv::QVManual;
using qv::QVPaths;
using qv::QVSyntaxFile;
using qv::QVUserMenu;

namespace {

// program_base keeps its trailing dot, so each file type only appends its extension, as in "qv." +
// "fch".
QVPaths sample_paths(const wchar_t* ini_file) {
    QVPaths p;
    p.user_dir = L"/home/u/.qvl/";
    p.program_base = L"qv.";
    p.ini_file = ini_file;
    p.data_dir = L"/usr/share/quivel/";
    p.doc_dir = L"/usr/share/doc/quivel/";
    return p;
}

struct NameCase {
    const wchar_t* ini_file;
    int type;
    int location;
    const char* path;
};

class QVFilenameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(QVFilenameTest, BuildsPath) {
    const NameCase& c = GetParam();
    EXPECT_EQ(utf8(qv_filename(sample_paths(c.ini_file), c.type, c.location)), c.path);
}

// For the user menu and syntax file, location 0 is user_dir and 1 is data_dir. The help file comes
// from data_dir and the manual from doc_dir plus "manual/". The syntax file drops the base's dot,
// so "qv." gives "qvsyntax.ini".
INSTANTIATE_TEST_SUITE_P(
    Table, QVFilenameTest,
    ::testing::Values(NameCase{L"", QVHelpFile, 0, "/usr/share/quivel/qv.fch"},
                      NameCase{L"", QVManual, 0, "/usr/share/doc/quivel/manual/qv.html"},
                      NameCase{L"", QVUserMenu, 0, "/home/u/.qvl/qv.mnu"},
                      NameCase{L"", QVUserMenu, 1, "/usr/share/quivel/qv.mnu"},
                      NameCase{L"", QVIniFile, 2, "/home/u/.qvl/qv.ini"},
                      NameCase{L"", QVHistory, 0, "/home/u/.qvl/qv.hst"},
                      NameCase{L"", QVLog, 0, "/home/u/.qvl/qv.log"},
                      NameCase{L"", QVSyntaxFile, 0, "/home/u/.qvl/qvsyntax.ini"},
                      NameCase{L"", QVSyntaxFile, 1, "/usr/share/quivel/qvsyntax.ini"},
                      // An ini file named on the command line moves the per-user files
                      // beside it, under its name; the shared files keep the program's.
                      NameCase{L"/home/u/my.cfg", QVIniFile, 2, "/home/u/my.ini"},
                      NameCase{L"/home/u/my.cfg", QVHistory, 0, "/home/u/my.hst"},
                      NameCase{L"/home/u/my.cfg", QVSyntaxFile, 0, "/home/u/mysyntax.ini"},
                      NameCase{L"/home/u/my.cfg", QVSyntaxFile, 1, "/usr/share/quivel/qvsyntax.ini"},
                      NameCase{L"/home/u/my.cfg", QVHelpFile, 0, "/usr/share/quivel/qv.fch"},
                      NameCase{L"/etc/settings", QVUserMenu, 0, "/etc/settings.mnu"},
                      NameCase{L"/etc/settings", QVUserMenu, 1, "/usr/share/quivel/qv.mnu"},
                      NameCase{L"/a.b/c.d.e", QVLog, 0, "/a.b/c.d.log"}));

// A name with no dot gains one; otherwise everything after the last dot goes, so "a.b.c" keeps
// "a.b." and "/a.b/c.d.e" keeps "/a.b/c.d.".
TEST(BaseWithDotTest, CutsAfterTheLastDot) {
    EXPECT_EQ(utf8(base_with_dot(L"qv")), "qv.");
    EXPECT_EQ(utf8(base_with_dot(L"qv.bin")), "qv.");
    EXPECT_EQ(utf8(base_with_dot(L"a.b.c")), "a.b.");
}

TEST(QVFilenameTest, ThisProcessUsesHomeAndItsOwnName) {
    const char* saved = std::getenv("HOME");
    const std::string old_home = saved ? saved : "";
    // Only the user-directory result depends on HOME; the help path comes from the build's own
    // data directory.
    setenv("HOME", "/nonexistent/home", 1);
    const Westring ini = process_qv_filename(Westring(), QVIniFile, 2);
    const Westring help = process_qv_filename(Westring(), QVHelpFile);
    if (saved)
        setenv("HOME", old_home.c_str(), 1);

    // This test program is core_test_qvfilename, so its files are named
    // core_test_qvfilename.*.
    EXPECT_EQ(utf8(ini), "/nonexistent/home/.qvl/core_test_qvfilename.ini");
    // It runs from the build tree, wherever that is: the help file is the
    // one the build compiled into its own data directory.
    EXPECT_EQ(utf8(help), std::string(QV_TEST_BUILD_DIR) + "/data/core_test_qvfilename.fch");
}

}  // namespace
