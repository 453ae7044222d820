/*
 * Runs the description-list functions against real files in a scratch directory: parsing the name
 * at the start of a line, writing and reading back entries, removing, copying and moving them, and
 * refusing names that cannot stand on a line. W turns a UTF-8 path into the Westring the calls
 * take, and each test gets its own directory and descript.ion path from the fixture. Writers are
 * checked by reading the list's bytes back, which pins the CR LF endings, the quoting of names
 * with blanks and the order of lines.
 */
#include "fileops/descriptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

Westring W(const std::string& utf8) {
    Westring w;
    w.FromUTF8(utf8.c_str());
    return w;
}

// after is the position where parsing of the name stops.
struct NameCase {
    std::string line;
    std::string name;
    std::size_t after;
};

TEST(DescriptionLine, NameAndWhereItEnds) {
    const std::string long_name(300, 'n');
    // "report.txt" ends at 10; three leading blanks plus 8 characters give 11; a quoted name of 11
    // characters ends past its closing quote at 13; an unterminated quote takes the rest, 18; a
    // tab ends a name; a 300-character name comes back cut to 260 characters, with the position at
    // 260.
    const NameCase cases[] = {
        {"report.txt Monthly figures", "report.txt", 10},
        {"   lead.txt text", "lead.txt", 11},
        {"\"my file.txt\" text", "my file.txt", 13},
        {"\"unterminated name", "unterminated name", 18},
        {"tab\there", "tab", 3},
        {"", "", 0},
        {long_name + " text", std::string(260, 'n'), 260},
    };
    for (const NameCase& c : cases) {
        Westring name;
        EXPECT_EQ(fname_from_desc(c.line, name), c.after) << c.line;
        EXPECT_EQ(utf8(name), c.name) << c.line;
    }
}

class Descriptions : public ::testing::Test {
protected:
    std::string ion() const { return dir / "descript.ion"; }
    Westring path(const std::string& name) const { return W(dir / name); }

    ScratchDir dir{"qv-desc"};
};

TEST_F(Descriptions, WrittenLinesReadBackByTheSameName) {
    ASSERT_EQ(write_desc(path("plain.txt"), "first"), 0);
    ASSERT_EQ(write_desc(path("my file.txt"), "with blanks"), 0);
    // Writing plain.txt again replaces its line and puts it last, after "my file.txt".
    ASSERT_EQ(write_desc(path("plain.txt"), "second"), 0);
    EXPECT_EQ(read_file(ion()), "\"my file.txt\" with blanks\r\nplain.txt second\r\n");

    DescriptionFile file;
    ASSERT_EQ(file.Load(W(dir.path())), 0);
    ASSERT_NE(file.Find(L"my file.txt"), nullptr);
    EXPECT_STREQ(file.Find(L"my file.txt")->c_str(), "with blanks");
    // The lookup matches case exactly.
    EXPECT_EQ(file.Find(L"MY FILE.TXT"), nullptr);
}

TEST_F(Descriptions, LinesNotChangedStayAsTheyWere) {
    // Untouched lines, the comment and the runs of blanks included, keep their bytes; a new entry
    // is appended.
    write_file(ion(), "# a comment line\r\nkeep.txt   spaced   text\r\nold.txt x\r\n");
    ASSERT_EQ(write_desc(path("new.txt"), "added"), 0);
    EXPECT_EQ(read_file(ion()),
              "# a comment line\r\nkeep.txt   spaced   text\r\nold.txt x\r\nnew.txt added\r\n");
}

TEST_F(Descriptions, RemovingTheLastLineDeletesTheFile) {
    write_file(ion(), "a.txt one\r\nb.txt two\r\n");
    // delete_desc gives 0 while lines remain and for a name it does not find, and 1 when the last
    // line goes along with the file.
    EXPECT_EQ(delete_desc(path("a.txt"), nullptr), 0);
    EXPECT_EQ(read_file(ion()), "b.txt two\r\n");
    EXPECT_EQ(delete_desc(path("missing.txt"), nullptr), 0);
    EXPECT_EQ(delete_desc(path("b.txt"), nullptr), 1);
    EXPECT_FALSE(std::filesystem::exists(ion()));
}

TEST_F(Descriptions, RenameInTheSameDirectoryKeepsTheDescription) {
    write_file(ion(), "old.txt kept text\r\nother.txt x\r\n");
    DescriptionFile file;
    Westring name;
    ASSERT_EQ(open_desc(path("old.txt"), &name, file), 0);
    EXPECT_EQ(utf8(name), "old.txt");
    // A rename in the same directory moves the line to the end under the new name.
    move_desc(path("old.txt"), path("new.txt"), &file);
    EXPECT_EQ(read_file(ion()), "other.txt x\r\nnew.txt kept text\r\n");
}

TEST_F(Descriptions, CopyAndMoveToAnotherDirectory) {
    std::filesystem::create_directory(dir / "to");
    write_file(ion(), "a.txt  alpha\r\nb.txt beta\r\n");
    DescriptionFile file;
    ASSERT_EQ(open_desc(path("a.txt"), nullptr, file), 0);
    // The copy's line in the target list is quoted and has one blank before the text; the source
    // line stays as it was, while the moved b.txt line leaves the source list.
    copy_desc(path("a.txt"), path("to/a copy.txt"), &file);
    move_desc(path("b.txt"), path("to/b.txt"), &file);
    EXPECT_EQ(read_file(dir / "to/descript.ion"), "\"a copy.txt\" alpha\r\nb.txt beta\r\n");
    EXPECT_EQ(read_file(ion()), "a.txt  alpha\r\n");
}

TEST_F(Descriptions, NamesThatCannotStandOnALineAreNeverDescribed) {
    write_file(ion(), "\"a\"b text\r\nx\" quoted\r\n");
    // A quote, CR or LF in a name makes it not describable: such names match no line, and
    // write_desc returns 0 without changing the list.
    for (const char* name : {"a\"b", "x\"", "line\nbreak", "cr\rname"}) {
        EXPECT_FALSE(DescribableName(W(name))) << name;
        DescriptionFile file;
        ASSERT_EQ(file.Load(W(dir.path())), 0);
        EXPECT_EQ(file.Find(W(name)), nullptr) << name;
        EXPECT_EQ(write_desc(path(name), "stolen"), 0);
    }
    EXPECT_EQ(read_file(ion()), "\"a\"b text\r\nx\" quoted\r\n");
}

TEST_F(Descriptions, AFileThatCannotBeReadIsLeftAlone) {
    // The list is a FIFO: write_desc fails with a nonzero result, and the FIFO is neither replaced
    // nor removed.
    ASSERT_EQ(mkfifo(ion().c_str(), 0644), 0);
    EXPECT_NE(write_desc(path("a.txt"), "text"), 0);
    struct stat st;
    ASSERT_EQ(lstat(ion().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
