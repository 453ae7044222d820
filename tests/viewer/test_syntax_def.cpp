// Loading syntax definitions: each kind of rule line with its flags and
// context list, continuation lines, includes, sections chosen by mask,
// colour classes, and malformed lines skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/scratch_dir.h"
#include "viewer/syntax_def.h"

namespace {

constexpr unsigned char Default = 0x07;

// Returns element i as a block, or null when i is past the end or the element is of another kind.
// The string and line-comment helpers below work the same way, so a test can assert an element's
// kind before it reads its fields.
const CSyntaxBlock* Block(const SyntaxDef& def, std::size_t i) {
    return i < def.elements.size() ? dynamic_cast<const CSyntaxBlock*>(def.elements[i].get()) : nullptr;
}
const CSyntaxLiteralString* String(const SyntaxDef& def, std::size_t i) {
    return i < def.elements.size() ? dynamic_cast<const CSyntaxLiteralString*>(def.elements[i].get())
                                   : nullptr;
}
const CSyntaxLineComment* LineComment(const SyntaxDef& def, std::size_t i) {
    return i < def.elements.size() ? dynamic_cast<const CSyntaxLineComment*>(def.elements[i].get()) : nullptr;
}

// One table row. Its rule lines are loaded under a section header that matches *.t, then check
// inspects the resulting definition, and name labels any failure through SCOPED_TRACE.
struct RuleCase {
    const char* name;
    const char* lines;  // the body of a section that matches
    std::function<void(SyntaxDef&)> check;
};

class SyntaxDefTest : public ::testing::Test {
protected:
    // Loads text as the definition file for the file name given.
    bool Load(const std::string& text, const char* file_name = "dir/sample.t") {
        // The file is named qvsyntax.ini so that an include of that name points back at the main
        // file. Relative includes then resolve in the scratch directory.
        const std::string path = scratch.Write("qvsyntax.ini", text);
        // Load returns false both when the file can't be read and when no section mask fits
        // file_name, as the later tests show.
        return def.Load(Westring(path.c_str()), Westring(file_name), Default);
    }
    ScratchDir scratch;
    SyntaxDef def;
};

// Each row is loaded on its own into a freshly reset definition, so a count such as words.size()
// covers only that row's lines.
const RuleCase rule_cases[] = {
    {"wordchars adds bytes to the default letters and digits", "wordchars: _$",
     [](SyntaxDef& d) {
         // Besides the added '_' and '$', letters of either case and digits stay word characters.
         // '-' was never added, so it must stay out.
         for (wchar_t c : {L'_', L'$', L'a', L'Z', L'0'})
             EXPECT_TRUE(d.wordChars.Contains(c)) << char(c);
         EXPECT_FALSE(d.wordChars.Contains(L'-'));
     }},
    {"words are case-sensitive without i", "words: bright white: if else\nwords/i: yellow: Select",
     [](SyntaxDef& d) {
         // 'bright white' gives 0x0F and 'yellow' 0x06. Without /i the first list rejects 'IF'
         // even though it holds 'if'. With /i the second list accepts 'SELECT' and 'select' alike.
         ASSERT_EQ(d.words.size(), 2u);
         EXPECT_EQ(d.words[0].colour, 0x0F);
         EXPECT_TRUE(d.words[0].Contains(L"else", 4));
         EXPECT_FALSE(d.words[0].Contains(L"IF", 2));
         EXPECT_EQ(d.words[1].colour, 0x06);
         EXPECT_TRUE(d.words[1].Contains(L"SELECT", 6));
         EXPECT_TRUE(d.words[1].Contains(L"select", 6));
     }},
    {"characters beyond one byte match only themselves, never the byte their low bits spell",
     "wordchars: \u012D\nsymbols: yellow: +\u0141",
     [](SyntaxDef& d) {
         // U+012D has low byte 0x2D, the code of '-'. The set must hold the whole wide character,
         // so '-' stays out.
         EXPECT_TRUE(d.wordChars.Contains(L'\u012D'));
         EXPECT_FALSE(d.wordChars.Contains(L'-'));
         ASSERT_EQ(d.symbols.size(), 1u);
         EXPECT_TRUE(d.symbols[0].Contains(L'+'));
         EXPECT_TRUE(d.symbols[0].Contains(L'\u0141'));
         // U+012B, U+022B and 0xDC2B share the low byte 0x2B of '+', and U+0241 shares the low
         // byte of U+0141 with 'A'. None of them was listed, so none may match.
         for (wchar_t c : {L'\u012B', L'\u022B', wchar_t(0xDC2B), L'A', L'\u0241'})
             EXPECT_FALSE(d.symbols[0].Contains(c)) << int(c);
     }},
    {"symbols and number", "symbols: yellow on blue: ();:\nnumber: bright cyan",
     [](SyntaxDef& d) {
         ASSERT_EQ(d.symbols.size(), 1u);
         // 'yellow on blue' puts blue (1) in the high nibble and yellow (6) in the low one, giving
         // 0x16. 'bright cyan' gives 0x0B.
         EXPECT_EQ(d.symbols[0].colour, 0x16);
         EXPECT_TRUE(d.symbols[0].Contains(L':'));
         EXPECT_TRUE(d.symbols[0].Contains(L';'));
         EXPECT_FALSE(d.symbols[0].Contains(L'x'));
         ASSERT_EQ(d.numbers.size(), 1u);
         EXPECT_EQ(d.numbers[0].colour, 0x0B);
         // A rule without a context list applies at the top level.
         EXPECT_TRUE(d.numbers[0].context.topLevel);
     }},
    {"blockcomment with flags i and l", "blockcomment/il: cyan: REM( : )",
     [](SyntaxDef& d) {
         // Flag i clears caseSensitive and flag l sets endsAtLineEnd. 'cyan' gives 0x03, and name
         // is the kind word.
         const CSyntaxBlock* b = Block(d, 0);
         ASSERT_TRUE(b);
         EXPECT_EQ(b->name, L"blockcomment");
         EXPECT_EQ(b->start, L"REM(");
         EXPECT_EQ(b->endText, L")");
         EXPECT_FALSE(b->caseSensitive);
         EXPECT_TRUE(b->endsAtLineEnd);
         EXPECT_EQ(b->colour, 0x03);
     }},
    {"linecomment ends at the line end", "linecomment: blue: #",
     [](SyntaxDef& d) {
         // Without flags a line comment is case-sensitive, yet endsAtLineEnd is still set, by its
         // kind rather than by a flag.
         const CSyntaxLineComment* c = LineComment(d, 0);
         ASSERT_TRUE(c);
         EXPECT_EQ(c->name, L"linecomment");
         EXPECT_EQ(c->start, L"#");
         EXPECT_TRUE(c->endsAtLineEnd);
         EXPECT_TRUE(c->caseSensitive);
     }},
    {"string escape: explicit, else the escape line before it",
     "escape: \\ :\nstring: green: \" : \"\nstring: red: ' : ' : ~\nescape: ^ :\nstring: red: < : >",
     [](SyntaxDef& d) {
         // Only the three strings become elements. Escape lines add none of their own; they set
         // the escape for later string lines. The first string takes '\\' from the escape line
         // before it. The second string uses its own fourth field '~'. The third string takes '^'
         // from the newer escape line.
         ASSERT_EQ(d.elements.size(), 3u);
         EXPECT_EQ(String(d, 0)->opening, L'"');
         EXPECT_EQ(String(d, 0)->escape, L'\\');
         EXPECT_EQ(String(d, 1)->escape, L'~');
         EXPECT_EQ(String(d, 2)->closing, L'>');
         EXPECT_EQ(String(d, 2)->escape, L'^');
         EXPECT_EQ(String(d, 0)->name, L"string");
     }},
    {"state with its name, start and end", "state/l: red: Heredoc : <<EOF : EOF",
     [](SyntaxDef& d) {
         // For state the first field after the colour is the name, so name is 'Heredoc' rather
         // than the kind. Without i it stays case-sensitive.
         const CSyntaxBlock* b = Block(d, 0);
         ASSERT_TRUE(b);
         EXPECT_EQ(b->name, L"Heredoc");
         EXPECT_EQ(b->start, L"<<EOF");
         EXPECT_EQ(b->endText, L"EOF");
         EXPECT_TRUE(b->endsAtLineEnd);
         EXPECT_TRUE(b->caseSensitive);
     }},
    {"statechange actions, targets resolved without regard to case, \\ escapes",
     "state: red: tag : < : >\n"
     "statechange(tag): white: \\: : push : TAG\n"
     "statechange(tag)/i: white: end : pop :\n"
     "statechange: white: x : other : tag\n"
     "statechange: white: y : push : nowhere",
     [](SyntaxDef& d) {
         // The fields are trigger, action and target. '\\:' escapes the colon, so the trigger is
         // ':' rather than an empty field. 'TAG' resolves to the state 'tag' whatever the case.
         // 'other' gives ChangeReplace, and a rule without a list is top-level. An unknown target
         // such as 'nowhere' still loads, with a null target.
         ASSERT_EQ(d.stateChanges.size(), 4u);
         const auto& c = d.stateChanges;
         EXPECT_EQ(c[0].trigger, L":");
         EXPECT_EQ(c[0].type, ChangePush);
         EXPECT_EQ(c[0].target, d.elements[0].get());
         EXPECT_EQ(c[1].type, ChangePop);
         EXPECT_FALSE(c[1].caseSensitive);
         EXPECT_EQ(c[2].type, ChangeReplace);
         EXPECT_EQ(c[2].target, d.elements[0].get());
         EXPECT_TRUE(c[2].context.topLevel);
         EXPECT_EQ(c[3].target, nullptr);
     }},
    {"context lists: empty name, names, everywhere",
     "string(, blockcomment ): green: \" : \"\nnumber(*): red\nnumber(string): red",
     [](SyntaxDef& d) {
         // In 'string(, blockcomment )' the empty first name means the top level. The second name
         // is trimmed and stored as a name id, which equals NameId of 'BlockComment', so names
         // match without regard to case.
         const CSyntaxContext& ctx = d.elements[0]->context;
         EXPECT_TRUE(ctx.topLevel);
         EXPECT_FALSE(ctx.everywhere);
         ASSERT_EQ(ctx.names.size(), 1u);
         EXPECT_EQ(ctx.names[0], d.NameId(L"BlockComment"));
         // '*' sets everywhere. 'number(string)' clears topLevel, so its context accepts the
         // string element but not a null element.
         EXPECT_TRUE(d.numbers[0].context.everywhere);
         EXPECT_FALSE(d.numbers[1].context.topLevel);
         EXPECT_TRUE(d.numbers[1].context.Test(d.elements[0].get()));
         EXPECT_FALSE(d.numbers[1].context.Test(nullptr));
     }},
    {"a trailing backslash continues the line", "words: white: alpha \\\nbeta\\\n gamma\nnumber: red",
     [](SyntaxDef& d) {
         // Backslash and newline join three physical lines into one words line. 'beta' is a word
         // of its own even with the backslash right after it, because the next line starts with a
         // space. The number line after the join stays separate.
         ASSERT_EQ(d.words.size(), 1u);
         EXPECT_TRUE(d.words[0].Contains(L"alpha", 5));
         EXPECT_TRUE(d.words[0].Contains(L"beta", 4));
         EXPECT_TRUE(d.words[0].Contains(L"gamma", 5));
         EXPECT_EQ(d.numbers.size(), 1u);
     }},
    {"malformed lines are skipped, the lines around them kept",
     "number: red\n"
     "words: purple: lost\n"            // unknown colour word
     "blockcomment: cyan: /*\n"         // no end field
     "blockcomment: cyan: : */\n"       // empty start
     "statechange: red:  : push : x\n"  // empty trigger
     "string: green: \"\n"              // no closing character
     "linecomment: blue:\n"             // no start text
     "frobnicate: red: x\n"             // no such kind
     "words(string: red: x\n"           // unclosed context list
     "no colon here\n"
     "symbols: yellow: ;",
     [](SyntaxDef& d) {
         // Only the first and last lines load. A rejected rule line leaves nothing behind, not
         // even an entry in problems.
         EXPECT_EQ(d.numbers.size(), 1u);
         EXPECT_TRUE(d.words.empty());
         EXPECT_TRUE(d.elements.empty());
         EXPECT_TRUE(d.stateChanges.empty());
         EXPECT_EQ(d.symbols.size(), 1u);
         EXPECT_TRUE(d.problems.empty());
     }},
};

TEST_F(SyntaxDefTest, RuleLinesLoadAsTheirKind) {
    for (const RuleCase& c : rule_cases) {
        SCOPED_TRACE(c.name);
        // Reset so that one row's rules don't carry over into the next row.
        def = SyntaxDef();
        // The header's *.t matches the default file name dir/sample.t. The final newline ends the
        // last rule line.
        ASSERT_TRUE(Load(std::string("[Test:*.t]\n") + c.lines + "\n"));
        c.check(def);
    }
}

TEST_F(SyntaxDefTest, SectionsAreChosenByTheFileNameAlone) {
    const std::string text =
        "[Colour Classes]\nKeyword : bright white on blue\n"
        "[First: *.t]\nwords: keyword: one\n"
        "[Other: *.x]\nwords: red: never\n"
        "[No mask]\nwords: red: never\n"
        "[Second: sam*]\nwords: yellow: two\n"
        "[Broken: *.t\nwords: red: never\n";
    // As dir/sample.t, both First (*.t) and Second (sam*) match. Other, the section without a mask
    // and the unclosed header are skipped, along with their lines. The line after the unclosed
    // header doesn't join Second either.
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(def.words.size(), 2u);
    EXPECT_TRUE(def.words[0].Contains(L"one", 3));
    // The class name 'Keyword' works as a colour word: bright white on blue gives 0x1F.
    EXPECT_EQ(def.words[0].colour, 0x1F);
    EXPECT_TRUE(def.words[1].Contains(L"two", 3));

    def = SyntaxDef();
    // The file name is other.y, which no mask fits, even though sam* would fit the whole path.
    // Load returns false and nothing is defined.
    EXPECT_FALSE(Load(text, "sample.c/other.y"));
    EXPECT_TRUE(def.words.empty());
}

TEST_F(SyntaxDefTest, LinesAreReadWholeHoweverLong) {
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += " w" + std::to_string(i);
    // The words line is longer than 1023 bytes. It must load whole, and the number line after it
    // must still load as a rule of its own.
    ASSERT_GT(words.size(), 1023u);
    ASSERT_TRUE(Load("[T:*.t]\nwords: red:" + words + "\nnumber: red\n"));
    ASSERT_EQ(def.words.size(), 1u);
    EXPECT_TRUE(def.words[0].Contains(L"w0", 2));
    EXPECT_TRUE(def.words[0].Contains(L"w399", 4));
    EXPECT_EQ(def.numbers.size(), 1u);
}

TEST_F(SyntaxDefTest, IncludesAreReadInPlaceRelativeToTheMainFile) {
    // The include's relative path is resolved against the main file's directory, the scratch
    // directory.
    std::filesystem::create_directory(scratch / "rules");
    scratch.Write("rules/more.ini", "words: red: included\n[Extra: *.t]\nnumber: red\n");
    ASSERT_TRUE(Load("[T:*.t]\nwords: red: before\n!include rules/more.ini\nwords: red: after\n"));
    // The included lines take the include's place, so the order is before, included, after. The
    // number rule comes from the included [Extra] section, which matches *.t.
    ASSERT_EQ(def.words.size(), 3u);
    EXPECT_TRUE(def.words[1].Contains(L"included", 8));
    // The included file's section stays in force after the include.
    EXPECT_TRUE(def.words[2].Contains(L"after", 5));
    EXPECT_EQ(def.numbers.size(), 1u);
    EXPECT_TRUE(def.problems.empty());
}

TEST_F(SyntaxDefTest, IncludeCyclesAndMissingFilesGiveOneProblemEach) {
    scratch.Write("a.ini", "words: red: a\n!include b.ini\n");
    scratch.Write("b.ini", "words: red: b\n!include a.ini\n");
    // The self-include of qvsyntax.ini gives one problem. The cycle a.ini to b.ini to a.ini is
    // reported once, at a.ini, after both files' words have loaded. missing.ini gives one problem
    // with its path. Loading still returns true, and the number line after the includes loads.
    ASSERT_TRUE(Load("[T:*.t]\n!include qvsyntax.ini\n!include a.ini\n!include missing.ini\nnumber: red\n"));
    EXPECT_EQ(def.words.size(), 2u);
    EXPECT_EQ(def.numbers.size(), 1u);
    ASSERT_EQ(def.problems.size(), 3u);
    EXPECT_EQ(def.problems[0].message, Westring(L"The file includes itself"));
    EXPECT_EQ(def.problems[1].path, Westring((scratch / "a.ini").c_str()));
    EXPECT_EQ(def.problems[2].path, Westring((scratch / "missing.ini").c_str()));
}

TEST_F(SyntaxDefTest, AMissingMainFileIsSilentAndDefinesNothing) {
    // A main file that doesn't exist returns false and adds no problem. A path that is a directory
    // also returns false, but records one problem.
    EXPECT_FALSE(def.Load(Westring((scratch / "none.ini").c_str()), Westring(L"a.t"), Default));
    EXPECT_TRUE(def.problems.empty());
    EXPECT_FALSE(def.Load(Westring(scratch.path().c_str()), Westring(L"a.t"), Default));
    EXPECT_EQ(def.problems.size(), 1u);
}

}  // namespace
