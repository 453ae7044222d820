// "!" substitution against real panels, checked by the words /bin/sh makes
// of the result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exec/pling_subst.h"
#include "exec_fixture.h"

namespace {

using Words = std::vector<std::string>;

// Names that a shell would otherwise split, expand, glob or read as an
// option.
const std::vector<std::string> Awkward = {"plain.txt",    "b c.txt", "$HOME",     "a$PATH",     "it's",
                                          "q\"uote",      "star*",   "new\nline", "-rf",        "x!f.tar.gz",
                                          "\xff\xfe.bin", "tab\tx",  "~tilde",    "semi;colon&"};

// Each check substitutes a command and splits the result with ShellWords, so a name passes only if
// the shell would see it as exactly one word.
class PlingSubst : public ExecTest {
protected:
    // The command substituted in mode 0 (the panel's current entry is F),
    // then the words of what follows "printf".
    Words Subst(const std::string& command, int* result = nullptr, int mode = SubstFull,
                const wchar_t* target = nullptr) {
        Westring text = Name(command);
        // Abandoning is reported as the single word "<abandoned>" so it compares like any other
        // result; last keeps the substituted text for length checks.
        const int r = pling_subst(text, target, 0, mode);
        if (result)
            *result = r;
        if (r == SubstAbandoned)
            return {"<abandoned>"};
        last = text;
        return ShellWords(text);
    }

    std::string Full(const std::string& name) { return dir.path() + "/" + name; }
    Westring last;
};

TEST_F(PlingSubst, EveryNameReachesTheShellAsItself) {
    Files(Awkward);
    for (const std::string& name : Awkward) {
        Cursor(name);
        // A name starting with "-" gets "./" so a program cannot read it as an option.
        const std::string word = name[0] == '-' ? "./" + name : name;
        // The stem drops the last extension, unless the only dot is the first character or there
        // is none: "x!f.tar.gz" gives "x!f.tar", ".bin" names keep their dot.
        const std::string stem = name.substr(
            0, name.rfind('.') == 0 || name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
        EXPECT_EQ(Subst("!"), Words{word}) << name;
        EXPECT_EQ(Subst("!f"), Words{Full(name)}) << name;
        EXPECT_EQ(Subst("!x"), Words{name[0] == '-' ? "./" + stem : stem}) << name;
        EXPECT_EQ(Subst("!l"), Words{word}) << name;  // nothing tagged: F
        EXPECT_EQ(Subst("!lf"), Words{Full(name)}) << name;
        EXPECT_EQ(Subst("!t"), Words{word}) << name;
        EXPECT_EQ(Subst("x!y"), Words{"x" + name + "y"}) << name;  // no word start: no "./"
    }
}

TEST_F(PlingSubst, DirectoriesOtherPanelAndPlainSequences) {
    Files({"one.c", "two.h"});
    Cursor("one.c");
    Right().cursor = IndexOf(Right(), L"two.h");
    const std::string d = dir.path();
    // Lowercase letters give this panel's directory and uppercase the other's; "s" adds a trailing
    // "/". Both panels show the same directory here.
    EXPECT_EQ(Subst("!p !s !P !S"), (Words{d, d + "/", d, d + "/"}));
    EXPECT_EQ(Subst("!F"), Words{d + "/two.h"});
    // "!!" gives a literal "!", and "!n" gives nothing, so "!n!!" is just "!".
    EXPECT_EQ(Subst("a!!b !n!!"), (Words{"a!b", "!"}));
    EXPECT_EQ(Subst("!.bak"), Words{"one.c.bak"});
    // "!tx" gives the stem, so followed by ".o" it turns one.c into one.o.
    EXPECT_EQ(Subst("!tx.o"), Words{"one.o"});
    EXPECT_EQ(Subst("x !L"), Words{"x"});  // nothing tagged on the other side
    int result = 0;
    Subst("cp !t /tmp", &result);
    // "!t" makes the result SubstPerTarget, while a plain "!" gives SubstDone.
    EXPECT_EQ(result, SubstPerTarget);
    Subst("cp ! /tmp", &result);
    EXPECT_EQ(result, SubstDone);
}

TEST_F(PlingSubst, ListsTakeTheTaggedEntriesAndUntagThem) {
    Files(Awkward);
    Cursor("plain.txt");
    // The listed order is sorted, not the order of tagging: "$" and "." sort before letters, and
    // "-rf" gets its "./".
    const Words tagged_words = {"$HOME", "./-rf", "a$PATH", "b c.txt", "new\nline"};
    for (const char* name : {"b c.txt", "$HOME", "-rf", "a$PATH", "new\nline"})
        Tag(name);
    Tag("plain.txt", 1);
    EXPECT_EQ(Subst("!l"), tagged_words);
    for (const char* name : {"b c.txt", "$HOME", "-rf", "a$PATH", "new\nline"}) {
        EXPECT_FALSE(Tagged(name)) << name;
        // Listing untags each entry but sets was_tagged, and the panel's tagged_count drops to 0.
        EXPECT_TRUE(Left().entries[IndexOf(Left(), Name(name).c_str())]->was_tagged) << name;
    }
    EXPECT_EQ(Left().tagged_count, 0);
    EXPECT_EQ(Subst("!L"), Words{Full("plain.txt")});
    EXPECT_FALSE(Tagged("plain.txt", 1));

    Tag("b c.txt");
    Tag("-rf");
    EXPECT_EQ(Subst("!lf"), (Words{Full("-rf"), Full("b c.txt")}));
    // In mode 1 the lists are the file alone, and nothing is untagged.
    Tag("b c.txt");
    // In SubstFile mode both "!l" and "!L" give the target alone.
    EXPECT_EQ(Subst("x !l !L", nullptr, SubstFile, L"it's"), (Words{"x", "it's"}));
    EXPECT_TRUE(Tagged("b c.txt"));
}

TEST_F(PlingSubst, ListsStopAtAThousandCharacters) {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'f'; ++c)
        names.push_back(std::string(200, c));
    Files(names);
    for (const std::string& n : names)
        Tag(n);
    // Each listed name takes 201 characters with its blank: "echo " and four names make 809, and a
    // fifth would pass MaxListCommand.
    const Words words = Subst("echo !l");
    ASSERT_EQ(words.size(), 5u);  // "echo" and four names of 201 characters
    EXPECT_LE(last.strlen(), MaxListCommand);
    // Only the names that went into the list are untagged; the rest wait for another run.
    EXPECT_FALSE(Tagged(names[3]));
    EXPECT_TRUE(Tagged(names[4]));
    EXPECT_TRUE(Tagged(names[5]));

    // None fits: the command is abandoned with a message, not run on "."
    // with an empty list.
    QueueKeys({kbEnter});
    // 800 characters of typed text leave no room for even one 201-character name, so the run is
    // abandoned and the queued Enter answers its message.
    EXPECT_EQ(Subst("find " + std::string(800, 'x') + " !l -delete"), Words{"<abandoned>"});
    // An abandoned command untags nothing.
    EXPECT_TRUE(Tagged(names[4]));
    EXPECT_TRUE(Tagged(names[5]));
}

TEST_F(PlingSubst, VariablesExpandOnlyInTypedText) {
    Files({"$HOME", "a$FOO", "x$FOO a\ny"});
    SessionEnv.Set("FOO", "bar");
    Cursor("$HOME");
    // "$FOO" expands in typed text, but the substituted name "$HOME" reaches the shell literally.
    EXPECT_EQ(Subst("$FOO ! $FOO$x"), (Words{"bar", "$HOME", "barx"}));
    Cursor("a$FOO");
    EXPECT_EQ(Subst("!f"), Words{Full("a$FOO")});
    // Substituted names keep their "$", but "$FOO" typed after "!p" still expands.
    EXPECT_EQ(Subst("!p/$FOO"), Words{dir.path() + "/bar"});
    // A name with a line break is quoted in single quotes, where "$" has no
    // backslash: still its own name.
    Cursor("x$FOO a\ny");
    EXPECT_EQ(Subst("$FOO !"), (Words{"bar", "x$FOO a\ny"}));
}

TEST_F(PlingSubst, PromptAnswersAreFinal) {
    Files({"f.txt"});
    Cursor("f.txt");
    SessionEnv.Set("FOO", "bar");
    QueueText(L"x y $FOO !f");
    QueueKeys({kbEnter});
    Westring command(L"printf-args !i\"Pattern:\" !");
    ASSERT_EQ(pling_subst(command, nullptr, 0, SubstPrompts), SubstDone);
    // Only the length is compared: the answer goes in with blanks, "$" and "!" escaped, so nothing
    // in it is substituted or expanded later.
    EXPECT_EQ(command.strlen(), Westring(L"printf-args x\\ y\\ \\$FOO\\ \\!f !").strlen());
    CommandText text(Name("!i !i\"two\" !x !!"));
    QueueText(L"$FOO !");
    QueueKeys({kbEnter});
    QueueText(L"!@");
    QueueKeys({kbEnter});
    // The prompts pass fills in the answers and the full pass then handles the rest, yet answers
    // stay as typed: "$FOO !" and "!@" are words, not substitutions.
    ASSERT_EQ(pling_subst(text, nullptr, 0, SubstPrompts), SubstDone);
    ASSERT_EQ(pling_subst(text, nullptr, 0, SubstFull), SubstDone);
    EXPECT_EQ(ShellWords(text.Joined()), (Words{"$FOO !", "!@", "f", "!"}));

    // Esc at a prompt abandons the whole command.
    QueueKeys({kbEsc});
    Westring abandoned(L"rm !i");
    EXPECT_EQ(pling_subst(abandoned, nullptr, 0, SubstPrompts), SubstAbandoned);
}

TEST_F(PlingSubst, ModeOneAppendsTheFileUnlessAskedNotTo) {
    Files({"x"});
    // In SubstFile mode a command with no "!" gets the target appended as one quoted word, blanks
    // included.
    EXPECT_EQ(Subst("view", nullptr, SubstFile, L"/some where/a b"), (Words{"view", "/some where/a b"}));
    // "!n" stops the target from being appended.
    EXPECT_EQ(Subst("view !n", nullptr, SubstFile, L"/a"), Words{"view"});
    EXPECT_EQ(Subst("view !f", nullptr, SubstFile, L"/a b"), (Words{"view", "/a b"}));
}

std::string listing(const Westring& path) { return read_file(path.ToUTF8().c_str()); }

TEST_F(PlingSubst, ListFilesHoldOneNamePerLineAndGoAway) {
    Files(Awkward);
    Cursor("plain.txt");
    for (const char* name : {"b c.txt", "-rf", "$HOME", "\xff\xfe.bin"})
        Tag(name);
    // "!@" becomes the path of a list file, one word, holding the tagged names one per line.
    Words words = Subst("!@");
    ASSERT_EQ(words.size(), 1u);
    const std::string list_path = words[0];
    EXPECT_EQ(std::filesystem::path(list_path).parent_path().string(), tmp.path());
    // The file lies in the fixture's tmp directory, its name starts with "QV#", and only its owner
    // may read it.
    EXPECT_EQ(std::filesystem::path(list_path).filename().string().rfind("QV#", 0), 0u);
    EXPECT_EQ(read_file(list_path), "$HOME\n./-rf\nb c.txt\n\xff\xfe.bin\n");
    struct stat st;
    ASSERT_EQ(stat(list_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Nothing tagged: F.  A name with a line break stays tagged, with a
    // message.
    Words second = Subst("!@");
    // With nothing tagged the list holds the current entry.
    EXPECT_EQ(read_file(second[0]), "plain.txt\n");
    Tag("new\nline");
    Tag("it's");
    QueueKeys({kbEnter});
    // A name with a line break cannot be one line of the list, so it stays tagged and a message is
    // shown; the other tagged name is listed and untagged.
    Words third = Subst("!@");
    EXPECT_EQ(read_file(third[0]), "it's\n");
    EXPECT_TRUE(Tagged("new\nline"));
    EXPECT_FALSE(Tagged("it's"));

    // Clean-up takes only the files this process made.
    const std::string foreign = tmp / (std::filesystem::path(list_path).filename().string() + "7");
    write_file(foreign, "not ours");
    CleanupTmpFiles();
    EXPECT_NE(stat(list_path.c_str(), &st), 0);
    EXPECT_NE(stat(second[0].c_str(), &st), 0);
    // CleanupTmpFiles removed both list files made here and left the other one untouched.
    EXPECT_EQ(read_file(foreign), "not ours");
    (void)listing;
}

}  // namespace
