// What keeps a walk through directories finite: no directory twice, no
// kernel pseudo file system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/directory_walk.h"
#include "support/scratch_dir.h"

namespace {

// O_DIRECTORY makes the open fail on anything that is not a directory, so a negative result stops
// the test.
int open_directory(const std::string& path) { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

TEST(DirectoryWalkGuard, AdmitsEachDirectoryOnce) {
    ScratchDir dir("qv-walk");
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    DirectoryWalkGuard guard;
    for (const auto& [path, admitted] :
         {std::pair{dir.path(), true}, {dir / "sub", true}, {dir / "sub/..", false}}) {
        const int fd = open_directory(path);
        ASSERT_GE(fd, 0) << path;
        EXPECT_EQ(guard.Admit(fd), admitted) << path;
        close(fd);
    }
}

TEST(DirectoryWalkGuard, KeepsOutOfPseudoFileSystems) {
    for (const char* path : {"/proc", "/sys"}) {
        const int fd = open_directory(path);
        // A system without this mount skips it rather than failing.
        if (fd < 0)
            continue;
        DirectoryWalkGuard guard;
        EXPECT_FALSE(guard.Admit(fd)) << path;
        EXPECT_TRUE(on_pseudo_file_system(fd)) << path;
        close(fd);
    }
    const int tmp = open_directory("/tmp");
    ASSERT_GE(tmp, 0);
    EXPECT_FALSE(on_pseudo_file_system(tmp));
    close(tmp);
}

}  // namespace
