/*
 * Checks the string helpers from core/strutil.h with table-driven cases: integer-to-text
 * conversion in any radix, bounded printf formatting, tab expansion, trimming of fixed-width
 * blank-padded fields, CSV field parsing, and shell quoting of file names. E and W copy each
 * result into a std::string or std::wstring so gtest can compare it and print it on failure. The
 * quoting tests also run quoted names through /bin/sh. They do this in a scratch directory holding
 * files that wildcards would match, and expect the shell to print back the exact original name.
 */
#include "core/strutil.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// Copies the characters up to the terminating NUL, which is all that gtest needs to compare
// against a literal; W does the same for wide strings.
std::string E(const Estring& s) { return s.c_str(); }
std::wstring W(const Westring& s) { return s.c_str(); }

TEST(StrUtil, IntToStr) {
    EXPECT_EQ(E(IntToStr(0L)), "0");
    EXPECT_EQ(E(IntToStr(-42L)), "-42");
    EXPECT_EQ(E(IntToStr(LONG_MAX)), "9223372036854775807");

    // 1295 = 35·36 + 35, so both base-36 digits are Z. INT64_MIN has no positive counterpart in
    // int64_t, so its rows check that the digits come out right for the one value whose magnitude
    // does not fit the type.
    const struct {
        std::int64_t value;
        int radix;
        const char* text;
    } cases[] = {
        {255, 16, "FF"},
        {-255, 16, "-FF"},
        {35, 36, "Z"},
        {5, 2, "101"},
        {0, 2, "0"},
        {1295, 36, "ZZ"},
        {-8, 8, "-10"},
        {INT64_MIN, 10, "-9223372036854775808"},
        {INT64_MIN, 2, "-1000000000000000000000000000000000000000000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(E(IntToStr(c.value, c.radix)), c.text) << c.value << " radix " << c.radix;
}

TEST(StrUtil, EsprintfFormatsAndCutsAt1023Bytes) {
    // A 2000-character argument shows that the output is cut at 1023 bytes instead of growing to
    // fit.
    EXPECT_EQ(E(esprintf("%d-%s-%05.1f", 7, "x", 2.5)), "7-x-002.5");
    std::string long_text(2000, 'y');
    Estring cut = esprintf("%s", long_text.c_str());
    EXPECT_EQ(cut.strlen(), 1023);
}

TEST(StrUtil, ExpandTabs) {
    // Columns advance to the next multiple of tabsize. In "ab\tc\td" with size 8, the first tab
    // moves from column 2 to 8 (six spaces), and the second moves from 9 to 16 (seven spaces). A
    // non-ASCII character counts as one column, as the last wide row shows.
    const struct {
        const wchar_t* text;
        int tabsize;
        const wchar_t* expanded;
    } cases[] = {
        {L"a\tb", 4, L"a   b"},         // after one character: three spaces
        {L"abcd\tx", 4, L"abcd    x"},  // at a multiple of 4: four spaces
        {L"\t\t", 4, L"        "},     {L"ab\tc\td", 8, L"ab      c       d"},
        {L"no tabs", 4, L"no tabs"},   {L"\u00e9\tx", 2, L"\u00e9 x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W(ExpandTabs(Westring(c.text), c.tabsize)), c.expanded);
    // The Estring overload follows the same column rule as the wide one.
    EXPECT_EQ(E(ExpandTabs(Estring("x\ty"), 4)), "x   y");
}

TEST(StrUtil, FromBStr) {
    // The second argument is the field width, and only that many bytes are taken. Trailing blanks
    // and tabs are dropped and leading ones kept. An embedded NUL ends the field early, and an
    // all-blank field gives an empty string.
    EXPECT_EQ(E(FromBStr("name    ", 8)), "name");
    EXPECT_EQ(E(FromBStr("  x  \t", 6)), "  x");
    EXPECT_EQ(E(FromBStr("abcdef", 3)), "abc");
    EXPECT_EQ(E(FromBStr("abc\0zz", 6)), "abc");
    EXPECT_EQ(E(FromBStr("     ", 5)), "");
}

// The loop ends only because each ParseCSVField call removes the field it returns, together with
// its separating comma, from rest. For "plain,,x" the second call sees ",x" and returns an empty
// field.
std::vector<std::string> all_fields(const char* text) {
    Estring rest(text);
    std::vector<std::string> fields;
    while (!rest.empty())
        fields.push_back(E(ParseCSVField(rest)));
    return fields;
}

TEST(StrUtil, ParseCSVField) {
    using Fields = std::vector<std::string>;
    // A backslash followed by up to three decimal digits gives that byte value. So \44 is a comma,
    // \065 and \66 are A and B, and \1234 is byte 123 followed by a literal 4. Inside quotes a
    // doubled quote stands for one quote, a newline is dropped, and a quote left open runs to the
    // end of the text.
    const struct {
        const char* text;
        Fields fields;
    } cases[] = {
        {"\"a,b\",c\\44d", {"a,b", "c,d"}},
        {"plain,,x", {"plain", "", "x"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\\,b", {"a,b"}},
        {"\\065\\66x", {"ABx"}},
        {"\\300", {","}},      // 300 modulo 256
        {"\\1234", {"{4"}},    // at most three digits
        {"\"\\\"\"", {"\""}},  // backslashes work inside quotes
        {"line\nfeed", {"linefeed"}},
        {"end\\", {"end\\"}},  // a final backslash is itself
        {"\"open,quote", {"open,quote"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(all_fields(c.text), c.fields) << c.text;
}

TEST(StrUtil, ParseCSVFieldPointerForms) {
    // The pointer overloads advance the caller's pointer past the field and its comma, and leave
    // it on the terminating NUL after the last field.
    const char* p = "one,two";
    EXPECT_EQ(E(ParseCSVField(p)), "one");
    EXPECT_STREQ(p, "two");
    EXPECT_EQ(E(ParseCSVField(p)), "two");
    EXPECT_EQ(*p, '\0');

    // Exactly sized, so reading past the end is caught by the sanitizer.
    const char text[] = "x\\";
    auto exact = std::make_unique<char[]>(sizeof text);
    std::memcpy(exact.get(), text, sizeof text);
    char* q = exact.get();
    EXPECT_EQ(E(ParseCSVField(q)), "x\\");
    // With a trailing backslash the pointer stops at offset 2, on the NUL, so parsing never moves
    // past the terminator of the exactly sized buffer.
    EXPECT_EQ(q, exact.get() + 2);
}

TEST(StrUtil, QuoteNameForms) {
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"plain.txt", "plain.txt"}, {"a b", "a\\ b"},       {"it's", "it\\'s"},
        {"*?#\t", "\\*\\?\\#\\\t"}, {"$(x)", "\\$\\(x\\)"}, {"a\nb", "'a\nb'"},
        {"it's\r", "'it'\\''s\r'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(E(QuoteName(Estring(c.name))), c.quoted);
        EXPECT_EQ(E(DequoteName(Estring(c.quoted))), c.name);
    }
    // Non-ASCII characters pass through untouched; only the space is escaped.
    EXPECT_EQ(W(QuoteName(Westring(L"\u00e9 \u00fc"))), L"\u00e9\\ \u00fc");
    EXPECT_EQ(W(DequoteName(Westring(L"\u00e9\\ \u00fc"))), L"\u00e9 \u00fc");
}

// Runs printf %s with the quoted name through /bin/sh in a directory where
// unprotected wildcards would expand, and returns what the shell printed.
std::string through_shell(const std::string& directory, const Estring& quoted) {
    // quoted is pasted into the command as it stands, so the shell's splitting, globbing and
    // expansions all act on it. printf %s adds no newline, so the output should equal the name
    // byte for byte.
    std::string command = "cd " + directory + " && printf %s " + quoted.c_str();
    FILE* shell = popen(command.c_str(), "r");
    if (!shell)
        return "<popen failed>";
    std::string output;
    char buffer[256];
    std::size_t n;
    // Reads until EOF; pclose then waits for the shell to exit.
    while ((n = std::fread(buffer, 1, sizeof buffer, shell)) > 0)
        output.append(buffer, n);
    pclose(shell);
    return output;
}

TEST(StrUtil, QuotedNamesSurviveTheShell) {
    ScratchDir scratch("qv-quote");
    ASSERT_TRUE(scratch.ok());
    const std::string& directory = scratch.path();
    // Files that "*", "?" and "[ab]" would expand to.
    for (const char* file : {"a", "b", "ab"}) {
        std::string path = scratch / file;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    const std::string every_special = " !$~`[]{}()\\'\"<>&|;*?#\t";
    // Unprotected, "*" and "[ab]" would match the files just made, "~root" would expand to a home
    // directory, "#comment" would start a comment, and $HOME and $PATH would be replaced. "-n"
    // follows the %s format, so printf prints it as text.
    const std::string names[] = {
        every_special,
        "x" + every_special + "y",
        "~root",
        "#comment",
        "*",
        "[ab]",
        "a\nb",
        "line\nwith 'quotes' and $HOME\r",
        "caf\xc3\xa9 $PATH",
        "-n",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(through_shell(directory, QuoteName(Estring(name.c_str()))), name);
    }
    Westring wide(L"\u00e9t\u00e9 (copy) & 'more'");
    // The name is quoted in its wide form and only then converted to UTF-8, and the result is
    // compared with the original's UTF-8 bytes.
    EXPECT_EQ(through_shell(directory, QuoteName(wide).ToUTF8()), E(wide.ToUTF8()));
}

}  // namespace
