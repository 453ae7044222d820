// F7: the dialog, the new directory with the cursor on it, names in the
// way, upper case on CaseFilter file systems.
#include <cstring>

#include "core/oserror.h"
#include "delete_fixture.h"
#include "fileops/make_dir.h"

using qv::InfoPanel;

namespace {

class MakeDirTest : public DeleteTest {
protected:
    // Both panels show dir, which holds the directory "old" and the file "file".
    void SetUp() override {
        DeleteTest::SetUp();
        MakeDir(dir / "old");
        write_file(dir / "file", "f");
        Open(0, dir.path());
        Open(1, dir.path());
    }
};

TEST_F(MakeDirTest, NewDirectoryGetsTheCursor) {
    Program([&] { make_dir(0); });
    EXPECT_TRUE(ScreenHas(L"Create the directory"));
    EXPECT_TRUE(ScreenHas(L"[ OK ]"));
    // The blanks around the name are dropped, so the directory is "fresh".
    QueueText(L"  fresh  ");
    Finish({kbEnter});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "fresh"));
    EXPECT_EQ(CurrentName(Left()), L"fresh");
    EXPECT_NE(IndexOf(Right(), L"fresh"), -1);  // both panels were read again
}

TEST_F(MakeDirTest, ButtonsStandWhereTheyBelong) {
    Program([&] { make_dir(0); });
    // Takes the first row that holds the text; the loop stops as soon as y is set.
    int y = -1;
    for (int row = 0; row < 25 && y < 0; ++row)
        if (Row(row).find(L"Create the directory") != std::wstring::npos)
            y = row;
    ASSERT_GE(y, 0);
    const std::size_t text = Row(y).find(L"Create the directory");
    // The text stands at inner column 1, OK at 28 and Cancel at 36, two
    // rows below the field.
    EXPECT_EQ(Row(y + 3).find(L"[ OK ]"), text + 27);
    EXPECT_EQ(Row(y + 3).find(L"[ Cancel ]"), text + 35);
    Finish({kbEsc});
}

TEST_F(MakeDirTest, EmptyNameOrEscMakesNothing) {
    for (int key : {kbEnter, kbEsc}) {
        Program([&] { make_dir(0); });
        // A name of only blanks makes nothing, whether it is confirmed with Enter or the dialog is
        // left with Esc.
        QueueText(L"   ");
        Finish({key});
    }
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++count;
    }
    // Only "old" and "file" from SetUp remain.
    EXPECT_EQ(count, 2);
}

TEST_F(MakeDirTest, NameInTheWayShowsTheSystemsMessage) {
    const std::wstring exists = GetOSErrorMessage(EEXIST).c_str();
    // A directory and a file in the way both give the system's EEXIST text with the full path in a
    // Retry/Skip/Cancel box. Afterwards "file" must still be a regular file.
    for (const char* name : {"old", "file"}) {
        Program([&] { make_dir(0); });
        QueueText(Wide(name));
        Press({kbEnter});
        EXPECT_TRUE(ScreenHas(exists)) << name;
        EXPECT_TRUE(ScreenHas(Wide(dir / name))) << name;
        EXPECT_TRUE(ScreenHas(L"[ Retry ]"));
        EXPECT_TRUE(ScreenHas(L"[ Skip ]"));
        EXPECT_TRUE(ScreenHas(L"[ Cancel ]"));
        Finish({kbEsc});
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "file"));
}

TEST_F(MakeDirTest, RetryTriesAgain) {
    Program([&] { make_dir(0); });
    QueueText(L"file");
    Press({kbEnter});
    ASSERT_TRUE(ScreenHas(L"[ Retry ]"));
    // The obstacle is removed while the box is open, so Retry succeeds and the cursor lands on the
    // new directory.
    std::filesystem::remove(dir / "file");
    Finish({kbEnter});  // Retry
    EXPECT_TRUE(std::filesystem::is_directory(dir / "file"));
    EXPECT_EQ(CurrentName(Left()), L"file");
}

TEST_F(MakeDirTest, MissingParentIsReportedWithTheFullPath) {
    Program([&] { make_dir(0); });
    // Intermediate directories are not made: "no" must not exist afterwards.
    QueueText(L"no/such");
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"File not found"));
    EXPECT_TRUE(ScreenHas(Wide(dir / "no/such")));
    Finish({kbEnter});
    EXPECT_FALSE(Exists(dir / "no"));
}

TEST_F(MakeDirTest, CaseFilterMakesTheNameUpperCase) {
    // With case_filter set on the panel, the typed name is made in upper case.
    Left().case_filter = true;
    Program([&] { make_dir(0); });
    QueueText(L"lower");
    Finish({kbEnter});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "LOWER"));
    EXPECT_FALSE(Exists(dir / "lower"));
}

TEST_F(MakeDirTest, InformationPanelMakesItBesideItsNeighbour) {
    // An information panel has no directory of its own, so the directory is made in the other
    // panel's path, here "old".
    Left().panel_type = InfoPanel;
    Right().path = W(dir / "old");
    Program([&] { make_dir(0); });
    QueueText(L"inside");
    Finish({kbEnter});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "old/inside"));
}

}  // namespace
