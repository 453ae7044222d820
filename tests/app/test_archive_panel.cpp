// Enter on an archive file shows its inside; ".." at its root goes back.
#include <cstdlib>

#include "test_panel_wiring_fixture.h"

namespace {

class ArchivePanelTest : public ProgramTest {
protected:
    // The first words of a panel's rows from row 1, joined by blanks.
    std::wstring ShownNames(int side, int count) const {
        std::wstring names;
        for (int y = 1; y <= count; ++y) {
            const std::wstring row = PanelRow(side, y);
            names += (y > 1 ? L" " : L"") + row.substr(0, row.find(L' '));
        }
        return names;
    }
};

TEST_F(ArchivePanelTest, EnterShowsTheInsideAndDotDotReturnsToTheFile) {
    MakeDir(root_ + "/src");
    MakeDir(root_ + "/src/docs");
    MakeFile(root_ + "/src/docs/inner.txt", 5);
    MakeFile(root_ + "/src/top.bin", 8);
    ASSERT_EQ(
        std::system(("cd '" + root_ + "/src' && zip -q -r '" + left_ + "/bundle.zip' docs top.bin").c_str()),
        0);
    Start();
    Key(xk::Down);
    Key(xk::Return);
    EXPECT_EQ(ShownNames(0, 3), L".. docs top.bin");
    Key(xk::Down);
    Key(xk::Return);
    EXPECT_EQ(ShownNames(0, 2), L".. inner.txt");
    Key(xk::Home);
    Key(xk::Return);
    Key(xk::Home);
    Key(xk::Return);
    EXPECT_EQ(ShownNames(0, 2), L".. bundle.zip");
    EXPECT_EQ(panel_base[0].current_index(), 1);
    EXPECT_EQ(panel_base[0].archive, nullptr);
}

TEST_F(ArchivePanelTest, SevenZipLzhAndArjArchivesAreEnteredToo) {
    MakeDir(root_ + "/src");
    MakeDir(root_ + "/src/docs");
    MakeFile(root_ + "/src/docs/inner.txt", 5);
    MakeFile(root_ + "/src/top.bin", 8);
    const std::string to = "'" + left_ + "/bundle";
    ASSERT_EQ(
        std::system(("cd '" + root_ + "/src' && 7z a -bd " + to + ".7z' docs top.bin >/dev/null && lha a " +
                     to + ".lzh' docs top.bin >/dev/null 2>&1 && arj a -r " + to + ".arj' '*' >/dev/null")
                        .c_str()),
        0);
    Start();
    for (int file = 1; file <= 3; ++file) {
        Key(xk::Down);
        Key(xk::Return);
        EXPECT_EQ(ShownNames(0, 3), L".. docs top.bin") << file;
        Key(xk::Home);
        Key(xk::Return);
        EXPECT_EQ(panel_base[0].current_index(), file);
    }
}

}  // namespace
