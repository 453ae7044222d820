// Changing the case of names: the modes on texts, names split into name
// and extension, and renames on disk with the directory, file and
// recursion settings, links never entered and collisions never replacing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "delete_fixture.h"
#include "fileops/change_case.h"
#include "panels/selection.h"

using qv::TagOn;

namespace {

// Modes: l lower, u upper, n unchanged, m capitalises each word. After an apostrophe, "brien" is
// capitalised while "s", "ll" and "k" are not. A leading digit starts the word, so 2ND becomes
// 2nd. Underscore and hyphen start new words, and accented letters change case too.
TEST(ChangeNameCase, Modes) {
    struct Case {
        const wchar_t* text;
        char mode;
        const wchar_t* result;
    };
    const Case cases[] = {
        {L"Hello World", 'l', L"hello world"},
        {L"Hello World", 'u', L"HELLO WORLD"},
        {L"hELLo wORLD", 'n', L"hELLo wORLD"},
        {L"hello world", 'm', L"Hello World"},
        {L"o'brien", 'm', L"O'Brien"},
        {L"IT'S", 'm', L"It's"},
        {L"i'll", 'm', L"I'll"},
        {L"o'k", 'm', L"O'k"},
        {L"2ND PLACE", 'm', L"2nd Place"},
        {L"foo_bar-baz", 'm', L"Foo_Bar-Baz"},
        {L"ÉCOLE ÇA", 'm', L"École Ça"},
        {L"école", 'u', L"ÉCOLE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(changeNameCase(c.text, c.mode).c_str()), c.result)
            << Westring(c.text).ToUTF8().c_str() << " " << c.mode;
}

// The extension follows the last dot: "archive.tar.GZ" splits into "archive.tar" and "GZ". A
// trailing dot leaves an empty extension. ".Profile" comes out lower under name mode u and
// extension mode l, so the text after the leading dot is handled as the extension.
TEST(ChangeNameCase, NameAndExtensionApart) {
    struct Case {
        const wchar_t* name;
        char name_mode, ext_mode;
        const wchar_t* result;
    };
    const Case cases[] = {
        {L"hello world.TXT", 'm', 'l', L"Hello World.txt"},
        {L"README", 'l', 'u', L"readme"},
        {L"archive.tar.GZ", 'u', 'l', L"ARCHIVE.TAR.gz"},
        {L"Makefile.", 'l', 'u', L"makefile."},
        {L".Profile", 'u', 'l', L".profile"},
        {L"Keep.This", 'n', 'n', L"Keep.This"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(change_name_case(c.name, c.name_mode, c.ext_mode).c_str()), c.result);
}

// By default both directories and files are renamed, with no recursion. Change opens the scratch
// directory in the left panel and returns change_entry_case's status for the named entry.
class CaseChangeTest : public DeleteTest {
protected:
    void SetUp() override {
        DeleteTest::SetUp();
        config.CaseModDirs = true;
        config.CaseModFiles = true;
        config.CaseModRecurse = false;
    }
    std::set<std::string> Names(const std::string& path) {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path))
            names.insert(e.path().filename().string());
        return names;
    }
    int Change(const wchar_t* name, char name_mode, char ext_mode) {
        Open(0, dir.path());
        const int index = IndexOf(Left(), name);
        EXPECT_GE(index, 0);
        return change_entry_case(Left().path, *Left().entries[index], name_mode, ext_mode);
    }
};

TEST_F(CaseChangeTest, DirectoryAndFileSettings) {
    struct Case {
        bool dirs, files;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {true, true, {"dir", "file.txt"}},
        {false, true, {"DIR", "file.txt"}},
        {true, false, {"dir", "FILE.TXT"}},
    };
    // Each case gets a fresh directory. A kind switched off keeps its name, but the call still
    // returns 0.
    for (const Case& c : cases) {
        ScratchDir case_dir("qv-case");
        MakeDir(case_dir / "DIR");
        write_file(case_dir / "FILE.TXT", "x");
        config.CaseModDirs = c.dirs;
        config.CaseModFiles = c.files;
        Open(0, case_dir.path());
        for (const wchar_t* name : {L"DIR", L"FILE.TXT"})
            EXPECT_EQ(change_entry_case(Left().path, *Left().entries[IndexOf(Left(), name)], 'l', 'l'), 0);
        EXPECT_EQ(Names(case_dir.path()), c.names);
    }
}

// With directories off, TOP, INNER and LINK keep their names while DEEP.C inside becomes deep.c.
// OUTSIDE, reached only through the link, is never entered. With directories on, top, inner and
// link are lowered too.
TEST_F(CaseChangeTest, RecursionRenamesInsideButNeverEntersLinks) {
    MakeDir(dir / "TOP");
    MakeDir(dir / "TOP/INNER");
    write_file(dir / "TOP/INNER/DEEP.C", "d");
    MakeDir(dir / "OUTSIDE");
    write_file(dir / "OUTSIDE/KEEP.C", "k");
    ASSERT_EQ(symlink((dir / "OUTSIDE").c_str(), (dir / "TOP/LINK").c_str()), 0);
    config.CaseModRecurse = true;
    config.CaseModDirs = false;  // the link to a directory counts as a directory
    EXPECT_EQ(Change(L"TOP", 'l', 'l'), 0);
    EXPECT_EQ(Names(dir / "TOP"), (std::set<std::string>{"INNER", "LINK"}));
    EXPECT_EQ(Names(dir / "TOP/INNER"), std::set<std::string>{"deep.c"});
    EXPECT_EQ(Names(dir / "OUTSIDE"), std::set<std::string>{"KEEP.C"});

    config.CaseModDirs = true;
    EXPECT_EQ(Change(L"TOP", 'l', 'l'), 0);
    EXPECT_EQ(Names(dir / "top"), (std::set<std::string>{"inner", "link"}));
    EXPECT_EQ(Names(dir / "OUTSIDE"), std::set<std::string>{"KEEP.C"});
}

TEST_F(CaseChangeTest, CollisionIsRefusedAndNeverOverwrites) {
    write_file(dir / "A.TXT", "upper");
    write_file(dir / "a.txt", "lower");
    Open(0, dir.path());
    int result = 1;
    // A.TXT would become a.txt, which exists, so a question naming A.TXT is shown on the program
    // thread.
    Program([&] { result = Change(L"A.TXT", 'l', 'l'); });
    EXPECT_TRUE(ScreenHas(L"A.TXT"));
    Finish({'s'});
    // Answering 's' gives 0 with both files left as they were. Esc gives a negative result and
    // renames nothing.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file(dir / "A.TXT"), "upper");
    EXPECT_EQ(read_file(dir / "a.txt"), "lower");

    Program([&] { result = Change(L"A.TXT", 'l', 'l'); });
    Finish({kbEsc});
    EXPECT_LT(result, 0);
    EXPECT_EQ(read_file(dir / "A.TXT"), "upper");
}

TEST_F(CaseChangeTest, CommandOnTaggedEntriesUntagsWhatItDid) {
    write_file(dir / "ONE.TXT", "1");
    write_file(dir / "TWO.TXT", "2");
    write_file(dir / "THREE.TXT", "3");
    Open(0, dir.path());
    Open(1, dir.path());
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"ONE.TXT"), TagOn));
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"TWO.TXT"), TagOn));
    // "ul" is name mode u and extension mode l; Alt+M switches the name mode to m, and the result
    // is saved back as "ml".
    config.CaseMod = "ul";
    Program([&] { change_case(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Change case of"));
    EXPECT_TRUE(ScreenHas(L"2 files"));
    Press({kbAltM});  // mixed name; the extension stays lower
    Finish({kbEnter});
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"One.txt", "Two.txt", "THREE.TXT"}));
    EXPECT_EQ(config.CaseMod, Estring("ml"));
    EXPECT_GE(IndexOf(Left(), L"One.txt"), 0);  // read again
    // Only the two tagged files change, THREE.TXT stays, and the panel is read again with no tags
    // left.
    EXPECT_EQ(Left().tagged_count, 0);
}

}  // namespace
