// The program that `make install` installs finds its shared files under the
// installation prefix.  This test program is linked like that program.
#include <gtest/gtest.h>

#include <string>

#include "core/qvfilename.h"
#include "core/shared_dirs.h"
#include "support/files.h"

namespace {

TEST(InstalledDirs, SharedFilesComeFromThePrefix) {
    const std::string share = std::string(QV_TEST_INSTALL_PREFIX) + "/share/";
    EXPECT_EQ(utf8(qv::process_qv_filename(Westring(), qv::QVHelpFile)),
              share + "quivel/core_test_installed_dirs.fch");
    EXPECT_EQ(utf8(qv::process_qv_filename(Westring(), qv::QVSyntaxFile, 1)),
              share + "quivel/core_test_installed_dirssyntax.ini");
    EXPECT_EQ(utf8(qv::process_qv_filename(Westring(), qv::QVManual)),
              share + "doc/quivel/manual/core_test_installed_dirs.html");
    EXPECT_EQ(std::string(qv::shared_dirs.icons), share + "icons/hicolor");
}

}  // namespace
