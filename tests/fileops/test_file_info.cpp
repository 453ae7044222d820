// The file-information window: sizes in both forms, and the facts shown
// for a file, a directory, a link and a device.
#include <sys/stat.h>
#include <unistd.h>

#include "delete_fixture.h"
#include "fileops/file_info.h"

namespace {

// Zero and 999 come back as bare digits with no compact form, while 1234567890 gets grouped digits
// followed by a compact form in parentheses.
TEST(FileInfoSizeFormat, CompactFormOnlyWhenItDiffers) {
    EXPECT_EQ(std::wstring(FileInfoSizeFormat(0).c_str()), L"0");
    EXPECT_EQ(std::wstring(FileInfoSizeFormat(999).c_str()), L"999");
    const std::wstring big = FileInfoSizeFormat(1234567890).c_str();
    EXPECT_EQ(big.rfind(L"1,234,567,890 (", 0), 0u) << big;
    EXPECT_EQ(big.back(), L')');
    // The prefix "1,234,567,890 (" is 15 characters and the closing parenthesis is one more, so
    // what remains is the compact form, which may be at most six characters.
    EXPECT_LE(big.size() - 15 - 1, 6u) << big;
}

class FileInfoTest : public DeleteTest {
protected:
    void Show(const std::string& path) {
        // FileInfo runs inside Program so the screen can be read while the window is open; each
        // caller closes it with Finish.
        Program([&] { FileInfo(W(path)); });
        EXPECT_TRUE(ScreenHas(L" File Information "));
    }
};

TEST_F(FileInfoTest, FactsOfEachKind) {
    write_file(dir / "file", std::string(1500, 'x'));
    ASSERT_EQ(symlink("file", (dir / "link").c_str()), 0);
    struct Case {
        std::string path;
        std::vector<std::wstring> shown;
    };
    const Case cases[] = {
        {dir / "file", {L"Size", L"1,500", L"Modified Time", L"Hard Links", L"Owner", L"Group", L"Mode"}},
        {dir.path(), {L"Type", L"Hard Links"}},
        {dir / "link", {L"Target", L"file"}},
        {"/dev/null", {L"Type", L"Mode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Show(c.path);
        for (const std::wstring& text : c.shown)
            EXPECT_TRUE(ScreenHas(text)) << std::string(text.begin(), text.end());
        // Enter closes this window before the next case opens its own.
        Finish({kbEnter});
    }
}

TEST_F(FileInfoTest, NothingForAMissingName) {
    // Called directly, without Program and with no queued key, because for a missing name the call
    // must return with no window on screen.
    FileInfo(W(dir / "missing"));
    EXPECT_FALSE(ScreenHas(L" File Information "));
}

}  // namespace
