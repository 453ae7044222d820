// Copying and moving single entries: what arrives at the target, what
// stays at the source, and that a target is never lost on the way.
#include "fileops/copy_file.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "copy_fixture.h"
#include "fileops/copy_status.h"
#include "support/child_process.h"

namespace {

// Fixture that runs copy_file and move_file on the paths given. The Copy/Move helpers get their
// result through Run. The Start helpers leave the operation running, so a test can read a question
// off the screen, send keys with Answer and then take the result from Conclude. All of them report
// into the one status_.
class CopyFileTest : public CopyTest {
protected:
    int CopyFile(const std::string& from, const std::string& to) {
        // The lambda captures the path strings by value, so it does not refer to the caller's
        // arguments once the call has returned.
        return Run([=, this] { return copy_file(W(from), W(to), 1, 1, &status_, nullptr); });
    }
    int MoveFile(const std::string& from, const std::string& to) {
        return Run([=, this] { return move_file(W(from), W(to), 1, 1, &status_, nullptr); });
    }
    void StartCopy(const std::string& from, const std::string& to) {
        Start([=, this] { return copy_file(W(from), W(to), 1, 1, &status_, nullptr); });
    }
    void StartMove(const std::string& from, const std::string& to) {
        Start([=, this] { return move_file(W(from), W(to), 1, 1, &status_, nullptr); });
    }

    // The base teardown runs first, so whatever operation is still open has ended before the
    // progress updates of status_ are stopped.
    void TearDown() override {
        CopyTest::TearDown();
        status_.StopUpdate();
    }

    // The progress record handed to every copy or move started from this fixture.
    copy_status status_;
};

// The nanosecond part 987654321 and the exact bits 0640 must both survive. The final Names check
// proves that no second or temporary name is left beside "b".
TEST_F(CopyFileTest, AFileKeepsItsBytesTimeToTheNanosecondAndMode) {
    Put(src_ + "/a", "contents", 1234567890, 987654321);
    chmod((src_ + "/a").c_str(), 0640);
    EXPECT_EQ(CopyFile(src_ + "/a", dst_ + "/b"), 0);
    EXPECT_EQ(read_file(dst_ + "/b"), "contents");
    const struct stat st = Status(dst_ + "/b");
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read_file(src_ + "/a"), "contents");
    EXPECT_EQ(Names(dst_), (std::set<std::string>{"b"}));
}

TEST_F(CopyFileTest, NamesOfEveryKindArriveAsTheyAre) {
    // The names cover a blank, a newline, Latin-1 bytes that are not valid UTF-8, a UTF-8 accent
    // and a backslash. Each goes through W and must come back as the same bytes. Each file also
    // holds its own name, so contents cannot be swapped between files.
    const std::string names[] = {"plain", "with blank", "line\nfeed", "latin\xe9\xff", "caf\xc3\xa9", "a\\b"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Put(src_ + "/" + name, "x" + name);
        EXPECT_EQ(CopyFile(src_ + "/" + name, dst_ + "/" + name), 0);
        EXPECT_EQ(read_file(dst_ + "/" + name), "x" + name);
    }
}

// Status must report the link itself, since S_ISLNK is expected. The dangling link's target
// "/nowhere/at/all" must be copied as text, never resolved.
TEST_F(CopyFileTest, LinksAreCopiedAsLinksDanglingOrNot) {
    Put(src_ + "/file", "f");
    ASSERT_EQ(symlink("file", (src_ + "/good").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere/at/all", (src_ + "/dangling").c_str()), 0);
    for (const std::string name : {"good", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CopyFile(src_ + "/" + name, dst_ + "/" + name), 0);
        EXPECT_TRUE(S_ISLNK(Status(dst_ + "/" + name).st_mode));
        EXPECT_EQ(std::filesystem::read_symlink(dst_ + "/" + name),
                  std::filesystem::read_symlink(src_ + "/" + name));
    }
    EXPECT_EQ(MoveFile(src_ + "/dangling", dst_ + "/moved"), 0);
    EXPECT_TRUE(S_ISLNK(Status(dst_ + "/moved").st_mode));
    EXPECT_FALSE(Exists(src_ + "/dangling"));
}

TEST_F(CopyFileTest, ATreeArrivesWithLinksFifosAndReadOnlyDirectoriesExact) {
    const std::string tree = src_ + "/tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
    Put(tree + "/sub/deep", "deep");
    ASSERT_EQ(mkfifo((tree + "/pipe").c_str(), 0600), 0);
    // mkfifo's mode is cut by the umask, so chmod sets 0620 exactly, and the copy has to reproduce
    // those bits.
    ASSERT_EQ(chmod((tree + "/pipe").c_str(), 0620), 0);
    ASSERT_EQ(symlink("sub/deep", (tree + "/link").c_str()), 0);
    ASSERT_EQ(mkdir((tree + "/locked").c_str(), 0755), 0);
    Put(tree + "/locked/inside", "in");
    // The read-only directory still holds "inside". The copy therefore has to write the contents
    // before it gives the directory mode 0555, or creating the file there fails for a user who is
    // not root.
    ASSERT_EQ(chmod((tree + "/locked").c_str(), 0555), 0);
    // A directory's time changes whenever an entry is added to it. The stamp of 1500000000 s and 5
    // ns can only survive if it is set after "deep" has been written.
    SetTime(tree + "/sub", 1500000000, 5);

    EXPECT_EQ(CopyFile(tree, dst_ + "/tree"), 0);
    EXPECT_EQ(read_file(dst_ + "/tree/sub/deep"), "deep");
    EXPECT_TRUE(S_ISFIFO(Status(dst_ + "/tree/pipe").st_mode));
    EXPECT_EQ(Status(dst_ + "/tree/pipe").st_mode & 07777, 0620u);
    EXPECT_EQ(std::filesystem::read_symlink(dst_ + "/tree/link"), "sub/deep");
    EXPECT_EQ(read_file(dst_ + "/tree/locked/inside"), "in");
    EXPECT_EQ(Status(dst_ + "/tree/locked").st_mode & 07777, 0555u);
    EXPECT_EQ(Status(dst_ + "/tree/sub").st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(Status(dst_ + "/tree/sub").st_mtim.tv_nsec, 5);
    // Both locked directories get write permission back, so the scratch tree can be removed.
    chmod((dst_ + "/tree/locked").c_str(), 0755);
    chmod((tree + "/locked").c_str(), 0755);
}

// Only root can create a character device. Without root the test checks only the socket path of
// the copy.
TEST_F(CopyFileTest, DeviceNodesAreMadeAnewAndSocketsAreReported) {
    const std::string tree = src_ + "/tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    Put(tree + "/plain", "p");
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod((tree + "/null").c_str(), S_IFCHR | 0640, makedev(1, 3)), 0);
    }
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = tree + "/socket";
    // The length is checked before strcpy, because sun_path is a fixed-size array.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // The copy stops at the socket with a Retry/Skip/Cancel question that names its path. Skipping
    // lets the rest of the tree arrive, while the result stays CopySkipped.
    StartCopy(tree, dst_ + "/tree");
    ASSERT_FALSE(Finished());
    EXPECT_TRUE(ScreenHas(W(socket_path).c_str()));
    EXPECT_TRUE(ScreenHas(L"[ Retry ]  [ Skip ]  [ Cancel ]"));
    Answer({'s'});
    EXPECT_EQ(Conclude(), CopySkipped);  // the tree was not copied whole
    // The socket is closed only after the copy, so the socket file exists for the whole walk.
    close(sock);
    EXPECT_EQ(read_file(dst_ + "/tree/plain"), "p");
    EXPECT_FALSE(Exists(dst_ + "/tree/socket"));
    if (root) {
        const struct stat st = Status(dst_ + "/tree/null");
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// A copy made by root belongs to root. The source owned by nobody with 06755 must therefore lose
// both set-id bits and arrive as 0755. Root's own 04755 file keeps its bit.
TEST_F(CopyFileTest, ASetIdBitGoesWhenTheCopyHasAnotherOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the source another owner";
    Put(src_ + "/tool", "t");
    ASSERT_EQ(chown((src_ + "/tool").c_str(), NobodyUid, NobodyGid), 0);
    ASSERT_EQ(chmod((src_ + "/tool").c_str(), 06755), 0);
    Put(src_ + "/own", "o");
    ASSERT_EQ(chmod((src_ + "/own").c_str(), 04755), 0);
    EXPECT_EQ(CopyFile(src_ + "/tool", dst_ + "/tool"), 0);
    EXPECT_EQ(CopyFile(src_ + "/own", dst_ + "/own"), 0);
    EXPECT_EQ(Status(dst_ + "/tool").st_mode & 07777, 0755u);
    EXPECT_EQ(Status(dst_ + "/own").st_mode & 07777, 04755u);
}

// An unchanged inode number shows that the entry was renamed rather than copied and then deleted.
TEST_F(CopyFileTest, AMoveWithinAFileSystemIsARename) {
    Put(src_ + "/a", "a");
    const ino_t inode = Status(src_ + "/a").st_ino;
    EXPECT_EQ(MoveFile(src_ + "/a", dst_ + "/b"), 0);
    EXPECT_FALSE(Exists(src_ + "/a"));
    EXPECT_EQ(Status(dst_ + "/b").st_ino, inode);
}

// The cases where source and target are one and the same file: nothing
// may change, whatever path leads there.
TEST_F(CopyFileTest, NothingOverwritesItself) {
    // The hard link makes st_nlink 2, and dst_/via is a symlink to src_. This gives four different
    // paths to the same file.
    Put(src_ + "/a", "same");
    ASSERT_EQ(link((src_ + "/a").c_str(), (src_ + "/hard").c_str()), 0);
    ASSERT_EQ(symlink(src_.c_str(), (dst_ + "/via").c_str()), 0);
    struct Case {
        std::string target;
        bool move;
    };
    // In each case the question must come and Skip must leave everything as it was. This includes
    // the moves onto the hard link, where a plain rename of one name onto the other would succeed
    // without changing anything. A link count still at 2 shows that neither name was removed.
    const Case cases[] = {
        {src_ + "/a", false},   {src_ + "/hard", false}, {dst_ + "/via/a", false},
        {src_ + "/./a", false}, {src_ + "/hard", true},  {dst_ + "/via/a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + (c.move ? " (move)" : ""));
        c.move ? StartMove(src_ + "/a", c.target) : StartCopy(src_ + "/a", c.target);
        ASSERT_FALSE(Finished());
        EXPECT_TRUE(ScreenHas(L"File cannot overwrite itself"));
        Answer({kbEnter});
        EXPECT_EQ(Conclude(), CopySkipped);
        EXPECT_EQ(read_file(src_ + "/a"), "same");
        EXPECT_EQ(Status(src_ + "/a").st_nlink, 2u);
        EXPECT_EQ(Names(src_), (std::set<std::string>{"a", "hard"}));
    }
}

// The three targets reach the tree through its subdirectory, through a symlink into that
// subdirectory, and as the tree itself. After the refusal the result is -1 rather than
// CopySkipped, and nothing has been created inside the tree.
TEST_F(CopyFileTest, ADirectoryIsNotCopiedIntoItselfHoweverTheTargetIsReached) {
    const std::string tree = src_ + "/tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink((tree + "/sub").c_str(), (dst_ + "/into").c_str()), 0);
    const std::string targets[] = {tree + "/sub/tree", dst_ + "/into/tree", tree};
    for (const std::string& target : targets) {
        for (bool move : {false, true}) {
            SCOPED_TRACE(target + (move ? " (move)" : ""));
            move ? StartMove(tree, target) : StartCopy(tree, target);
            ASSERT_FALSE(Finished());
            EXPECT_TRUE(ScreenHas(L"Directory cannot be copied into itself"));
            Answer({kbEnter});
            EXPECT_EQ(Conclude(), -1);
            EXPECT_EQ(Names(tree), (std::set<std::string>{"sub"}));
            EXPECT_TRUE(Names(tree + "/sub").empty());
        }
    }
}

// The directory that already exists keeps its own 0700 mode. A move merges as well, and the source
// directory is then gone.
TEST_F(CopyFileTest, ADirectoryOfTheSameNameIsMergedInto) {
    ASSERT_EQ(mkdir((src_ + "/d").c_str(), 0755), 0);
    Put(src_ + "/d/new", "n");
    ASSERT_EQ(mkdir((dst_ + "/d").c_str(), 0700), 0);
    Put(dst_ + "/d/old", "o");
    EXPECT_EQ(CopyFile(src_ + "/d", dst_ + "/d"), 0);
    EXPECT_EQ(Names(dst_ + "/d"), (std::set<std::string>{"new", "old"}));
    EXPECT_EQ(Status(dst_ + "/d").st_mode & 07777, 0700u);  // an existing directory keeps its mode

    ASSERT_EQ(mkdir((src_ + "/e").c_str(), 0755), 0);
    Put(src_ + "/e/moved", "m");
    ASSERT_EQ(mkdir((dst_ + "/e").c_str(), 0755), 0);
    Put(dst_ + "/e/there", "t");
    EXPECT_EQ(MoveFile(src_ + "/e", dst_ + "/e"), 0);
    EXPECT_EQ(Names(dst_ + "/e"), (std::set<std::string>{"moved", "there"}));
    EXPECT_FALSE(Exists(src_ + "/e"));
}

// A bare relative name "d" is resolved against the working directory, which chdir sets to src_.
// This form asks before merging.
TEST_F(CopyFileTest, ABareDirectoryNameAsksBeforeMerging) {
    ASSERT_EQ(mkdir((src_ + "/d").c_str(), 0755), 0);
    Put(src_ + "/d/f", "f");
    ASSERT_EQ(mkdir((dst_ + "/d").c_str(), 0755), 0);
    ASSERT_EQ(chdir(src_.c_str()), 0);
    Start([this] { return copyfile(L"d", W(dst_ + "/d"), false, false, &status_, nullptr, 0); });
    EXPECT_TRUE(ScreenHas(L"Directory already exists, merge with source?"));
    EXPECT_TRUE(ScreenHas(L"[ OK ]  [ Cancel ]  [ Skip ]  [ All ]  [ None ]"));
    Answer({'s'});
    EXPECT_EQ(Conclude(), CopySkipped);
    EXPECT_TRUE(Names(dst_ + "/d").empty());
    Start([this] { return copyfile(L"d", W(dst_ + "/d"), false, false, &status_, nullptr, 0); });
    // 'a' (All) merges without asking and leaves the global merge_all set.
    Answer({'a'});
    EXPECT_EQ(Conclude(), 0);
    EXPECT_TRUE(merge_all);
    EXPECT_EQ(read_file(dst_ + "/d/f"), "f");
}

// On its own a fifo is refused, even though inside a tree it is recreated.
TEST_F(CopyFileTest, AFifoOrSocketOnItsOwnIsRefused) {
    ASSERT_EQ(mkfifo((src_ + "/pipe").c_str(), 0600), 0);
    StartCopy(src_ + "/pipe", dst_ + "/pipe");
    EXPECT_TRUE(ScreenHas(L"Named pipes and sockets cannot be copied"));
    Answer({kbEnter});
    EXPECT_EQ(Conclude(), CopySkipped);
    EXPECT_FALSE(Exists(dst_ + "/pipe"));
}

// The open descriptor with O_WRONLY makes the source count as being written.
TEST_F(CopyFileTest, AFileOpenForWritingIsCopiedOnlyWhenTheUserSaysSo) {
    Put(src_ + "/log", "busy");
    const int writer = open((src_ + "/log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    StartCopy(src_ + "/log", dst_ + "/log");
    EXPECT_TRUE(ScreenHas(L"File is open for writing, copy anyway?"));
    EXPECT_TRUE(ScreenHas(L"[ OK ]  [ Cancel ]  [ Skip ]  [ All ]  [ None ]"));
    Answer({'s'});
    EXPECT_EQ(Conclude(), CopySkipped);
    EXPECT_FALSE(Exists(dst_ + "/log"));

    StartCopy(src_ + "/log", dst_ + "/log");
    // 'e' sets read_written_all to -1. The next copy through CopyFile then returns CopySkipped
    // without any question. Setting it back to 0 brings the question back.
    Answer({'e'});  // None: later ones are skipped without a question
    EXPECT_EQ(Conclude(), CopySkipped);
    EXPECT_EQ(read_written_all, -1);
    EXPECT_EQ(CopyFile(src_ + "/log", dst_ + "/log"), CopySkipped);

    read_written_all = 0;
    StartCopy(src_ + "/log", dst_ + "/log");
    Answer({'y'});
    EXPECT_EQ(Conclude(), 0);
    EXPECT_EQ(read_file(dst_ + "/log"), "busy");
    close(writer);
    // Closed, nobody writes it: no question.
    EXPECT_EQ(CopyFile(src_ + "/log", dst_ + "/again"), 0);
}

// ---- Existing targets.

struct PolicyCase {
    // Fields of one row of the overwrite table, which the parameterised test reads.
    const char* name;
    int mode;          // overwrite_mode before the copy
    long target_time;  // the target's stamp; the source's is 1000000000
    int key;           // the answer to the question, 0 when none comes
    // Whether the target holds the source's "new" afterwards.
    bool replaced;
    // The value Conclude must return.
    int result;
    // The overwrite_mode left after the copy, which shows which answers stay in force as the
    // policy for later copies.
    int mode_after;
};

class OverwritePolicyTest : public CopyFileTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(OverwritePolicyTest, DecidesWhetherTheTargetIsReplaced) {
    const PolicyCase& c = GetParam();
    Put(src_ + "/f", "new", 1000000000, 0);
    Put(dst_ + "/f", "old", c.target_time, 0);
    overwrite_mode = c.mode;
    StartCopy(src_ + "/f", dst_ + "/f");
    // A key of 0 means the policy alone decides and no question may appear.
    if (c.key) {
        ASSERT_FALSE(Finished());
        EXPECT_TRUE(ScreenHas(L"File already exists, Overwrite?"));
        EXPECT_TRUE(ScreenHas(L"[ OK ]  [ Cancel ]  [ Skip ]  [ All ]  [ None ]  [ All Older ]"));
        EXPECT_TRUE(ScreenHas(W(dst_ + "/f").c_str()));
        Answer({c.key});
    }
    EXPECT_EQ(Conclude(), c.result);
    EXPECT_EQ(read_file(dst_ + "/f"), c.replaced ? "new" : "old");
    EXPECT_EQ(overwrite_mode, c.mode_after);
    EXPECT_EQ(Names(dst_), (std::set<std::string>{"f"}));
}

// Rows are named after their name field. The source stamp 1000000000 is compared with each target
// stamp. In IfOlderEqual the equal stamps do not replace the target. Declining because of IfOlder
// returns 0, while Never and None return CopySkipped.
INSTANTIATE_TEST_SUITE_P(
    Policies, OverwritePolicyTest,
    ::testing::Values(PolicyCase{"AskOk", OverwriteAsk, 900000000, 'y', true, 0, OverwriteAsk},
                      PolicyCase{"AskSkip", OverwriteAsk, 900000000, 's', false, CopySkipped, OverwriteAsk},
                      PolicyCase{"AskCancel", OverwriteAsk, 900000000, kbEsc, false, -1, OverwriteAsk},
                      PolicyCase{"AskAll", OverwriteAsk, 900000000, 'a', true, 0, OverwriteAlways},
                      PolicyCase{"AskNone", OverwriteAsk, 900000000, 'e', false, CopySkipped, OverwriteNever},
                      PolicyCase{"AskAllOlderNewer", OverwriteAsk, 1100000000, 'd', false, 0,
                                 OverwriteIfOlder},
                      PolicyCase{"AskAllOlderOlder", OverwriteAsk, 900000000, 'd', true, 0, OverwriteIfOlder},
                      PolicyCase{"Always", OverwriteAlways, 1100000000, 0, true, 0, OverwriteAlways},
                      PolicyCase{"Never", OverwriteNever, 900000000, 0, false, CopySkipped, OverwriteNever},
                      PolicyCase{"IfOlderEqual", OverwriteIfOlder, 1000000000, 0, false, 0, OverwriteIfOlder},
                      PolicyCase{"IfOlderNewer", OverwriteIfOlder, 1100000000, 0, false, 0, OverwriteIfOlder},
                      PolicyCase{"IfOlderOlder", OverwriteIfOlder, 900000000, 0, true, 0, OverwriteIfOlder}),
    [](const ::testing::TestParamInfo<PolicyCase>& policy) { return std::string(policy.param.name); });

// For a move the question shows no All Older button. Answering 'y' replaces the target and removes
// the source.
TEST_F(CopyFileTest, AMoveOverAnExistingFileAsksWithoutAllOlder) {
    Put(src_ + "/f", "new");
    Put(dst_ + "/f", "old");
    StartMove(src_ + "/f", dst_ + "/f");
    EXPECT_TRUE(ScreenHas(L"File already exists, Overwrite?"));
    EXPECT_TRUE(ScreenHas(L"[ OK ]  [ Cancel ]  [ Skip ]  [ All ]  [ None ]"));
    EXPECT_FALSE(ScreenHas(L"All Older"));
    Answer({'y'});
    EXPECT_EQ(Conclude(), 0);
    EXPECT_EQ(read_file(dst_ + "/f"), "new");
    EXPECT_FALSE(Exists(src_ + "/f"));
}

// ---- Real failures.

TEST_F(CopyFileTest, AReadErrorIsRetriedThenAskedAndLeavesNoTarget) {
    // Reading /proc/self/mem from its start fails. After Skip, the read error EIO comes back as
    // the result and no partial target is left.
    StartCopy("/proc/self/mem", dst_ + "/mem");
    ASSERT_FALSE(Finished());
    EXPECT_TRUE(ScreenHas(L"Error reading disk"));
    EXPECT_TRUE(ScreenHas(L"[ Retry ]  [ Skip ]  [ Cancel ]"));
    Answer({'s'});
    EXPECT_EQ(Conclude(), EIO);
    EXPECT_TRUE(Names(dst_).empty());
}

// A target file system that fills up in the middle of an overwrite: the
// old target and the source stay as they were, and nothing of ours is
// left.  The limit on file sizes fails the write like a full disk would.
TEST_F(CopyFileTest, AFullTargetKeepsTheOldTargetAndTheSource) {
    // A 256 KiB source against a 64 KiB limit on file size makes the write fail partway through.
    const std::string big(256 * 1024, 'n');
    Put(src_ + "/f", big);
    Put(dst_ + "/f", "old contents");
    // The limit is set in a child process, so the test process keeps writing freely.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        // With SIGXFSZ ignored, the write that crosses the limit fails with EFBIG instead of
        // killing the child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "skip: cannot limit file sizes";
        const int r = copyfile(W(src_ + "/f"), W(dst_ + "/f"), true, false, nullptr, nullptr, 0);
        return r == EFBIG ? "" : "copyfile gave " + std::to_string(r);
    });
    // The old target must be intact and no other name left. The copy therefore has to write
    // somewhere other than the old target until it succeeds.
    EXPECT_CHILD_OK(outcome);
    EXPECT_EQ(read_file(dst_ + "/f"), "old contents");
    EXPECT_EQ(read_file(src_ + "/f"), big);
    EXPECT_EQ(Names(dst_), (std::set<std::string>{"f"}));
}

// Once the child has taken the nobody identity, writing the target fails with EACCES. That error
// must be the result, not an overwrite question, and "old" stays in place.
TEST_F(CopyFileTest, APermissionDeniedTargetIsAnErrorNotAQuestionAboutOverwriting) {
    Put(src_ + "/f", "new");
    Put(dst_ + "/f", "old");
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        if (std::string why = become_nobody(); !why.empty())
            return why;
        const int r = copyfile(W(src_ + "/f"), W(dst_ + "/f"), true, false, nullptr, nullptr, 0);
        return r == EACCES ? "" : "copyfile gave " + std::to_string(r);
    });
    EXPECT_CHILD_OK(outcome);
    EXPECT_EQ(read_file(dst_ + "/f"), "old");
}

}  // namespace
