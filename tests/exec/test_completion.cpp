// Completing the word before the command-line cursor against real
// directories, checked by the words /bin/sh makes of the completed line.
#include "exec/completion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exec/pling_subst.h"
#include "exec_fixture.h"
#include "tui/config.h"

namespace {

using Names = std::vector<std::string>;

// Picks the match at index pick, remembering what was offered.
class PickingCompletion : public CFileNameCompletion {
public:
    PickingCompletion(const Westring& directory, int pick) : CFileNameCompletion(directory), pick_(pick) {}
    Names offered;

protected:
    bool PickMatch(Westring& result) override {
        for (const Westring* match : matches_)
            offered.push_back(utf8(*match));
        std::sort(offered.begin(), offered.end());
        if (pick_ < 0)
            return false;
        result = Westring(offered[static_cast<std::size_t>(pick_)].c_str());
        return true;
    }

private:
    int pick_;
};

class Completion : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        saved_append_ = config.PathAppend;
        config.PathAppend = Westring();
    }
    void TearDown() override {
        config.PathAppend = saved_append_;
        ExecTest::TearDown();
    }
    // The line after completing with the cursor at its end (or at cursor).
    std::string Complete(const std::string& line, int pick = -1, Names* offered = nullptr, int cursor = -1) {
        Westring text = Name(line);
        int at = cursor < 0 ? text.strlen() : cursor;
        PickingCompletion completion(Name(dir.path()), pick);
        const bool changed = FileCompletion(text, at, completion);
        if (offered)
            *offered = completion.offered;
        if (changed) {
            const int after_cursor = cursor < 0 ? 0 : Name(line).strlen() - cursor;
            EXPECT_EQ(at, text.strlen() - after_cursor);
        }
        return changed ? utf8(text) : "<unchanged>";
    }
    void Executable(const std::string& path, mode_t mode = 0755) {
        write_file(path, "#!/bin/sh\n");
        chmod(path.c_str(), mode);
    }

private:
    Westring saved_append_;
};

TEST_F(Completion, FileNamesCompleteAsFarAsTheMatchesAgree) {
    Files({"alpha.txt", "report1.txt", "report2.txt", "b c.txt", "-rf", "dir.txt"});
    std::filesystem::create_directory(dir / "sub");
    write_file(dir / "sub/inner.c", "");
    struct Case {
        const char* line;
        const char* completed;
    };
    const Case cases[] = {
        {"cat al", "cat alpha.txt "},       // unique: a blank follows
        {"cat rep", "cat report"},          // several: the common part, no blank
        {"cd su", "cd sub/"},               // a unique directory: no blank after "/"
        {"cat sub/i", "cat sub/inner.c "},  // in a directory part
        {"cat b\\ c", "cat b\\ c.txt "},    // an escaped blank does not end the word
        {"x<al", "x<alpha.txt "},           // redirections end words
        {"rm -r", "rm ./-rf "},             // never an option
        {"cat zz", "<unchanged>"},          // no match
        {"cat ", "<unchanged>"},            // no word
        {"ls /pro", "ls /proc/"},           // an empty directory part is the root
    };
    for (const Case& c : cases)
        EXPECT_EQ(Complete(c.line), c.completed) << c.line;
    // The text after the cursor stays.
    EXPECT_EQ(Complete("cat al | wc", -1, nullptr, 6), "cat alpha.txt  | wc");
}

TEST_F(Completion, SeveralMatchesWithNothingInCommonArePicked) {
    Files({"sup.txt"});
    std::filesystem::create_directory(dir / "sub");
    Names offered;
    EXPECT_EQ(Complete("cat su", 0, &offered), "cat sub/");
    EXPECT_EQ(offered, (Names{"sub/", "sup.txt"}));
    EXPECT_EQ(Complete("cat su", 1), "cat sup.txt ");
    EXPECT_EQ(Complete("cat su", -1), "<unchanged>");
}

TEST_F(Completion, EveryNameReachesTheShellAsItself) {
    const Names awkward = {"b c.txt",    "$HOME",  "it's",   "q\"uote",     "star*",        "new\nline",
                           "x!f.tar.gz", "tab\tx", "~tilde", "semi;colon&", "\xff\xfe.bin", "back\\slash"};
    Files({});
    for (std::size_t i = 0; i < awkward.size(); ++i) {
        const std::string sub = "d" + std::to_string(i);
        std::filesystem::create_directory(dir / sub);
        write_file(dir / (sub + "/" + awkward[i]), "");
        Westring line = Name(Complete("cat " + sub + "/"));
        ASSERT_EQ(pling_subst(line, nullptr, 0, SubstFull), SubstDone) << awkward[i];
        EXPECT_EQ(ShellWords(line.mid(4)), Names{sub + "/" + awkward[i]}) << awkward[i];
    }
}

TEST_F(Completion, TheFirstWordIsAProgramFromTheSearchPath) {
    Files({"program-local"});
    std::filesystem::create_directory(dir / "p1");
    std::filesystem::create_directory(dir / "p2");
    Executable(dir / "p1/prog-one");
    Executable(dir / "p1/prog-data", 0644);
    Executable(dir / "p2/prog-two");
    Executable(dir / "p2/.prog-hidden");
    std::filesystem::create_directory(dir / "p2/prog-dir");
    SessionEnv.Set("PATH", ((dir / "p1") + ":" + (dir / "p2")).c_str());
    Names offered;
    EXPECT_EQ(Complete("prog-", -1, &offered), "<unchanged>");
    EXPECT_EQ(offered, (Names{"prog-one", "prog-two"}));
    EXPECT_EQ(Complete("prog-t"), "prog-two ");
    EXPECT_EQ(Complete("  prog-o"), "  prog-one ");
    EXPECT_EQ(Complete(".prog"), "<unchanged>");
    // With a "/" it is a file name again; after the first word too.
    EXPECT_EQ(Complete("./program"), "./program-local ");
    EXPECT_EQ(Complete("cat program"), "cat program-local ");
}

}  // namespace
