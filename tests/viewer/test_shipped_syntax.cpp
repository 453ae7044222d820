// The definition file qv ships: every rule line loads (none is swallowed
// by a continuation or skipped as malformed), and each language colours a
// sample of itself as it should.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "viewer/syntax_highlighter.h"
#include "viewer/syntax_ini_stack.h"

namespace {

// Colour for text that no rule colours; the loader and the highlighter both get it, and an
// expectation with an empty class checks for it.
constexpr unsigned char Default = 0x1B;
// QV_TEST_SOURCE_DIR must expand to a string literal for this concatenation.
const std::string shipped = QV_TEST_SOURCE_DIR "/data/qvsyntax.ini";

// A fragment of a sample line and the colour class it must show in.
struct Expect {
    // Index into the sample's lines.
    int line;
    // Matched at its first occurrence in the highlighted row; leading blanks are part of it, so
    // their colour is checked too.
    const char* fragment;
    // A class name from the definition file, or empty for the default colour.
    const char* colour_class;
};

struct Sample {
    const char* language;  // as the section header names it
    // The loader is expected to pick this language's section from this name.
    const char* file_name;
    std::vector<const char*> lines;
    std::vector<Expect> expect;
};

// Rows are highlighted in order, so constructs spanning lines, such as the C block comment and the
// Python triple-quoted string, test the state carried from one line to the next.
const Sample samples[] = {
    {"C and C++",
     "main.cpp",
     {"#include <stdio.h>", "int main(void) { /* start", "  end */ return printf(\"%d\\n\", 42); } // done"},
     {{0, "#include <stdio.h>", "Preprocessor"},
      {1, "int", "Type"},
      {1, "/* start", "Comment"},
      {2, "end */", "Comment"},
      {2, "return", "Keyword"},
      {2, "\"%d\\n\"", "String"},
      {2, "42", "Number"},
      {2, "// done", "Comment"},
      {2, "printf", ""}}},
    {"Shell script",
     "build.sh",
     {"if [ $# -gt 1 ]; then # count", "  echo \"n=${n} \\\"q\\\"\" 'a\\' 2"},
     {{0, "if", "Keyword"},
      {0, "$#", "Variable"},
      {0, "1", "Number"},
      {0, "then", "Keyword"},
      {0, "# count", "Comment"},
      {1, "echo", "Keyword"},
      {1, "\"n=", "String"},
      {1, "${n}", "Variable"},
      {1, " \\\"q\\\"\"", "String"},
      {1, "'a\\'", "String"},
      {1, "2", "Number"}}},
    {"Python",
     "tool.py",
     {"def f(x): # doc", "    \"\"\"Long", "    text\"\"\" ; return 'it''s' + 0x10"},
     {{0, "def", "Keyword"},
      {0, "# doc", "Comment"},
      {1, "\"\"\"Long", "String"},
      {2, "    text\"\"\"", "String"},
      {2, "return", "Keyword"},
      {2, "'it'", "String"},
      {2, "0x10", "Number"}}},
    {"Makefile",
     "Makefile",
     {"ifeq ($(CC),gcc) # compiler", "OBJ := $(patsubst %.c,%.o,$(SRC)) 3 \"x\""},
     {{0, "ifeq", "Keyword"},
      {0, "$(CC)", "Variable"},
      {0, "# compiler", "Comment"},
      {1, "$(", "Variable"},
      {1, "patsubst", "Keyword"},
      {1, "3", "Number"},
      {1, "\"x\"", "String"}}},
    {"Ini and configuration",
     "settings.conf",
     {"[General]", "; note", "Size = 42", "Flag=yes"},
     {{0, "[General]", "Heading"},
      {1, "; note", "Comment"},
      {2, "Size", ""},
      {2, "= ", "String"},
      {2, "42", "Number"},
      {3, "yes", "Keyword"}}},
    {"JSON",
     "data.json",
     {"{\"a\\\"b\": [1, true, null] // c"},
     {{0, "\"a\\\"b\"", "String"},
      {0, "1", "Number"},
      {0, "true", "Keyword"},
      {0, "null", "Keyword"},
      {0, "[", "Symbol"},
      {0, "// c", "Comment"}}},
    {"XML and HTML",
     "page.html",
     {"<!-- note --><div class=\"x\" width=3>a &amp; b</div>"},
     {{0, "<!-- note -->", "Comment"},
      {0, " class", "Type"},
      {0, "div", "Keyword"},
      {0, "\"x\"", "String"},
      {0, "3", "Number"},
      {0, "&amp;", "Number"},
      {0, "a ", ""}}},
    {"Markdown",
     "README.md",
     {"# Title", "Some `code` and [a link](http://x) 1 <!-- c -->"},
     {{0, "# Title", "Heading"},
      {1, "`code`", "Preprocessor"},
      {1, "](http://x)", "String"},
      {1, "1", "Number"},
      {1, "<!-- c -->", "Comment"},
      {1, "Some", ""}}},
    {"Unified diff",
     "fix.patch",
     {"--- a/x.c", "@@ -1,2 +1,2 @@", " keep - this + that", "-old", "+new", "\\ No newline at end of file"},
     {{0, "--- a/x.c", "Heading"},
      {1, "@@ -1,2 +1,2 @@", "Hunk"},
      {2, " keep - this + that", ""},
      {3, "-old", "Removed"},
      {4, "+new", "Added"},
      {5, "\\ No newline", "Comment"}}},
    {"CMake",
     "CMakeLists.txt",
     {"if(WIN32) # windows", "  set(X \"${Y}/z\" 5 ON)", "endif()"},
     {{0, "if", "Keyword"},
      {0, "# windows", "Comment"},
      {1, "set", "Preprocessor"},
      {1, "\"", "String"},
      {1, "${Y}", "Variable"},
      {1, "/z\"", "String"},
      {1, "5", "Number"},
      {1, "ON", "Type"},
      {2, "endif", "Keyword"}}},
};

// Splits on newline only, so a line keeps any carriage return the file has.
std::vector<std::string> RawLines() {
    std::vector<std::string> lines;
    std::istringstream in(read_file(shipped));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// How many rule lines of each kind a section holds, as written.
std::map<std::string, int> RuleKinds(const std::string& language) {
    // A header starting with [language: switches counting on and any other header switches it off.
    // Blank lines, lines starting with a semicolon and lines without ( / or : are skipped. The
    // kind is the text before the first of those three characters, so a line beginning number(
    // counts under number.
    std::map<std::string, int> kinds;
    bool inside = false;
    for (const std::string& raw : RawLines()) {
        const std::string line = TrimBlanks(raw);
        if (line.starts_with("[")) {
            inside = line.starts_with("[" + language + ":");
            continue;
        }
        const std::size_t end = line.find_first_of("(/:");
        if (!inside || line.empty() || line[0] == ';' || end == std::string::npos)
            continue;
        ++kinds[line.substr(0, end)];
    }
    return kinds;
}

TEST(ShippedSyntaxTest, NoLineEndsInABackslash) {
    const std::vector<std::string> lines = RawLines();
    // The size check stops an unread or empty file from passing with no lines to test.
    ASSERT_GT(lines.size(), 100u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Trailing blanks, tabs and carriage returns are dropped first, so a backslash followed by
        // them is still caught.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        EXPECT_FALSE(line.ends_with("\\")) << "line " << i + 1 << ": " << lines[i];
    }
}

TEST(ShippedSyntaxTest, EveryRuleOfEveryLanguageLoads) {
    int sections = 0;
    // Headers are counted on raw lines, so only a bracket in the first column counts; the colour
    // classes section is not a language.
    for (const std::string& line : RawLines())
        sections += line.starts_with("[") && line != "[Colour Classes]";
    EXPECT_EQ(sections, int(std::size(samples))) << "every language needs a sample below";
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.language);
        std::map<std::string, int> kinds = RuleKinds(sample.language);
        // An empty map means no header matched the sample's language name.
        ASSERT_FALSE(kinds.empty());
        SyntaxDef def;
        ASSERT_TRUE(def.Load(Westring(shipped.c_str()), Westring(sample.file_name), Default));
        // Each loaded container must match the lines of its kind; blockcomment, linecomment,
        // string and state lines all load into elements.
        EXPECT_TRUE(def.problems.empty());
        EXPECT_EQ(int(def.words.size()), kinds["words"]);
        EXPECT_EQ(int(def.symbols.size()), kinds["symbols"]);
        EXPECT_EQ(int(def.numbers.size()), kinds["number"]);
        EXPECT_EQ(int(def.stateChanges.size()), kinds["statechange"]);
        EXPECT_EQ(int(def.elements.size()),
                  kinds["blockcomment"] + kinds["linecomment"] + kinds["string"] + kinds["state"]);
        // wordchars and escape lines have no container to count, but they are known kinds. The sum
        // of the known kinds equals the total only when no other kind appears.
        EXPECT_EQ(kinds["words"] + kinds["symbols"] + kinds["number"] + kinds["statechange"] +
                      kinds["blockcomment"] + kinds["linecomment"] + kinds["string"] + kinds["state"] +
                      kinds["wordchars"] + kinds["escape"],
                  [&] {
                      int n = 0;
                      for (const auto& [kind, count] : kinds)
                          n += count;
                      return n;
                  }())
            << "a rule line of an unknown kind";
    }
}

TEST(ShippedSyntaxTest, EachLanguageColoursItsSample) {
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.language);
        // A fresh highlighter per sample keeps one language's state out of the next.
        SyntaxHighlighter highlighter(Default);
        ASSERT_TRUE(highlighter.LoadDef(Westring(shipped.c_str()), Westring(sample.file_name)));
        std::vector<CellString> rows;
        for (const char* line : sample.lines) {
            const Westring text(line);
            rows.emplace_back();
            // Each line gets its own row of cells, appended before the call so rows.back() is the
            // target.
            highlighter.ProcessLine(text.c_str(), text.strlen(), 8, rows.back(), 1000);
        }
        for (const Expect& e : sample.expect) {
            SCOPED_TRACE(std::string(e.fragment) + " as " + (*e.colour_class ? e.colour_class : "text"));
            // An empty class stands for Default; any other class must exist in the definition
            // file.
            unsigned char colour = Default;
            if (*e.colour_class)
                ASSERT_TRUE(highlighter.Def().ColourSubst(e.colour_class, colour));
            const Westring line = rows[std::size_t(e.line)].Text();
            const Westring fragment(e.fragment);
            // The fragment must occur in the row, and every cell it covers must carry the colour.
            const int at = line.instr(fragment);
            ASSERT_GE(at, 0);
            for (int i = at; i < at + fragment.strlen(); ++i)
                EXPECT_EQ(rows[std::size_t(e.line)][i].attr, colour) << "cell " << i;
        }
    }
}

}  // namespace
