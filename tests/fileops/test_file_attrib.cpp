// Changing permissions and owners: the mode the cells give, the dialog's
// keys on single and tagged entries, owners by name and number, and links
// changed themselves rather than what they point to.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "core/userdb.h"
#include "delete_fixture.h"
#include "fileops/file_attrib.h"
#include "panels/selection.h"
#include "support/unprivileged.h"
#include "tui/help.h"

using qv::TagOn;

namespace {

// Returns a grid whose every row and column holds the same state, so a test can change one cell
// and leave the rest alike.
AttributeCells all_cells(char state) {
    AttributeCells cells;
    for (auto& row : cells.cell)
        for (char& cell : row)
            cell = state;
    return cells;
}

TEST(ChangedMode, Table) {
    struct Case {
        mode_t mode;
        bool several;
        int row, column;  // the one cell that differs from the rest
        char state, others;
        mode_t result;
    };
    // Rows are user, group and other; columns are R, W, X and then the row's special bit:
    // set-user-ID, set-group-ID or sticky. For example, in the second case all cells are 1 except
    // group write, giving 07777 without 020, which is 07757.
    const Case cases[] = {
        // One entry: the cells are the whole mode.
        {0644, false, 0, 2, 1, 0, 0100},
        {0777, false, 1, 1, 0, 1, 07757},
        {0644, false, 2, 3, 1, 0, 01000},
        // Several: state 1 keeps each entry's bit, 0 clears, 2 sets.
        {0644, true, 0, 2, 2, 1, 0744},
        {0644, true, 0, 0, 0, 1, 0244},
        {04755, true, 0, 3, 0, 1, 0755},
        {0755, true, 1, 3, 2, 1, 02755},
        {0600, true, 2, 2, 1, 1, 0600},
    };
    // Each case starts from a grid filled with "others", changes the single cell it names, and
    // compares the mode that results.
    for (const Case& c : cases) {
        AttributeChange change;
        change.several = c.several;
        change.cells = all_cells(c.others);
        change.cells.cell[c.row][c.column] = c.state;
        // The message prints the modes in octal, so a failing case can be read against the table.
        EXPECT_EQ(changed_mode(c.mode, change), c.result)
            << std::oct << c.mode << " row " << c.row << " column " << c.column << " state " << int(c.state);
    }
}

TEST(CellsOfMode, ReadTheSpecialBitsIntoTheLastColumn) {
    const AttributeCells cells = cells_of_mode(S_IFREG | 04751);
    // 04751 gives user rwx plus set-user-ID, group r-x, and other --x. Set-group-ID and sticky are
    // clear, so the last column of those rows is 0.
    const char expected[3][4] = {{1, 1, 1, 1}, {1, 0, 1, 0}, {0, 0, 1, 0}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(cells.cell[row][column], expected[row][column]) << row << column;
}

class FileAttribTest : public DeleteTest {
protected:
    // Returns only the permission and special bits, and 0 when lstat fails, so a vanished file
    // compares as mode 0.
    mode_t Mode(const std::string& path) const {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Writes the file first, then sets the mode with chmod, so the result does not depend on the
    // umask.
    void MakeFile(const std::string& path, mode_t mode) {
        write_file(path, "x");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
};

// With a single entry, the three octal digits replace the whole mode, one row per digit.
TEST_F(FileAttribTest, DigitsSetTheRowsOfOneEntry) {
    MakeFile(dir / "f", 0644);
    Open(0, dir.path());
    Open(1, dir.path());
    goto_fname(&Left(), L"f");
    Program([&] { file_attrib(&Left()); });
    EXPECT_TRUE(ScreenHas(L"File  Attributes"));
    EXPECT_TRUE(ScreenHas(L" R   W   X   S"));
    Press({'7', '5', '1'});  // each digit moves on to the next row
    Finish({kbEnter});
    // "7", "5" and "1" fill the user, group and other rows in turn, giving 0751.
    EXPECT_EQ(Mode(dir / "f"), 0751u);
}

// "a" and "b" are tagged and "c" is not, so the dialog works in the several-entries mode where a
// cell can keep, clear or set a bit.
TEST_F(FileAttribTest, TaggedEntriesKeepTheirOwnBitsWhereCellsStayUnchanged) {
    MakeFile(dir / "a", 0600);
    MakeFile(dir / "b", 0644);
    MakeFile(dir / "c", 0640);
    Open(0, dir.path());
    Open(1, dir.path());
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"a"), TagOn));
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"b"), TagOn));
    Program([&] { file_attrib(&Left()); });
    // User read: unchanged, set, cleared.  X: set in every row.
    Press({'r', 'r', 'X'});
    Finish({kbEnter});
    // 0600 has user read cleared, giving 0200, and then X set in every row, giving 0311. Likewise
    // 0644 becomes 0244 and then 0355.
    EXPECT_EQ(Mode(dir / "a"), 0311u);
    EXPECT_EQ(Mode(dir / "b"), 0355u);
    // "c" was not tagged, so nothing touched it.
    EXPECT_EQ(Mode(dir / "c"), 0640u);
}

// This test calls set_entry_attributes directly, without the dialog.
TEST_F(FileAttribTest, OwnerAndGroupByNameAndNumber) {
    if (geteuid() != 0)
        GTEST_SKIP() << "changing owners needs root";
    MakeFile(dir / "f", 0640);
    AttributeChange change;
    change.cells = cells_of_mode(0640);
    // The owner is looked up by name and the group by number; both must resolve to the same fixed
    // IDs.
    change.owner = Str2UID(Westring(L"nobody"));
    change.group = Str2GID(Westring(L"65534"));
    ASSERT_EQ(change.owner, Nobody);
    ASSERT_EQ(change.group, NoGroup);
    EXPECT_EQ(set_entry_attributes((dir / "f").c_str(), change), 0);
    struct stat st;
    ASSERT_EQ(lstat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, NoGroup);
    // The cells came from the file's own mode, so the change of owner leaves the permission bits
    // as they were.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileAttribTest, AnOrdinaryUserCannotGiveAwayAFile) {
    MakeFile(dir / "f", 0644);
    // Opens the directory to every user, so the unprivileged call can reach the file.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    // As root the file would belong to uid 0, and the final check could never pass; handing it to
    // Nobody first makes that check mean something.
    if (geteuid() == 0)
        ASSERT_EQ(chown((dir / "f").c_str(), Nobody, NoGroup), 0);
    const std::string path = dir / "f";
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  AttributeChange change;
                  change.cells = cells_of_mode(0644);
                  change.owner = 0;
                  // The child reports success only when the attempt to give the file to uid 0
                  // fails with EPERM.
                  return set_entry_attributes(path.c_str(), change) == EPERM ? 0 : 1;
              }),
              0);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    // The owner must still not be root after the refused change.
    EXPECT_NE(st.st_uid, 0u);
}

// Needs root, because the owner of the link is changed.
TEST_F(FileAttribTest, ALinksOwnerChangesTheLinkNotItsTarget) {
    if (geteuid() != 0)
        GTEST_SKIP() << "changing owners needs root";
    MakeFile(dir / "target", 0600);
    ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    AttributeChange change;
    change.cells = all_cells(1);  // everything set, were it applied to the target
    change.owner = Nobody;
    EXPECT_EQ(set_entry_attributes((dir / "link").c_str(), change), 0);
    struct stat link, target;
    ASSERT_EQ(lstat((dir / "link").c_str(), &link), 0);
    ASSERT_EQ(stat((dir / "target").c_str(), &target), 0);
    EXPECT_EQ(link.st_uid, Nobody);
    // The target keeps root as owner and its 0600 mode, even though every cell was set.
    EXPECT_EQ(target.st_uid, 0u);
    EXPECT_EQ(target.st_mode & 07777, 0600u);
}

// Presses Tab twice to move from the group row into the owner field. After Ctrl-Y, the name typed
// there matches no user.
TEST_F(FileAttribTest, InvalidUserKeepsTheDialogAndTouchesNothing) {
    MakeFile(dir / "f", 0644);
    Open(0, dir.path());
    Open(1, dir.path());
    goto_fname(&Left(), L"f");
    Program([&] { file_attrib(&Left()); });
    Press({'7', kbTab, kbTab});  // the digit moved on to the group row; then to the owner field
    Press({kbCtrlY});
    Press({'n', 'o', 's', 'u', 'c', 'h', 'u', 's', 'e', 'r'});
    // Enter tries to apply the dialog; the name is checked, and the error box appears instead of
    // any change.
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"Invalid user"));
    // Closing the error box returns to the still-open dialog rather than ending the command.
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"File  Attributes"));
    Finish({kbEsc});
    // The "7" typed earlier was never applied, because the dialog was left with Esc.
    EXPECT_EQ(Mode(dir / "f"), 0644u);
}

TEST_F(FileAttribTest, MissingFileGoesThroughTheErrorBox) {
    int result = 0;
    // An empty change is enough: the file is missing, so the error box comes up before any
    // attribute is looked at.
    Program([&] { result = change_entry_attributes(W(dir / "gone"), AttributeChange()); });
    EXPECT_TRUE(ScreenHas(Wide(dir / "gone")));
    Finish({kbEsc});
    // Leaving the error box with Esc makes the call return 1.
    EXPECT_EQ(result, 1);
}

TEST_F(FileAttribTest, InvalidGroupKeepsTheDialogAndTouchesNothing) {
    MakeFile(dir / "f", 0644);
    Open(0, dir.path());
    Open(1, dir.path());
    goto_fname(&Left(), L"f");
    Program([&] { file_attrib(&Left()); });
    // One Tab more than in the invalid-user case reaches the group field.
    Press({'7', kbTab, kbTab, kbTab});  // past the owner field to the group field
    Press({kbCtrlY});
    Press({'n', 'o', 'g', 'r', 'o', 'u', 'p', '!'});
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"Invalid group"));
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"File  Attributes"));
    Finish({kbEsc});
    EXPECT_EQ(Mode(dir / "f"), 0644u);
}

// Sets or clears a file's immutable flag, which makes chmod fail with
// EPERM even for root; false where the file system has no such flag.
bool set_immutable(const std::string& path, bool on) {
    // The file is opened read-only only to get a descriptor for the ioctl calls.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // Reads the current flags first, so that only the immutable bit changes and every other flag
    // is written back as it was.
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The descriptor is closed whether or not either ioctl succeeded; "done" is false if either
    // one failed.
    close(fd);
    return done;
}

// An entry that cannot be changed is skipped, and the others still are.
TEST_F(FileAttribTest, SkipInTheErrorBoxGoesOnWithTheNextEntry) {
    for (const char* name : {"a", "b", "c"})
        MakeFile(dir / name, 0644);
    // Skips on file systems without the flag, or without the right to set it.
    if (!set_immutable(dir / "b", true))
        GTEST_SKIP() << "needs a file system with the immutable flag and the right to set it";
    // Cleared whatever happens, or the scratch directory could not go.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> clear(
        new std::string(dir / "b"), [](const std::string* path) {
            // The deleter clears the flag even when an assertion ends the test early, and then
            // frees the copied path.
            set_immutable(*path, false);
            delete path;
        });
    Open(0, dir.path());
    Open(1, dir.path());
    for (const wchar_t* name : {L"a", L"b", L"c"})
        tag(&Left(), IndexOf(Left(), name), TagOn);
    Program([&] { file_attrib(&Left()); });
    // The digits ask for 0700 on all three tagged files; chmod on "b" fails because of the
    // immutable flag.
    Press({'7', '0', '0'});
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(Wide(dir / "b")));
    EXPECT_TRUE(ScreenHas(L"Skip"));
    // Choosing Skip in the error box goes on with "c" instead of stopping.
    Finish({'s'});
    EXPECT_EQ(Mode(dir / "a"), 0700u);
    EXPECT_EQ(Mode(dir / "b"), 0644u);
    // "a" and "c" were changed around the refused "b", which keeps 0644.
    EXPECT_EQ(Mode(dir / "c"), 0700u);
}

TEST_F(FileAttribTest, F1ShowsTheHelpPageAndReturnsToTheDialog) {
    // The help file must load, or F1 would have no page to show.
    ASSERT_TRUE(load_help(Westring(QV_TEST_HELP_FILE)));
    MakeFile(dir / "f", 0644);
    Open(0, dir.path());
    Open(1, dir.path());
    goto_fname(&Left(), L"f");
    Program([&] { file_attrib(&Left()); });
    Press({kbF1});
    EXPECT_TRUE(ScreenHas(L"File attributes"));
    EXPECT_TRUE(ScreenHas(L"set the focused row from an octal digit"));
    // Esc closes only the help page; the dialog underneath stays open.
    Press({kbEsc});
    EXPECT_TRUE(ScreenHas(L"File  Attributes"));
    EXPECT_FALSE(ScreenHas(L"octal digit"));
    Finish({kbEsc});
    // Unloads the help, so later tests start without it.
    unload_help();
    EXPECT_EQ(Mode(dir / "f"), 0644u);
}

}  // namespace
