// Making symbolic links: the name the dialog proposes, links to tagged
// entries named after them, and the refusals.
#include <unistd.h>

#include "console/keys.h"
#include "delete_fixture.h"
#include "fileops/copy_dialog.h"
#include "fileops/sym_links.h"
#include "panels/selection.h"

using qv::TagOn;

namespace {

class SymLinkTest : public DeleteTest {
protected:
    // src holds three files, one, two and three; the left panel shows src and the right panel
    // shows dst.
    void SetUp() override {
        DeleteTest::SetUp();
        MakeDir(dir / "src");
        MakeDir(dir / "dst");
        write_file(dir / "src/one", "1");
        write_file(dir / "src/two", "2");
        write_file(dir / "src/three", "3");
        Open(0, dir / "src");
        Open(1, dir / "dst");
    }
    // readlink does not end the buffer with a NUL, so the string is built from the length n. The
    // result is empty when the name is no link.
    static std::string Target(const std::string& link) {
        char buf[4096];
        const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
        return n < 0 ? std::string() : std::string(buf, n);
    }
};

TEST_F(SymLinkTest, OneEntryLinksByItsFullPathUnderTheProposedName) {
    goto_fname(&Left(), L"one");
    Program([&] { MakeSymLinks(Left(), W(dir / "dst")); });
    EXPECT_TRUE(ScreenHas(L"Make symbolic link to \"one\" as"));
    EXPECT_TRUE(ScreenHas(Wide(dir / "dst/one")));
    Finish({kbEnter});
    // The link holds the full path of its source, and reading through it gives the source's
    // content.
    EXPECT_EQ(Target(dir / "dst/one"), dir / "src/one");
    EXPECT_EQ(read_file(dir / "dst/one"), "1");
}

TEST_F(SymLinkTest, FunctionKeysSwitchBetweenABareNameAndAPath) {
    goto_fname(&Left(), L"one");
    Program([&] { MakeSymLinks(Left(), W(dir / "dst")); });
    Press({kbF6});  // the bare name: a link in the current directory
    EXPECT_FALSE(ScreenHas(Wide(dir / "dst/one")));
    Press({kbAltD});  // and back into the destination
    EXPECT_TRUE(ScreenHas(Wide(dir / "dst/one")));
    // End and 'x' append to the name in the field, so the link is made as "onex" in dst.
    Press({kbF5, kbF5, kbEnd, 'x'});
    Finish({kbEnter});
    EXPECT_EQ(Target(dir / "dst/onex"), dir / "src/one");
}

// Dir Hist (Alt-\\) takes a directory from the directory history and
// keeps the link's name; without a history the button is not there.
TEST_F(SymLinkTest, DirHistPutsAChosenDirectoryBeforeTheName) {
    MakeDir(dir / "hist");
    // copy_target_pickers is shared state, so it is saved first. The history picker is replaced by
    // one that always answers "hist".
    const CopyTargetPickers saved = copy_target_pickers();
    copy_target_pickers().history = [&](Westring& target) {
        target = W(dir / "hist");
        return true;
    };
    goto_fname(&Left(), L"one");
    Program([&] { MakeSymLinks(Left(), W(dir / "dst")); });
    EXPECT_TRUE(ScreenHas(L"[ Dir Hist ]"));
    Press({kbAltBackslash});
    EXPECT_TRUE(ScreenHas(Wide(dir / "hist/one")));
    Finish({kbEnter});
    // Restored right after the dialog. The second half then removes the history picker to show
    // that the button disappears.
    copy_target_pickers() = saved;
    EXPECT_EQ(Target(dir / "hist/one"), dir / "src/one");
    EXPECT_FALSE(Exists(dir / "dst/one"));

    copy_target_pickers().history = nullptr;
    Program([&] { MakeSymLinks(Left(), W(dir / "dst")); });
    EXPECT_FALSE(ScreenHas(L"Dir Hist"));
    Finish({kbEsc});
    copy_target_pickers() = saved;
}

TEST_F(SymLinkTest, TaggedEntriesAreLinkedIntoTheDirectoryAndUntagged) {
    // Each tagged entry gets a link of its own name in dst, the untagged "three" gets none, and
    // all tags are cleared.
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"one"), TagOn));
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"two"), TagOn));
    Program([&] { MakeSymLinks(Left(), W(dir / "dst")); });
    EXPECT_TRUE(ScreenHas(L"Make symbolic links to 2 files in"));
    Finish({kbEnter});
    EXPECT_EQ(Target(dir / "dst/one"), dir / "src/one");
    EXPECT_EQ(Target(dir / "dst/two"), dir / "src/two");
    EXPECT_FALSE(Exists(dir / "dst/three"));
    EXPECT_EQ(Left().tagged_count, 0);
}

TEST_F(SymLinkTest, TaggedEntriesIntoANonDirectoryAreRefused) {
    ASSERT_TRUE(tag(&Left(), IndexOf(Left(), L"one"), TagOn));
    // The destination is a file. The refusal message is shown and the dialog comes back; Esc then
    // leaves "three" untouched and the tag still set.
    Program([&] { MakeSymLinks(Left(), W(dir / "src/three")); });
    EXPECT_TRUE(ScreenHas(L"Make symbolic link to 1 file in"));
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"Destination must be a valid directory"));
    Press({kbEnter});  // the message
    Finish({kbEsc});   // the dialog again
    EXPECT_EQ(read_file(dir / "src/three"), "3");
    EXPECT_EQ(Left().tagged_count, 1);
}

TEST_F(SymLinkTest, AnExistingNameGoesThroughTheErrorBox) {
    write_file(dir / "dst/one", "kept");
    bool result = true;
    // The first argument is the link to make and the second its target. The error box names the
    // target, and Esc makes the call return false.
    Program([&] { result = MakeSymLink(W(dir / "dst/one"), W(dir / "src/one")); });
    EXPECT_TRUE(ScreenHas(Wide(dir / "src/one")));
    Finish({kbEsc});
    EXPECT_FALSE(result);
    EXPECT_EQ(read_file(dir / "dst/one"), "kept");
    // CreateSymLink reports the failure as a plain error number, with no box.
    EXPECT_EQ(CreateSymLink(W(dir / "dst/one"), W(dir / "src/one")), EEXIST);
}

}  // namespace
