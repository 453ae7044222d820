// Colouring lines by a definition: the colour of every cell for lines that
// show the rules' edge cases, constructs that stay open across lines, and
// states saved at a line start giving the same colours as colouring from
// the start.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "viewer/syntax_highlighter.h"

namespace {

// The highlighter's base attribute. Cells that no rule colours get it and read as '.'.
constexpr unsigned char Default = 0x07;
constexpr int TabWidth = 8;

// One letter a colour, so that a row of cells reads as a row of letters.
const std::map<int, char> letters = {
    {0x07, '.'}, {0x0F, 'K'}, {0x0D, 'I'}, {0x0B, 'N'}, {0x06, 'Y'}, {0x0A, 'S'},
    {0x02, 'Q'}, {0x03, 'C'}, {0x09, 'L'}, {0x04, 'T'}, {0x05, 'A'}, {0x0C, 'X'},
};

// The green string carries its own escape '~'. blockcomment(,string) applies at the top level and
// inside strings, while the backtick string applies only inside a line comment. The states attr,
// other and nested have empty start and end texts and are reached through the statechange push and
// replace rules.
const char* const definition =
    "[Test: *.t]\n"
    "wordchars: _\n"
    "words: bright white: if else while\n"
    "words/i: bright magenta: select from\n"
    "number: bright cyan\n"
    "symbols: yellow: ()[]{};=\n"
    "escape: \\ :\n"
    "string: bright green: \" : \"\n"
    "string: green: ' : ' : ~\n"
    "blockcomment(,string): cyan: /* : */\n"
    "linecomment: bright blue: //\n"
    "string(linecomment): bright green: ` : `\n"
    "state: red: tag : < : >\n"
    "state: magenta: attr : :\n"
    "state: magenta: other : :\n"
    "statechange(tag): bright red: ! : push : attr\n"
    "statechange(attr): bright red: ? : pop :\n"
    "statechange(attr): bright red: @ : replace : other\n"
    "statechange: bright red: ^ : pop :\n"
    "statechange: bright red: { : push : nested\n"
    "state: magenta: nested : :\n"
    "statechange(nested): bright red: { : push : nested\n"
    "statechange(nested): bright red: } : pop :\n";

struct Line {
    const wchar_t* text;
    const char* colours;  // one letter a cell
};

struct RunCase {
    const char* name;
    std::vector<Line> lines;  // coloured one after the other from the top level
};

// An attribute missing from the table shows as '?', so an unexpected colour fails visibly.
std::string Letters(const CellString& cells) {
    std::string out;
    for (int i = 0; i < cells.length(); ++i) {
        auto it = letters.find(cells[i].attr);
        out += it == letters.end() ? '?' : it->second;
    }
    return out;
}

class SyntaxHighlighterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        path = Westring(scratch.Write("qvsyntax.ini", definition).c_str());
        // The name sample.t matches the [Test: *.t] section.
        ASSERT_TRUE(highlighter.LoadDef(path, Westring(L"sample.t")));
    }
    CellString Colour(const wchar_t* text) {
        CellString cells;
        // The cell limit 1 << 20 is far above any line here, so no cell is cut off.
        highlighter.ProcessLine(text, int(std::wcslen(text)), TabWidth, cells, 1 << 20);
        return cells;
    }
    void ExpectRuns(std::span<const RunCase> cases) {
        for (const RunCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts at the top level. Its lines then share whatever state the previous
            // line leaves open.
            highlighter.LoadState(nullptr);
            for (const Line& line : c.lines) {
                SCOPED_TRACE(Westring(line.text).ToUTF8().c_str());
                EXPECT_EQ(Letters(Colour(line.text)), line.colours);
            }
        }
    }
    ScratchDir scratch;
    Westring path;
    SyntaxHighlighter highlighter{Default};
};

// In 'else_ 0x1F', '_' is a word character, so 'else_' is one plain word, and '0x1F' is coloured
// as a number in all four cells. Inside '<a!b?c>d', '<' opens tag (T), '!' pushes attr (X, then
// A), '?' pops back to tag and '>' closes it. In '<a!b@c', '@' replaces attr with other, which
// stays open onto the next line until '>' ends tag.
const RunCase run_cases[] = {
    {"keywords, numbers, symbols and other words",
     {{L"if (x1 == 12) else_ 0x1F;", "KK.Y...YY.NNY.......NNNNY"}}},
    {"case-insensitive words in any case, the others only exact",
     {{L"SELECT Select select IF if", "IIIIII.IIIIII.IIIIII....KK"}}},
    {"a string with an escaped closing character goes on", {{L"\"a\\\"b\" if", "SSSSSS.KK"}}},
    {"a string's own escape; words and symbols inside it take its colour", {{L"'if~'(\\' ;", "QQQQQQQQ.Y"}}},
    {"a block comment across lines, and one inside a string",
     {{L"x /* if", "..CCCCC"}, {L"still */ if", "CCCCCCCC.KK"}, {L"\"a/*b*/c\"", "SSCCCCCSS"}}},
    {"a line comment ends at the line end, even inside a string it holds",
     {{L"if // c `open", "KK.LLLLLSSSSS"}, {L"if", "KK"}}},
    {"tabs go to the next stop in the colour around them", {{L"\tif/*\tx*/", "........KKCCCCCCCCC"}}},
    {"BEL and BS are one blank each", {{L"a\a\bb", "...."}}},
    {"a character beyond one byte is neither the word character nor the symbol its low byte spells",
     {{L"\u0178if x=\u013D", ".KK..Y."}}},
    {"states: push nests, pop goes back, the start's end closes, replace swaps the top",
     {{L"<a!b?c>d", "TTXAXTT."}, {L"<a!b@c", "TTXAXA"}, {L"d>", "AA"}}},
    {"pop at the top level does nothing", {{L"^if", "XKK"}}},
};

// Rules that only their order or letter case tells apart: the first word
// list holding a word colours it whether the lists count case or not, and
// a case-insensitive start opens at any letter that folds to its first
// (here the long s, whose upper case is S).
const char* const order_definition =
    "[Order: *.t]\n"
    "words: bright white: while\n"
    "words/i: bright magenta: from\n"
    "words/i: red: WHILE from\n"
    "linecomment/i: bright blue: \xC5\xBFtop\n";

// 'While' isn't in the exact first list, so it falls to the red /i list (T). 'FROM' matches the
// earlier magenta list. 'top' lacks the start's first letter and stays plain.
const RunCase order_cases[] = {
    {"an earlier list wins, exact or folded", {{L"while While FROM", "KKKKK.TTTTT.IIII"}}},
    {"a folded start opens at either ASCII case and at itself",
     {{L"x STOP y", "..LLLLLL"}, {L"stop", "LLLL"}, {L"\u017Ftop", "LLLL"}, {L"top", "..."}}},
};

TEST_F(SyntaxHighlighterTest, LinesGetTheColoursOfTheirRules) { ExpectRuns(run_cases); }

TEST_F(SyntaxHighlighterTest, OrderAndLetterCaseDecideBetweenRules) {
    const std::string order_path = scratch.Write("order.ini", order_definition);
    // This replaces the definition loaded in SetUp. ExpectRuns resets the state for each case.
    ASSERT_TRUE(highlighter.LoadDef(Westring(order_path.c_str()), Westring(L"sample.t")));
    ExpectRuns(order_cases);
}

TEST_F(SyntaxHighlighterTest, TheCharactersAreKeptWithTabsExpanded) {
    const CellString cells = Colour(L"\tif\a");
    // The tab becomes eight blanks and BEL one blank.
    EXPECT_EQ(cells.Text(), Westring(L"        if "));
}

TEST_F(SyntaxHighlighterTest, CellsStopAtTheLimitEvenInsideATabButTheStateGoesOn) {
    CellString cells;
    // Only 16 characters are passed. 'abcdefghi' fills nine cells and the tab would run to 16, but
    // the cells stop at 10. The text after the cut still opens the block comment, so the depth is
    // 1.
    highlighter.ProcessLine(L"abcdefghi\tx /* c", 16, TabWidth, cells, 10);
    EXPECT_EQ(cells.length(), 10);
    EXPECT_EQ(highlighter.State().Depth(), 1u);
}

TEST_F(SyntaxHighlighterTest, WithoutAMatchingSectionTheLineIsPlainWithTabsExpanded) {
    // sample.c matches no section: LoadDef returns false, and later lines are coloured plainly
    // with Default.
    EXPECT_FALSE(highlighter.LoadDef(path, Westring(L"sample.c")));
    const CellString cells = Colour(L"if\t/*x");
    EXPECT_EQ(cells.Text(), Westring(L"if      /*x"));
    EXPECT_EQ(Letters(cells), std::string(11, '.'));
}

TEST_F(SyntaxHighlighterTest, DisablingKeepsTheDefinitionForLater) {
    highlighter.Disable();
    EXPECT_FALSE(highlighter.Enabled());
    EXPECT_EQ(Letters(Colour(L"if")), "..");
    // Both words lists are still held after Disable.
    EXPECT_EQ(highlighter.Def().words.size(), 2u);
}

TEST_F(SyntaxHighlighterTest, EndlessPushesStayWithinTheDepthCapAndKeepColouring) {
    for (int i = 0; i < 500; ++i)
        Colour(L"{{");
    EXPECT_EQ(highlighter.State().Depth(), CContextStack::MaxDepth);
    // Inside nested, 'x' takes magenta (A) and '}' pops in bright red (X).
    EXPECT_EQ(Letters(Colour(L"x}")), "AX");
}

TEST_F(SyntaxHighlighterTest, ReloadingStartsAtTheTopLevel) {
    Colour(L"/* open");
    ASSERT_EQ(highlighter.State().Depth(), 1u);
    ASSERT_TRUE(highlighter.LoadDef(path, Westring(L"sample.t")));
    // LoadDef drops the open block comment, so 'if' is a keyword again.
    EXPECT_EQ(highlighter.State().Depth(), 0u);
    EXPECT_EQ(Letters(Colour(L"if")), "KK");
}

TEST_F(SyntaxHighlighterTest, ResumingFromASavedStateColoursAsFromTheStart) {
    const std::vector<const wchar_t*> text = {
        L"if (a) /* one", L"two */ \"three", L"four\\\" /* five */ \"",
        L"<x!y{z",        L"q{r}s?t>",       L"// `six",
        L"select 7;",     L"'eight~'",       L"/*",
        L"*/ else",
    };
    std::vector<std::unique_ptr<SyntaxHighlighterState>> states;
    std::vector<std::string> from_start;
    highlighter.LoadState(nullptr);
    for (const wchar_t* line : text) {
        // Saving before colouring gives the state at that line's start.
        states.push_back(highlighter.SaveState());
        from_start.push_back(Letters(Colour(line)));
    }
    for (std::size_t start = 0; start < text.size(); ++start) {
        highlighter.LoadState(nullptr);
        // The noise leaves a comment, a string and nesting open. LoadState must replace all of
        // this, not add to it.
        Colour(L"/* \"{{ noise to be replaced by the saved state");
        highlighter.LoadState(states[start].get());
        for (std::size_t i = start; i < text.size(); ++i)
            EXPECT_EQ(Letters(Colour(text[i])), from_start[i]) << "from line " << start << ", line " << i;
    }
}

}  // namespace
