// Menu files read into menus, the choice of the local or main file, and
// entries run through /bin/sh against the tagged files.
#include "exec/user_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "exec_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Collect hands LoadEntries a reporter that records each problem as "message: name". Tests can
// then check both how many problems there were and what they said.
class UserMenu : public ExecTest {
protected:
    MenuStore::Reporter Collect() {
        return [this](const Westring& message, const Westring& name) {
            reports.push_back(utf8(message) + ": " + utf8(name));
        };
    }
    // hot key text, key code, title and commands of each entry, submenus
    // indented.
    static void Describe(MenuStore& menu, Lines& out, const std::string& indent = "") {
        // One line per entry: hot key text, "=", key code, title, then " | command" for each
        // command. Each submenu level adds two spaces of indent.
        for (MenuEntry* e : menu) {
            std::string line =
                indent + utf8(e->hot_key) + "=" + std::to_string(e->key) + " " + utf8(e->title);
            for (const Westring* command : e->commands)
                line += " | " + utf8(*command);
            out.push_back(line);
            if (e->submenu)
                Describe(*e->submenu, out, indent + "  ");
        }
    }
    // LoadEntries is expected to return 0 even when problems were reported; those go only to the
    // reporter.
    Lines Load(const std::string& file) {
        MenuStore menu;
        EXPECT_EQ(menu.LoadEntries(Name(file), Collect()), 0);
        Lines out;
        Describe(menu, out);
        return out;
    }
    // Reports add up over every Load in one test.
    std::vector<std::string> reports;
};

TEST_F(UserMenu, HeadersCommandsSubmenusAndHotKeys) {
    // The UTF-8 BOM is skipped, and CRLF and LF lines mix. Blank and whitespace-only lines are
    // ignored. Indented lines, with spaces or a tab, are commands. A line without a colon, one
    // with an empty hot key and one with an unknown key ("xyz") make no entry. "{" after an entry
    // without commands opens its submenu, and "}" closes it.
    const std::string file = dir.Write("qv.mnu",
                                       "\xEF\xBB\xBF"
                                       "a: Archive\r\n"
                                       "  tar czf x.tgz !l\r\n"
                                       "\r\n"
                                       "  \r\n"
                                       "{\r\n"  // the entry has commands: ignored
                                       "f11 : Eleven\n"
                                       "SF12:Shift twelve\n"
                                       "F13: No key\n"
                                       "xyz: Not a key\n"
                                       "no colon here\n"
                                       ":no hot key\n"
                                       "s: Sub\n"
                                       "{\n"
                                       "1: One\n"
                                       "     echo one\n"
                                       "{\n"  // after commands: ignored
                                       "}\n"
                                       "b: Back at the top\n"
                                       "\techo b\n");
    // Letters and digits become upper-case codes: a → 65, s → 83, 1 → 49. A space before the
    // colon, as in "f11 :", is allowed.
    const Lines expected = {
        "a=65 Archive | tar czf x.tgz !l",
        "f11=" + std::to_string(kbF11) + " Eleven",
        "SF12=" + std::to_string(kbShiftF12) + " Shift twelve",
        "F13=" + std::to_string(MenuHotKey(Westring(L"F13"))) + " No key",
        "s=83 Sub",
        "  1=49 One | echo one",
        "b=66 Back at the top | echo b",
    };
    EXPECT_EQ(Load(file), expected);
    EXPECT_TRUE(reports.empty());

    struct KeyCase {
        const wchar_t* text;
        int key;
    };
    // Prefix letters A, C and S, in either case, give Alt, Ctrl and Shift. F0, FX, an unknown
    // prefix such as Q, and F123 all give 0.
    const KeyCase key_cases[] = {{L"x", 'X'},       {L"F1", kbF1},        {L"f10", kbF10},
                                 {L"AF3", kbAltF3}, {L"cf12", kbCtrlF12}, {L"SF1", kbShiftF1},
                                 {L"F0", 0},        {L"FX", 0},           {L"QF1", 0},
                                 {L"F123", 0},      {L"AF11", kbAltF11}};
    for (const KeyCase& k : key_cases)
        EXPECT_EQ(MenuHotKey(Westring(k.text)), k.key) << utf8(Westring(k.text));
    // F13 has a code of its own, so it cannot trigger any F1 to F12 binding.
    const int f13 = MenuHotKey(Westring(L"F13"));
    for (int n : {kbF1, kbF10, kbF11, kbF12, kbShiftF12, kbAltF12, kbCtrlF12})
        EXPECT_NE(f13, n);
}

// A menu file is read in the encoding the viewer would find for it, and
// an included file in its own.
TEST_F(UserMenu, MenuFilesInEveryTextEncoding) {
    // The hot key é is upper-cased to É, code point 201, as in expected below.
    const std::u32string text = U"\u00e9: Caf\u00e9 \u20ac\n  echo \u00e9t\u00e9\n";
    // Encodes each code point in size bytes after the given BOM. For example, é (0xE9) in two
    // little-endian bytes is E9 00.
    auto units = [&](int size, bool big_endian, const std::string& bom) {
        std::string bytes = bom;
        for (char32_t c : text)
            for (int k = 0; k < size; ++k) {
                const int shift = 8 * (big_endian ? size - 1 - k : k);
                bytes += static_cast<char>((c >> shift) & 0xFF);
            }
        return bytes;
    };
    const std::string expected = "\u00e9=201 Caf\u00e9 \u20ac | echo \u00e9t\u00e9";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8", "\u00e9: Caf\u00e9 \u20ac\n  echo \u00e9t\u00e9\n"},
        {"utf16le-bom", units(2, false, "\xFF\xFE")},
        {"utf16be-bom", units(2, true, "\xFE\xFF")},
        {"utf16le", units(2, false, "")},
        {"utf32le-bom", units(4, false, std::string("\xFF\xFE\0\0", 4))},
        {"utf32be-bom", units(4, true, std::string("\0\0\xFE\xFF", 4))},
    };
    for (const auto& c : cases) {
        const std::string file = dir.Write(std::string(c.name) + ".mnu", c.bytes);
        EXPECT_EQ(Load(file), (Lines{expected})) << c.name;
    }

    // Bytes that are no UTF-8 are the 8-bit code page's characters.
    const std::string eight_bit = "x: Caf\xE9\n  echo \xE9\n";
    Westring title, command;
    // The expected texts are decoded with the same default code page, so the check holds whichever
    // code page that is.
    title.FromCodePage("Caf\xE9", DefaultTextCodePage());
    command.FromCodePage("echo \xE9", DefaultTextCodePage());
    EXPECT_EQ(Load(dir.Write("cp.mnu", eight_bit)), (Lines{"x=88 " + utf8(title) + " | " + utf8(command)}));

    // An included file has an encoding of its own.
    dir.Write("wide.mnu", units(2, false, "\xFF\xFE"));
    // top.mnu is UTF-8 while the file it includes is UTF-16 with a BOM, and each is decoded in its
    // own encoding.
    EXPECT_EQ(Load(dir.Write("top.mnu", "a: A\n!include wide.mnu\n")), (Lines{"a=65 A", expected}));
    EXPECT_TRUE(reports.empty());
}

// tools.mnu includes more.mnu from its own directory parts/. more.mnu's ../qv.mnu leads back to
// the top file, which is reported as a cycle and skipped. The missing include is reported under
// the top file's directory. Loading goes on after both, so "z: Last" is still read. The reports
// come in the order they were met.
TEST_F(UserMenu, IncludesAreRelativeMissingOnesAndCyclesAreReported) {
    std::filesystem::create_directory(dir / "parts");
    dir.Write("parts/tools.mnu", "t: Tools\n  make\n!include more.mnu\n");
    dir.Write("parts/more.mnu", "m: More\n!include ../qv.mnu\n");
    const std::string file = dir.Write("qv.mnu",
                                       "a: First\n"
                                       "!include parts/tools.mnu\n"
                                       "!include missing.mnu\n"
                                       "z: Last\n");
    EXPECT_EQ(Load(file), (Lines{"a=65 First", "t=84 Tools | make", "m=77 More", "z=90 Last"}));
    EXPECT_EQ(reports,
              (std::vector<std::string>{"Menu includes itself: " + dir.path() + "/parts/../qv.mnu",
                                        "Unable to open included menu: " + dir.path() + "/missing.mnu"}));
}

// A user without a main menu file of his own gets the example menu the
// program comes with, and a copy of it when he edits his menu.
TEST_F(UserMenu, TheExampleMenuStandsInUntilTheUserHasHisOwn) {
    std::filesystem::create_directory(dir / "shared");
    const std::string example = dir.Write("shared/qv.mnu", "e: Example\n  echo example\n");
    std::filesystem::create_directory(dir / "home");
    const Westring own = Name(dir / "home/.qvl/qv.mnu");
    // While the user's file does not exist, the shipped example is used.
    EXPECT_EQ(utf8(MainMenuFile(own, Name(example))), example);

    ASSERT_EQ(CopyExampleMenu(Name(example), own), 0);
    struct stat st {};
    ASSERT_EQ(stat((dir / "home/.qvl/qv.mnu").c_str(), &st), 0);
    // The mask 07777 also takes in setuid, setgid and sticky bits, so the copy must be exactly
    // 0600, and its new directory exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(stat((dir / "home/.qvl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(utf8(MainMenuFile(own, Name(example))), dir / "home/.qvl/qv.mnu");
    EXPECT_EQ(Load(dir / "home/.qvl/qv.mnu"), (Lines{"e=69 Example | echo example"}));

    // His own file is never overwritten, edited or not.
    dir.Write("home/.qvl/qv.mnu", "m: Mine\n");
    // An existing file gives EEXIST and keeps its contents.
    EXPECT_EQ(CopyExampleMenu(Name(example), own), EEXIST);
    EXPECT_EQ(Load(dir / "home/.qvl/qv.mnu"), (Lines{"m=77 Mine"}));

    // Not even through a link left where his file would be.
    const Westring linked = Name(dir / "other/qv.mnu");
    std::filesystem::create_directory(dir / "other");
    // The link points at nothing. It is still reported as the user's file, the copy is refused,
    // and nothing is created through it.
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "other/qv.mnu").c_str()), 0);
    EXPECT_EQ(utf8(MainMenuFile(linked, Name(example))), dir / "other/qv.mnu");
    EXPECT_EQ(CopyExampleMenu(Name(example), linked), EEXIST);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));

    // Without an example there is nothing to copy, and no empty file.
    std::filesystem::create_directory(dir / "fresh");
    const Westring fresh = Name(dir / "fresh/qv.mnu");
    // A missing example gives ENOENT and leaves no file behind.
    EXPECT_EQ(CopyExampleMenu(Name(dir / "missing.mnu"), fresh), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir / "fresh/qv.mnu"));
}

TEST_F(UserMenu, TheShippedExampleMenuLoads) {
    MenuStore menu;
    ASSERT_EQ(menu.LoadEntries(Name(std::string(QV_TEST_SOURCE_DIR) + "/data/qv.mnu"), Collect()), 0);
    // The menu that ships in the source tree loads with at least three entries and no problem
    // reported.
    EXPECT_GE(menu.Count(), 3);
    EXPECT_TRUE(reports.empty());
}

TEST_F(UserMenu, ALocalMenuIsUsedOnlyWhenNoOneElseMayChangeIt) {
    const std::string main = dir.Write("main/qv.mnu", "");
    std::filesystem::create_directories(dir / "project/src/deep");
    const std::string local = dir.Write("project/qv.mnu", "l: Local\n");
    const Westring deep = Name(dir / "project/src/deep");
    // The search climbs from the panel's directory, deep, then src, then project, and stops at
    // project/qv.mnu. From a directory with no local file it falls back to the main file.
    EXPECT_EQ(utf8(FindMenuFile(deep, Name(main), Collect())), local);
    EXPECT_EQ(utf8(FindMenuFile(Name(dir / "main"), Name(main), Collect())), main);
    EXPECT_TRUE(reports.empty());

    // Writable by others: refused, with the reason.
    chmod(local.c_str(), 0666);
    EXPECT_EQ(utf8(FindMenuFile(deep, Name(main), Collect())), main);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(local), std::string::npos);
    chmod(local.c_str(), 0644);
    // Nearer the panel's directory comes first.
    const std::string nearer = dir.Write("project/src/qv.mnu", "");
    EXPECT_EQ(utf8(FindMenuFile(deep, Name(main), Collect())), nearer);
}

// Each line runs once for each tagged file, in order, before the next line starts. !l gives all
// the tagged names as separate arguments, with "two words.txt" kept as one. The third line still
// sees both files, so tags are cleared only after the whole entry.
TEST_F(UserMenu, EveryLineOfAnEntrySeesTheFilesTaggedWhenItStarted) {
    Files({"one.txt", "two words.txt", "three.txt"});
    Tag("one.txt");
    Tag("two words.txt");
    Cursor("three.txt");
    const std::string file = dir.Write("qv.mnu",
                                       "e: Each\n"
                                       "  printf 'first %s\\n' !t >> log\n"
                                       "  printf 'list %s\\n' !l >> log\n"
                                       "  printf 'again %s\\n' !t >> log\n"
                                       "c: Current\n"
                                       "  printf 'current %s\\n' !t >> log\n");
    MenuStore menu;
    ASSERT_EQ(menu.LoadEntries(Name(file), Collect()), 0);
    RunMenuEntry(*menu[0], 0);
    EXPECT_EQ(read_file(dir / "log"),
              "first one.txt\nfirst two words.txt\nlist one.txt\nlist two words.txt\n"
              "again one.txt\nagain two words.txt\n");
    EXPECT_FALSE(Tagged("one.txt"));
    EXPECT_FALSE(Tagged("two words.txt"));

    // Nothing tagged: once, for the current entry.
    std::filesystem::remove(dir / "log");
    // With nothing tagged, !t is the entry under the cursor and the line runs once.
    RunMenuEntry(*menu[1], 0);
    EXPECT_EQ(read_file(dir / "log"), "current three.txt\n");
}

}  // namespace
