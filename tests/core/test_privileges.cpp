// Permission checks as an ordinary user.  CI runs as root, for whom every
// file is writable, so these tests drop to nobody/nogroup in a forked
// child; run as a non-root user they run as that user directly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/fsops.h"
#include "core/userdb.h"
#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace {

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Hands a path to the unprivileged user when we are root.
void GiveAway(const std::string& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), Nobody, NoGroup), 0);
    }
}

TEST(Privileges, DosDeleteRefusesAReadOnlyFile) {
    ScratchDir dir;
    chmod(dir.path().c_str(), 0777);
    std::string readOnly = dir.Write("readonly", "keep me");
    std::string writable = dir.Write("writable", "x");
    GiveAway(readOnly);
    GiveAway(writable);
    chmod(readOnly.c_str(), 0444);
    chmod(writable.c_str(), 0644);

    int result = AsUnprivilegedUser([&] {
        if (DosDelete(Westring(readOnly.c_str())) != EACCES)
            return 1;
        if (!Exists(readOnly))
            return 2;
        if (DosDelete(Westring(writable.c_str())) != 0)
            return 3;
        if (Exists(writable))
            return 4;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Exists(readOnly));
    EXPECT_EQ(read_file(readOnly), "keep me");
    EXPECT_FALSE(Exists(writable));
}

TEST(Privileges, EffectiveGroupCountsForGroupPermissions) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to leave every supplementary group";
    // Without supplementary groups only the effective group gives access.
    int result = AsUnprivilegedUser([] {
        if (!SearchGroups(NoGroup))
            return 1;
        if (SearchGroups(0))
            return 2;
        if (MyPermissions(0070, 0, NoGroup) != 7)
            return 3;
        if (MyPermissions(0075, 0, 0) != 5)
            return 4;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
