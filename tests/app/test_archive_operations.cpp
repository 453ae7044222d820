// The archive commands of the running program with the real archivers:
// F5 and F6 out of and into a ZIP panel, F8 in it, "Compress Files", F4
// on a member, and archives nested in archives.
#include <sys/stat.h>

#include <cstdlib>
#include <set>

#include "archive/archive.h"
#include "archive/archiver_fixture.h"
#include "test_panel_wiring_fixture.h"

namespace {

class ArchiveOperations : public ProgramTest {
protected:
    bool sh(const std::string& command) const {
        return std::system(("cd '" + root_ + "' && (" + command + ") >/dev/null 2>&1").c_str()) == 0;
    }
    // The names a ZIP file holds, one per line, sorted.
    static std::string ZipNames(const std::string& zip) {
        return shell_output("zipinfo -1 '" + zip + "' 2>/dev/null | sort");
    }
    // Starts with the left panel inside left/t.zip, made from src/.
    void StartInZip(const std::string& files) {
        MakeDir(root_ + "/src");
        ASSERT_TRUE(sh("cd src && " + files + " && zip -qr ../left/t.zip ."));
        Start();
        GoTo(0, L"t.zip");
        Key(xk::Return);
        ASSERT_NE(panel_base[0].archive, nullptr);
    }
    // The cursor to name with the keys, on the current panel.
    void GoTo(int side, const std::wstring& name) {
        ASSERT_EQ(side, currpanel);
        const PANEL& p = panel_base[side];
        int index = -1;
        for (int i = 0; i < p.count; ++i)
            if (name == p.entries[i]->name())
                index = i;
        ASSERT_GE(index, 0) << Westring(name.c_str()).ToUTF8().c_str();
        Key(xk::Home);
        for (int i = 0; i < index; ++i)
            Key(xk::Down);
    }
    // The function key on the entry name of the side, its dialog confirmed.
    void Confirmed(int side, const std::wstring& name, unsigned fkey) {
        GoTo(side, name);
        Key(fkey);
        Key(xk::Return);
    }
    // In "Compress Files", with the focus on the name: the type's radio
    // button, reached with the arrow keys from the one chosen last.
    void ChooseType(const std::wstring& type) {
        Key(xk::Tab);
        const std::wstring chosen = L"(\u2022) " + type;
        for (int i = 0; i < 10 && !ScreenShows(chosen); ++i)
            Key(xk::Down);
        ASSERT_TRUE(ScreenShows(chosen));
    }
    static bool Exists(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
};

TEST_F(ArchiveOperations, CopyOutOfAndIntoAZip) {
    write_file(right_ + "/n $f.txt", "fresh");
    StartInZip("printf alpha > a.txt && mkdir d && printf inner > d/in.txt");
    GoTo(0, L"a.txt");
    Key(xk::F1 + 4);  // F5: the destination offered is the right panel
    Key(xk::Return);
    EXPECT_EQ(read_file(right_ + "/a.txt"), "alpha");
    GoTo(0, L"d");
    Key(xk::F1 + 4);
    Key(xk::Return);
    EXPECT_EQ(read_file(right_ + "/d/in.txt"), "inner");
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "a.txt\nd/\nd/in.txt\n");

    Key(xk::Tab);
    GoTo(1, L"n $f.txt");
    Key(xk::F1 + 4);
    Key(xk::Return);
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "a.txt\nd/\nd/in.txt\nn $f.txt\n");
    EXPECT_NE(RowOf(0, L"n $f.txt"), -1) << "the archive panel is read again";
}

// F6 out of the archive removes from it only what reached the
// destination; F6 into it removes the file once the archive lists it.
TEST_F(ArchiveOperations, MovesRemoveOnlyWhatArrived) {
    StartInZip("printf one > one.txt && printf two > two.txt");
    GoTo(0, L"one.txt");
    Key(xk::F1 + 5);  // F6
    Key(xk::Return);
    EXPECT_EQ(read_file(right_ + "/one.txt"), "one");
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "two.txt\n");

    Key(xk::Tab);
    GoTo(1, L"one.txt");
    Key(xk::F1 + 5);
    Key(xk::Return);
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "one.txt\ntwo.txt\n");
    EXPECT_FALSE(Exists(right_ + "/one.txt"));
}

// F3 views the member's extracted copy; nothing is written back.
TEST_F(ArchiveOperations, F3ViewsAMember) {
    StartInZip("printf 'the member text' > 'a b.txt'");
    GoTo(0, L"a b.txt");
    Key(xk::F1 + 2);
    EXPECT_TRUE(ScreenShows(L"the member text"));
    Key(xk::Escape);
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "a b.txt\n");
    EXPECT_NE(RowOf(0, L"a b.txt"), -1);
}

// A member the overwrite question skips stays in the archive.
TEST_F(ArchiveOperations, AMoveKeepsTheMembersSkipped) {
    write_file(right_ + "/one.txt", "older copy");
    StartInZip("printf one > one.txt && printf two > two.txt");
    GoTo(0, L"one.txt");
    Key(xk::Insert);
    Key(xk::Insert);  // two.txt
    Key(xk::F1 + 5);  // F6
    Key(xk::Return);
    ASSERT_TRUE(ScreenShows(L"Skip"));
    Type(L"s");
    EXPECT_EQ(read_file(right_ + "/one.txt"), "older copy");
    EXPECT_EQ(read_file(right_ + "/two.txt"), "two");
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "one.txt\n");
}

TEST_F(ArchiveOperations, DeleteRemovesExactlyTheMemberNamed) {
    StartInZip("printf x > 'Photo [1].jpg' && printf y > 'Photo 1.jpg' && mkdir d && printf z > d/f");
    GoTo(0, L"Photo [1].jpg");
    Key(xk::F1 + 7);  // F8
    Key(xk::Return);
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "Photo 1.jpg\nd/\nd/f\n");
    GoTo(0, L"d");
    Key(xk::F1 + 7);
    Key(xk::Return);
    EXPECT_EQ(ZipNames(left_ + "/t.zip"), "Photo 1.jpg\n");
}

TEST_F(ArchiveOperations, CompressFilesMakesANewArchive) {
    write_file(left_ + "/-dash.txt", "dash");
    write_file(left_ + "/b c.txt", "blank");
    Start();
    GoTo(0, L"-dash.txt");
    Key(xk::Insert);
    GoTo(0, L"b c.txt");
    Key(xk::Insert);
    Key(xk::F1 + 8);  // F9: the menu bar
    Type(L"f");
    Type(L"p");
    ChooseType(L"ZIP");
    Key(xk::Return);  // right/b c
    EXPECT_EQ(ZipNames(right_ + "/b c.zip"), "-dash.txt\nb c.txt\n");
    EXPECT_EQ(panel_base[0].tagged_count, 0);
}

// The destination of F5 out of an archive goes into the history the
// ordinary copy shares; the name of "Compress Files" keeps its own, and its
// label's hot letter N brings the focus back to it.
TEST_F(ArchiveOperations, ArchiveDialogsKeepHistoriesAndTheNameHasItsHotLetter) {
    MakeDir(right_ + "/sub");
    StartInZip("printf alpha > a.txt");
    const std::wstring typed(Westring((right_ + "/sub/").c_str()).c_str());
    GoTo(0, L"a.txt");
    Key(xk::F1 + 4);
    Type(typed);
    Key(xk::Return);
    EXPECT_EQ(read_file(right_ + "/sub/a.txt"), "alpha");
    Key(xk::F1 + 4);
    ASSERT_FALSE(ScreenShows(typed));
    Key(xk::Down, qv::AltMask);
    EXPECT_TRUE(ScreenShows(typed)) << "the destination's history lists it";
    Key(xk::Escape);
    Key(xk::Escape);

    Key(xk::Tab);
    GoTo(1, L"sub");
    Key(xk::F1 + 8);  // F9: the menu bar
    Type(L"f");
    Type(L"p");
    int x = -1, y = 0;
    for (; y < Rows() && x < 0; ++y)
        x = int(Row(y).find(L"Archive Name:"));
    ASSERT_GE(x, 0) << "the label shows without its underscore";
    --y;
    EXPECT_NE(display_->AttrAt(x + 8, y), display_->AttrAt(x, y)) << "N stands out";
    ChooseType(L"ZIP");
    Key('n', qv::AltMask);
    Type(L"made");  // at the end of the proposed "sub"
    Key(xk::Return);
    EXPECT_EQ(ZipNames(right_ + "/submade.zip"), "sub/\nsub/a.txt\n");

    Key(xk::F1 + 8);
    Type(L"f");
    Type(L"p");
    Key(xk::Down, qv::AltMask);
    EXPECT_TRUE(ScreenShows(L"submade")) << "the archive name's history lists it";
    Key(xk::Escape);
    Key(xk::Escape);
}

// A new GZIP or BZIP2 file, written through a temporary file of the
// program's own, gets the mode the archiver would have given it.
TEST_F(ArchiveOperations, ANewSingleFileArchiveFollowsTheUmask) {
    write_file(left_ + "/one.txt", "one");
    const mode_t saved = umask(027);
    Start();
    for (const char* type : {"GZIP", "BZIP2"}) {
        SCOPED_TRACE(type);
        GoTo(0, L"one.txt");
        Key(xk::F1 + 8);  // F9: the menu bar
        Type(L"f");
        Type(L"p");
        ChooseType(Westring(type).c_str());
        Key(xk::Return);
    }
    umask(saved);
    for (const char* made : {"/one.gz", "/one.bz2"}) {
        struct stat st {};
        ASSERT_EQ(stat((right_ + made).c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << made;
    }
    EXPECT_EQ(shell_output("gzip -dc '" + right_ + "/one.gz'"), "one");
    EXPECT_EQ(shell_output("bzip2 -dc '" + right_ + "/one.bz2'"), "one");
}

// Enter on a ZIP inside the ZIP shows its inside; ".." at its root comes
// back to the outer one.
TEST_F(ArchiveOperations, NestedArchivesAreEnteredAndLeft) {
    MakeDir(root_ + "/inner");
    ASSERT_TRUE(sh("cd inner && printf deep > deep.txt && zip -q ../inner.zip deep.txt"));
    StartInZip("mv ../inner.zip . && printf top > top.txt");
    GoTo(0, L"inner.zip");
    Key(xk::Return);
    ASSERT_NE(panel_base[0].archive, nullptr);
    ASSERT_NE(panel_base[0].archive->opened_from, nullptr);
    EXPECT_NE(RowOf(0, L"deep.txt"), -1);
    GoTo(0, L"deep.txt");
    Key(xk::F1 + 4);
    Key(xk::Return);
    EXPECT_EQ(read_file(right_ + "/deep.txt"), "deep");
    GoTo(0, L"..");
    Key(xk::Return);
    EXPECT_NE(RowOf(0, L"top.txt"), -1);
    EXPECT_EQ(panel_base[0].archive->opened_from, nullptr);
}

// The same round trip through tar and 7z: a member copied out, a file
// copied in, a member deleted.
TEST_F(ArchiveOperations, RoundTripsThroughTarAnd7z) {
    const struct {
        const char* archive;
        const char* make;
    } cases[] = {
        {"t.tar", "tar -cf ../left/t.tar a.txt"},
        {"t.7z", "7z a -bd ../left/t.7z a.txt"},
    };
    MakeDir(root_ + "/src");
    write_file(root_ + "/src/a.txt", "alpha");
    write_file(right_ + "/n [1].txt", "new");
    for (const auto& c : cases)
        ASSERT_TRUE(sh(std::string("cd src && ") + c.make)) << c.make;
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::wstring archive(Westring(c.archive).c_str());
        GoTo(0, archive);
        Key(xk::Return);
        GoTo(0, L"a.txt");
        Key(xk::F1 + 4);
        Key(xk::Return);
        EXPECT_EQ(read_file(right_ + "/a.txt"), "alpha");
        std::remove((right_ + "/a.txt").c_str());
        Key(xk::Tab);
        GoTo(1, L"n [1].txt");
        Key(xk::F1 + 4);
        Key(xk::Return);
        Key(xk::Tab);
        EXPECT_NE(RowOf(0, L"n [1].txt"), -1);
        GoTo(0, L"a.txt");
        Key(xk::F1 + 7);
        Key(xk::Return);
        EXPECT_EQ(RowOf(0, L"a.txt"), -1);
        EXPECT_NE(RowOf(0, L"n [1].txt"), -1);
        GoTo(0, L"..");
        Key(xk::Return);
        ASSERT_EQ(panel_base[0].archive, nullptr);
    }
}

// A name that is not UTF-8 (a Latin-1 byte) goes into a tar and a 7z
// archive and comes back out as the same bytes.
TEST_F(ArchiveOperations, ANonUtf8NameRoundTripsThroughTarAnd7z) {
    const std::string name = "caf\xe9 [1].txt";
    Westring shown;
    shown.FromUTF8(name.c_str());
    MakeDir(root_ + "/src");
    write_file(root_ + "/src/keep.txt", "k");
    ASSERT_TRUE(sh("cd src && tar -cf ../right/t.tar keep.txt && 7z a -bd ../right/t.7z keep.txt"));
    write_file(left_ + "/" + name, "latin");
    Start();
    for (const char* archive : {"t.tar", "t.7z"}) {
        SCOPED_TRACE(archive);
        Key(xk::Tab);
        GoTo(1, Westring(archive).c_str());
        Key(xk::Return);
        ASSERT_NE(panel_base[1].archive, nullptr);
        Key(xk::Tab);
        GoTo(0, shown.c_str());
        Key(xk::F1 + 4);  // F5 into the archive
        Key(xk::Return);
        ASSERT_EQ(std::remove((left_ + "/" + name).c_str()), 0);
        Key(xk::Tab);
        GoTo(1, shown.c_str());
        Key(xk::F1 + 4);  // F5 back out
        Key(xk::Return);
        EXPECT_EQ(shell_output("ls -A '" + left_ + "'"), name + "\n");
        EXPECT_EQ(read_file(left_ + "/" + name), "latin");
        GoTo(1, L"..");
        Key(xk::Return);
        Key(xk::Tab);
    }
    EXPECT_EQ(shell_output("tar --quoting-style=literal -tf '" + right_ + "/t.tar' | sort"),
              "caf\xe9 [1].txt\nkeep.txt\n");
}

// Each real archiver through the running program: members named exactly
// (a root "in.txt" beside "d/in.txt"), whole directories out and deleted,
// moves both ways (a file and a directory in), nothing written beside the archive, and "Compress
// Files" choosing the type with the arrow keys.
struct Archiver {
    const char* archive;  // in left/, made from src/
    const char* make;
    const char* type;   // its radio button
    const char* made;   // what "Compress Files" of one.txt to right/one makes
    const char* names;  // prints the file names archive "$1" holds, one a line
};

void PrintTo(const Archiver& a, std::ostream* os) { *os << a.archive; }

class RealArchivers : public ArchiveOperations, public ::testing::WithParamInterface<Archiver> {
protected:
    // The archive's files as its own archiver lists them, sorted.
    std::string Names(const std::string& archive) const {
        return shell_output("set -- '" + archive + "'; { " + GetParam().names + "; } 2>/dev/null | sort");
    }
};

TEST_P(RealArchivers, RoundTrip) {
    const Archiver& a = GetParam();
    const std::string archive = left_ + "/" + a.archive;
    MakeDir(root_ + "/src");
    ASSERT_TRUE(
        sh("cd src && printf alpha > a.txt && printf top > in.txt && printf k > keep.txt && mkdir -p d/sub"
           " && printf inner > d/in.txt && printf deep > d/sub/deep.txt && " +
           std::string(a.make)));
    ASSERT_EQ(Names(archive), "a.txt\nd/in.txt\nd/sub/deep.txt\nin.txt\nkeep.txt\n");
    write_file(right_ + "/in.txt", "again");
    write_file(left_ + "/one.txt", "one");
    write_file(left_ + "/t.bak", "mine");  // where lha puts its backup
    Start();
    GoTo(0, Westring(a.archive).c_str());
    Key(xk::Return);
    ASSERT_NE(panel_base[0].archive, nullptr);

    Confirmed(0, L"in.txt", xk::F1 + 7);  // F8
    EXPECT_EQ(Names(archive), "a.txt\nd/in.txt\nd/sub/deep.txt\nkeep.txt\n");
    Confirmed(0, L"d", xk::F1 + 4);  // F5
    EXPECT_EQ(read_file(right_ + "/d/in.txt"), "inner");
    EXPECT_EQ(read_file(right_ + "/d/sub/deep.txt"), "deep");
    Confirmed(0, L"d", xk::F1 + 7);
    EXPECT_EQ(Names(archive), "a.txt\nkeep.txt\n");
    Confirmed(0, L"a.txt", xk::F1 + 5);  // F6
    EXPECT_EQ(read_file(right_ + "/a.txt"), "alpha");
    // Into the archive: a file whose name d/ holds too, and d itself.
    Key(xk::Tab);
    GoTo(1, L"d");
    Key(xk::Insert);
    GoTo(1, L"in.txt");
    Key(xk::Insert);
    Key(xk::F1 + 5);
    Key(xk::Return);
    EXPECT_EQ(Names(archive), "d/in.txt\nd/sub/deep.txt\nin.txt\nkeep.txt\n");
    EXPECT_FALSE(Exists(right_ + "/in.txt"));
    EXPECT_FALSE(Exists(right_ + "/d"));
    Key(xk::Tab);
    GoTo(0, L"..");
    Key(xk::Return);
    ASSERT_EQ(panel_base[0].archive, nullptr);
    std::string left_files;
    for (const std::string& name : std::set<std::string>{"one.txt", "t.bak", a.archive})
        left_files += name + "\n";
    EXPECT_EQ(shell_output("ls -A '" + left_ + "' | LC_ALL=C sort"), left_files);
    EXPECT_EQ(read_file(left_ + "/t.bak"), "mine");

    GoTo(0, L"one.txt");
    Key(xk::F1 + 8);  // F9: the menu bar
    Type(L"f");
    Type(L"p");  // Compress Files: right/one
    ChooseType(Westring(a.type).c_str());
    Key(xk::Return);
    EXPECT_EQ(Names(right_ + "/" + a.made), "one.txt\n");
}

INSTANTIATE_TEST_SUITE_P(
    Archive, RealArchivers,
    ::testing::Values(
        Archiver{"t.tar", "tar -cf ../left/t.tar a.txt in.txt keep.txt d", "TAR", "one.tar",
                 "tar -tf \"$1\" | grep -v '/$'"},
        Archiver{"t.7z", "7z a -bd ../left/t.7z a.txt in.txt keep.txt d", "7ZIP", "one.7z",
                 "7z l -ba -slt \"$1\" | awk '/^Path = /{p=substr($0,8)} /^Attributes = [^D]/{print p}'"},
        Archiver{"t.arj", "arj a ../left/t.arj a.txt in.txt keep.txt d/in.txt d/sub/deep.txt", "ARJ",
                 "one.arj", "arj v \"$1\" | sed -n 's/^[0-9][0-9][0-9]) //p'"},
        Archiver{"t.lzh", "lha a ../left/t.lzh a.txt in.txt keep.txt d", "LHARC", "one",
                 "lha l \"$1\" | sed -n 's/^\\[generic\\] *[0-9]* *[^ ]* *[A-Z][a-z]* *[0-9]* *[0-9:]* //p'"
                 " | grep -v '/$'"}));

}  // namespace
