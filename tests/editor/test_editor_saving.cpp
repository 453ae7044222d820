// Saving from the editor when something stands in the way: the questions
// it asks on screen, and failures (a read-only directory, a full file
// system) that leave the old file byte for byte and the text still changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/editor_fixture.h"
#include "support/child_process.h"

namespace {

void SetModificationTime(const std::string& path, long nanoseconds) {
    const timespec times[2] = {{1700000000, 0}, {1700000000, nanoseconds}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class EditorSaving : public EditorTest {
protected:
    // In a child: type X into path, press F2 and see the screen show
    // message; answer with Enter (or Esc when declined is set) and leave.
    // Empty when the file then holds expected and the text was still
    // changed after a failed or declined save.
    std::string SaveShows(const std::string& path, const wchar_t* message, bool declined,
                          const std::string& expected) {
        Program([&] { edit(Westring(path.c_str())); });
        QueueKeys({'X'});
        Idle();
        QueueKeys({kbF2});
        Idle();
        std::string complaint;
        if (!Shows(message))
            complaint = "the screen did not say so";
        QueueKeys({declined ? kbEsc : kbEnter});
        Idle();
        if (complaint.empty() && (read_file(path) != expected))
            complaint = "the file holds " + read_file(path);
        if (complaint.empty() && declined != ShownModified())
            complaint = declined ? "the text no longer counts as changed" : "the save left the text changed";
        Finish(declined ? std::initializer_list<int>{kbEsc, 'd'} : std::initializer_list<int>{kbEsc});
        return complaint;
    }
};

// The size is the same and the change falls in the same second: only the
// nanoseconds of the modification time tell.
TEST_F(EditorSaving, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSays) {
    const std::string path = dir.Write("file.txt", "one\n");
    SetModificationTime(path, 500);
    for (bool declined : {true, false}) {
        SCOPED_TRACE(declined ? "declined" : "agreed");
        Program([&] { edit(Westring(path.c_str())); });
        Press({'X'});
        write_file(path, "two\n");
        SetModificationTime(path, declined ? 501 : 502);
        Press({kbF2});
        EXPECT_TRUE(Shows(L"File has been modified since it was loaded. Overwrite anyway?"));
        Press({declined ? kbEsc : kbEnter});
        EXPECT_EQ(read_file(path), declined ? "two\n" : "Xtwo\n");
        EXPECT_EQ(ShownModified(), declined);
        Finish(declined ? std::initializer_list<int>{kbEsc, 'd'} : std::initializer_list<int>{kbEsc});
    }
}

// Root may write anything, so the questions and refusals are seen as
// nobody.
TEST_F(EditorSaving, AReadOnlyFileIsSavedOnlyWhenTheUserSaysAndKeepsItsMode) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.Write("file.txt", "one\n");
    ASSERT_EQ(chown(path.c_str(), NobodyUid, NobodyGid), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
        if (std::string reason = become_nobody(); !reason.empty())
            return reason;
        if (std::string declined = SaveShows(path, L"File is Read Only, override?", true, "one\n");
            !declined.empty())
            return "declined: " + declined;
        return SaveShows(path, L"File is Read Only, override?", false, "Xone\n");
    }));
    EXPECT_EQ(read_file(path), "Xone\n");
    EXPECT_EQ(ModeOf(path), 0444u);
}

TEST_F(EditorSaving, AReadOnlyDirectoryLeavesTheOldFile) {
    const std::string path = dir.Write("file.txt", "one\n");
    ASSERT_EQ(chown(path.c_str(), NobodyUid, NobodyGid), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
        if (std::string reason = become_nobody(); !reason.empty())
            return reason;
        return SaveShows(path, L"Error writing text file: Permission denied", true, "one\n");
    }));
    EXPECT_EQ(read_file(path), "one\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// 40 KiB on a 64 KiB file system: the new copy cannot be written beside
// the old one.
TEST_F(EditorSaving, AFullFileSystemLeavesTheOldFile) {
    const std::string mount_point = dir / "mnt";
    ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
    const std::string old_text = std::string(40 * 1024 - 1, 'x') + "\n";
    EXPECT_CHILD_OK(run_in_child([&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("skip: no private mount namespace (") + std::strerror(errno) + ")";
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: cannot mount a small tmpfs (") + std::strerror(errno) + ")";
        const std::string path = mount_point + "/file.txt";
        write_file(path, old_text);
        if (std::string complaint =
                SaveShows(path, L"Error writing text file: No space left on device", true, old_text);
            !complaint.empty())
            return complaint;
        if (std::distance(std::filesystem::directory_iterator(mount_point), {}) != 1)
            return "a new file was left behind";
        return "";
    }));
}

}  // namespace
