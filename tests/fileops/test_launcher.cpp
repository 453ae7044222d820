// Desktop launchers: titles, the file's text read back by the rules of
// desktop entries, and how a launcher is written next to existing ones.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "delete_fixture.h"
#include "fileops/launcher.h"
#include "panels/selection.h"

using qv::TagOn;

namespace {

// ---- A reader of desktop entries, as a desktop reads our files.

// The value of key in text (its escapes of the string level undone), or
// nothing when the key is missing.
std::optional<std::string> desktop_value(const std::string& text, const std::string& key) {
    // Walks the text one line at a time. A last line without a newline still counts, because end
    // falls back to text.size(). The first line that matches wins.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // The line must begin with key followed by '=', so "Name" does not match a line "Names=x".
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value;
        for (std::size_t i = key.size() + 1; i < line.size(); ++i) {
            // A backslash that ends the line has nothing to escape and is kept as it stands.
            if (line[i] != '\\' || i + 1 == line.size()) {
                value += line[i];
                continue;
            }
            const char c = line[++i];
            // \s, \n, \t and \r become a blank, a newline, a tab and a carriage return. Any other
            // escaped character stands for itself, so "a\sb" gives "a b" and "\\" gives one
            // backslash.
            value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        return value;
    }
    return std::nullopt;
}

// The arguments of an Exec value: blanks separate them, double quotes
// group, and inside quotes a backslash takes the next character; "%%" is
// a percent sign.  Nothing when the value breaks the rules.
std::optional<std::vector<std::string>> exec_arguments(const std::string& exec) {
    // current holds the argument being built. in_arg records that one has begun, so "" still
    // yields an empty argument. quoted is true between double quotes.
    std::vector<std::string> args;
    std::string current;
    bool in_arg = false, quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\') {
                if (++i == exec.size())
                    return std::nullopt;
                const char next = exec[i];
                // Only a quote, a backtick, a dollar sign or a backslash may follow a backslash
                // inside quotes. Anything else, such as "\n", makes the whole value fail.
                if (next != '"' && next != '`' && next != '$' && next != '\\')
                    return std::nullopt;
                current += next;
            } else if (c == '%') {
                // A lone percent sign is refused inside quotes as well. "%%" adds a single
                // percent.
                if (++i == exec.size() || exec[i] != '%')
                    return std::nullopt;
                current += '%';
            } else {
                if (c == '`' || c == '$')
                    return std::nullopt;  // must be escaped inside quotes
                current += c;
            }
        } else if (c == ' ') {
            // A run of blanks gives no empty arguments, because in_arg is already false after the
            // first blank.
            if (in_arg)
                args.push_back(current);
            current.clear();
            in_arg = false;
        } else if (c == '"') {
            // A quote joins the current argument rather than starting a new one, so a"b c" is the
            // single argument "ab c".
            quoted = in_arg = true;
        } else {
            // Outside quotes the same percent rule applies. A backslash here is an ordinary
            // character.
            if (c == '%' && (++i == exec.size() || exec[i] != '%'))
                return std::nullopt;
            current += c;
            in_arg = true;
        }
    }
    // A quote left open makes the whole value fail.
    if (quoted)
        return std::nullopt;
    if (in_arg)
        args.push_back(current);
    return args;
}

// As the table shows, only the last extension goes and the rest is lower-cased behind a capital,
// so "archive.TAR.GZ" becomes "Archive.tar". A leading dot is no extension. The empty name stays
// empty.
TEST(LauncherTitle, LastExtensionGoesAndTheFirstLetterIsCapital) {
    const struct {
        const wchar_t* name;
        const wchar_t* title;
    } cases[] = {
        {L"Report.pdf", L"Report"},
        {L"README", L"Readme"},
        {L"archive.TAR.GZ", L"Archive.tar"},
        {L".bashrc", L".bashrc"},
        {L"\u00c9COLE.TXT", L"\u00c9cole"},
        {L"x", L"X"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        Westring title;
        maketitle(c.name, title);
        EXPECT_STREQ(title.c_str(), c.title) << Westring(c.name);
    }
}

TEST(LauncherTitle, OnlyFileNameComponentsAreTitles) {
    // Refused are the empty name, "." and "..", and anything holding a slash. A backslash is an
    // ordinary character in a title.
    for (const wchar_t* bad : {L"", L".", L"..", L"a/b", L"/", L"../up"})
        EXPECT_FALSE(ValidLauncherTitle(bad)) << Westring(bad);
    for (const wchar_t* good : {L"Report", L"...", L".hidden", L"with blank", L"a\\b"})
        EXPECT_TRUE(ValidLauncherTitle(good)) << Westring(good);
}

TEST(LauncherText, DocumentOpensThroughXdgOpen) {
    std::string text;
    // The second argument marks the file as a program and the fourth sets Terminal. With both
    // false, the document is opened through xdg-open.
    ASSERT_TRUE(LauncherText(L"/home/u/Report.pdf", false, L"Report", false, text));
    // The whole text is compared: the shebang, a blank line, the group header and six keys.
    EXPECT_EQ(text,
              "#!/usr/bin/env xdg-open\n\n"
              "[Desktop Entry]\n"
              "Version=1.0\n"
              "Encoding=UTF-8\n"
              "Name=Report\n"
              "Exec=xdg-open \"/home/u/Report.pdf\"\n"
              "Terminal=false\n"
              "Type=Application\n");
}

TEST(LauncherText, EveryNameComesBackAsOneArgument) {
    const std::string names[] = {
        "/d/with blank",  "/d/quote\"d",    "/d/100%",        "/d/$HOME",         "/d/back\\slash",
        "/d/two\\\\back", "/d/line\nbreak", "/d/tab\tx",      "/d/`tick`",        "/d/'single'",
        "/d/a%%b %f",     "/d/cr\rx",       "/d/semi;colon&", "/d/\u00e9t\u00e9",
    };
    for (const std::string& name : names) {
        for (bool executable : {false, true}) {
            std::string text;
            ASSERT_TRUE(LauncherText(Westring(name.c_str()), executable, L"T", true, text)) << name;
            // One line a key: the name adds none.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << name;
            const auto exec = desktop_value(text, "Exec");
            ASSERT_TRUE(exec) << name;
            // Both levels are undone in order: desktop_value removes the string escapes, then
            // exec_arguments removes the quoting. The result must be exactly the original name.
            const auto args = exec_arguments(*exec);
            ASSERT_TRUE(args) << name << " in " << *exec;
            const std::vector<std::string> expected =
                executable ? std::vector<std::string>{name} : std::vector<std::string>{"xdg-open", name};
            EXPECT_EQ(*args, expected) << *exec;
            EXPECT_EQ(desktop_value(text, "Terminal"), "true");
        }
    }
}

TEST(LauncherText, TitleIsEscapedLikeAnyValue) {
    std::string text;
    // The title begins with a blank and holds a backslash and a newline followed by a fake key. It
    // must come back whole, and Type must stay Application, which shows the newline started no new
    // line.
    ASSERT_TRUE(LauncherText(L"/x", false, L" back\\slash\nType=Link", false, text));
    EXPECT_EQ(desktop_value(text, "Name"), " back\\slash\nType=Link");
    EXPECT_EQ(desktop_value(text, "Type"), "Application");
}

TEST(LauncherText, CharactersNoDesktopEntryCarriesAreRefused) {
    std::string text;
    // These are refused: a control character in the path, a control character in the title, and a
    // path that is not valid UTF-8.
    EXPECT_FALSE(LauncherText(L"/d/bell\a", false, L"T", false, text));
    EXPECT_FALSE(LauncherText(L"/d/x", false, L"esc\x1b", false, text));
    Westring raw;
    raw.FromUTF8("/d/\xff");  // a byte that is no UTF-8
    EXPECT_FALSE(LauncherText(raw, false, L"T", false, text));
    // text began empty and is still empty, so none of the refused calls wrote into it.
    EXPECT_TRUE(text.empty());
}

// ---- Writing launchers.

class LauncherTest : public DeleteTest {
protected:
    // HOME is pointed at the scratch directory so launchers go into its Desktop. The previous
    // value, or its absence, is kept for TearDown.
    void SetUp() override {
        DeleteTest::SetUp();
        if (const char* home = std::getenv("HOME"))
            saved_home_ = home;
        setenv("HOME", dir.path().c_str(), 1);
        desktop = dir / "Desktop";
        MakeDir(desktop);
        MakeDir(dir / "files");
        write_file(dir / "files/Report.pdf", "%PDF");
        write_file(dir / "files/tool.sh", "#!/bin/sh\n");
        // The execute bits make tool.sh a program, so its Exec has no xdg-open in front.
        chmod((dir / "files/tool.sh").c_str(), 0755);
    }
    void TearDown() override {
        if (saved_home_)
            setenv("HOME", saved_home_->c_str(), 1);
        else
            unsetenv("HOME");
        DeleteTest::TearDown();
    }
    // Exec gives "(none)" when the file has no Exec key, so a failed comparison shows that.
    std::string Launcher(const std::string& title) { return desktop + "/" + title + ".desktop"; }
    std::string Exec(const std::string& title) {
        return desktop_value(read_file(Launcher(title)), "Exec").value_or("(none)");
    }

    std::string desktop;

private:
    std::optional<std::string> saved_home_;
};

TEST_F(LauncherTest, MadeExecutableOnTheDesktop) {
    int overwrite = OverwriteAsk;
    // 1 means the launcher was written. It must carry the owner's execute bit.
    EXPECT_EQ(create_object2(W(dir / "files"), L"Report.pdf", L"Report", false, overwrite), 1);
    EXPECT_EQ(Exec("Report"), "xdg-open \"" + dir.path() + "/files/Report.pdf\"");
    struct stat st;
    ASSERT_EQ(stat(Launcher("Report").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(create_object2(W(dir / "files"), L"tool.sh", L"Tool", false, overwrite), 1);
    EXPECT_EQ(Exec("Tool"), "\"" + dir.path() + "/files/tool.sh\"");
}

TEST_F(LauncherTest, ExistingLauncherIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        int key;
        int overwrite_before;
        int result;
        bool replaced;
        int overwrite_after;
    };
    // 's' skips with result 0, and Esc cancels with -1. 'e' skips and turns later questions into
    // Never. 'y' replaces once, and 'a' replaces and sets Always. Key 0 means the stored answer
    // decides with no question asked.
    const Case cases[] = {
        {'s', OverwriteAsk, 0, false, OverwriteAsk},    {kbEsc, OverwriteAsk, -1, false, OverwriteAsk},
        {'e', OverwriteAsk, 0, false, OverwriteNever},  {'y', OverwriteAsk, 1, true, OverwriteAsk},
        {'a', OverwriteAsk, 1, true, OverwriteAlways},  {0, OverwriteNever, 0, false, OverwriteNever},
        {0, OverwriteAlways, 1, true, OverwriteAlways},
    };
    for (const Case& c : cases) {
        write_file(Launcher("Report"), "old");
        // The 0700 mode is checked after every case, whether the launcher was replaced or not.
        chmod(Launcher("Report").c_str(), 0700);
        int overwrite = c.overwrite_before;
        // 7 is a value no case expects, so a result that was never assigned fails the check.
        int result = 7;
        if (c.key) {
            Program([&] {
                result = create_object2(W(dir / "files"), L"Report.pdf", L"Report", false, overwrite);
            });
            EXPECT_TRUE(ScreenHas(L"File already exists, Overwrite?"));
            EXPECT_TRUE(ScreenHas(Wide(Launcher("Report"))));
            Finish({c.key});
        } else {
            result = create_object2(W(dir / "files"), L"Report.pdf", L"Report", false, overwrite);
        }
        EXPECT_EQ(result, c.result) << c.key;
        // A replacement shows up as content other than "old".
        EXPECT_EQ(read_file(Launcher("Report")) != "old", c.replaced) << c.key;
        EXPECT_EQ(overwrite, c.overwrite_after) << c.key;
        struct stat st;
        ASSERT_EQ(stat(Launcher("Report").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);  // a replacement keeps the mode
    }
}

TEST_F(LauncherTest, LinkInThePlaceOfTheLauncherIsNotWrittenThroughUnasked) {
    write_file(dir / "victim", "precious");
    // The launcher's path is a symlink to victim. The overwrite question is answered with Skip,
    // and victim's content must be unchanged.
    ASSERT_EQ(symlink((dir / "victim").c_str(), Launcher("Report").c_str()), 0);
    int overwrite = OverwriteAsk;
    // The key is queued before a direct call, so the answer is already waiting when the question
    // comes.
    QueueKeys({'s'});
    EXPECT_EQ(create_object2(W(dir / "files"), L"Report.pdf", L"Report", false, overwrite), 0);
    EXPECT_EQ(read_file(dir / "victim"), "precious");
}

TEST_F(LauncherTest, TitleThatIsNoFileNameIsRefused) {
    // Every refused title shows "Invalid title" and returns 0, and the Desktop must stay empty
    // afterwards.
    for (const wchar_t* title : {L"../escape", L"..", L"a/b"}) {
        int overwrite = OverwriteAsk;
        int result = 7;
        Program([&] { result = create_object2(W(dir / "files"), L"Report.pdf", title, false, overwrite); });
        EXPECT_TRUE(ScreenHas(L"Invalid title"));
        Finish({kbEnter});
        EXPECT_EQ(result, 0);
    }
    EXPECT_FALSE(Exists(dir / "escape.desktop"));
    EXPECT_TRUE(std::filesystem::is_empty(desktop));
}

TEST_F(LauncherTest, MissingDesktopIsReported) {
    // With Desktop gone the write is reported as File not found, and Esc cancels with -1.
    std::filesystem::remove(desktop);
    int overwrite = OverwriteAsk;
    int result = 7;
    Program([&] { result = create_object2(W(dir / "files"), L"Report.pdf", L"Report", false, overwrite); });
    EXPECT_TRUE(ScreenHas(L"File not found"));
    Finish({kbEsc});
    EXPECT_EQ(result, -1);
}

TEST_F(LauncherTest, DialogForOneEntryOffersTheTitle) {
    Open(0, dir / "files");
    goto_fname(&Left(), L"Report.pdf");
    Program([&] { create_object(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Make an object for"));
    EXPECT_TRUE(ScreenHas(L"Report.pdf"));
    EXPECT_TRUE(ScreenHas(L"Title:"));
    EXPECT_TRUE(ScreenHas(L"Report"));
    EXPECT_FALSE(ScreenHas(L"Terminal session"));  // not a program
    // The typed text replaces the proposed title, so the launcher is named and titled "My report".
    QueueText(L"My report");
    Finish({kbEnter});
    EXPECT_EQ(Exec("My report"), "xdg-open \"" + dir.path() + "/files/Report.pdf\"");
    EXPECT_EQ(desktop_value(read_file(Launcher("My report")), "Name"), "My report");
}

TEST_F(LauncherTest, ProgramsMayRunInATerminal) {
    Open(0, dir / "files");
    goto_fname(&Left(), L"tool.sh");
    Program([&] { create_object(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Terminal session"));
    // Tab reaches the terminal box and a blank ticks it.
    Press({kbTab, L' '});
    Finish({kbEnter});
    EXPECT_EQ(desktop_value(read_file(Launcher("Tool")), "Terminal"), "true");
}

// Two tagged entries give one dialog, a launcher for each named by its title from maketitle, and
// no tags afterwards. The terminal box appears because one of the entries is a program.
TEST_F(LauncherTest, TaggedEntriesEachGetOneAndLoseTheirTag) {
    Open(0, dir / "files");
    tag(&Left(), IndexOf(Left(), L"Report.pdf"), TagOn);
    tag(&Left(), IndexOf(Left(), L"tool.sh"), TagOn);
    Program([&] { create_object(&Left()); });
    EXPECT_TRUE(ScreenHas(L"Make 2 objects"));
    EXPECT_TRUE(ScreenHas(L"Terminal session"));
    Finish({kbEnter});
    EXPECT_TRUE(Exists(Launcher("Report")));
    EXPECT_TRUE(Exists(Launcher("Tool")));
    EXPECT_EQ(Left().tagged_count, 0);
}

}  // namespace
