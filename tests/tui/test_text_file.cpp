/*
 * Checks CTextFile: how Open picks the encoding and notices a byte-order mark, how ReadTextLine
 * splits lines and records the line-end style, and that reading backwards meets the same
 * characters as reading forwards. It also checks that saved lines reproduce the file and that
 * Search agrees with a plain scan. EncodingCases is one table shared by three tests. Each case's
 * bytes are written to a scratch directory and opened with a preset format, and lines are compared
 * as UTF-8 so failures print readably.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/nls.h"
#include "support/scratch_dir.h"
#include "tui/text_file.h"

#include "console/console.h"

namespace {

using Bytes = std::string;

// Units of a wide encoding in the given byte order.
Bytes Wide(std::u32string_view text, int size, bool bigEndian) {
    // Each code point is split into size bytes by shifting, with big-endian putting the highest
    // byte first. With size 2 only the low 16 bits are kept, so UTF-16 comes out right only for
    // characters below U+10000.
    Bytes out;
    for (char32_t c : text) {
        for (int k = 0; k < size; ++k) {
            const int shift = bigEndian ? 8 * (size - 1 - k) : 8 * k;
            out += char((c >> shift) & 0xFF);
        }
    }
    return out;
}

std::string Utf8Of(const std::wstring& s) { return Westring(s.c_str()).ToUTF8().c_str(); }

class TextFileTest : public ::testing::Test {
protected:
    // The ASSERT stops the test at once if the scratch directory could not be made.
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    ScratchDir dir{"qv-text-file"};
};

struct EncodingCase {
    const char* name;
    Bytes bytes;
    EFileFormat preset;  // set before Open; Undetermined lets Open decide
    EFileFormat format;
    bool bom;
    std::vector<std::wstring> lines;
    // 0 where the cases' first line end is CR LF, and 1 where it is LF or where there is no line
    // end at all.
    int style;  // after reading every line
    // Whether the final line ended with a line end.
    bool lastTerminated;
    bool roundTrip;  // written back byte for byte
};

std::vector<EncodingCase> EncodingCases() {
    using std::string_literals::operator""s;
    // Without a mark, zero bytes placed like those of wide blanks and line feeds pick UTF-16 or
    // UTF-32 and their byte order. Valid multi-byte sequences or plain ASCII pick UTF-8, while
    // other high bytes or a stray zero byte fall back to the code page. A malformed UTF-8 byte
    // reads as U+DC00 plus the byte, so it can be written back unchanged. Cases with mixed or lone
    // line ends, or with a zero byte, are marked as not written back byte for byte.
    return {
        {"utf8 mark",
         "\xEF\xBB\xBF"
         "a\nb\xC3\xA9\n",
         Undetermined,
         Utf8,
         true,
         {L"a", L"b\u00E9"},
         1,
         true,
         true},
        {"utf16le mark",
         "\xFF\xFE"s + Wide(U"a\r\n\u00E9", 2, false),
         Undetermined,
         Utf16Le,
         true,
         {L"a", L"\u00E9"},
         0,
         false,
         true},
        {"utf16be mark",
         "\xFE\xFF"s + Wide(U"x\ny\n", 2, true),
         Undetermined,
         Utf16Be,
         true,
         {L"x", L"y"},
         1,
         true,
         true},
        {"utf32le mark",
         "\xFF\xFE\0\0"s + Wide(U"\U0001F600\n", 4, false),
         Undetermined,
         Utf32Le,
         true,
         {L"\U0001F600"},
         1,
         true,
         true},
        {"utf32be mark",
         "\0\0\xFE\xFF"s + Wide(U"q\r\n", 4, true),
         Undetermined,
         Utf32Be,
         true,
         {L"q"},
         0,
         true,
         true},
        {"utf16le by its blanks and line feeds",
         "a\0b\0 \0\n\0"s,
         Undetermined,
         Utf16Le,
         false,
         {L"ab "},
         1,
         true,
         true},
        {"utf16be by its blanks and line feeds",
         Wide(U"h i\nj", 2, true),
         Undetermined,
         Utf16Be,
         false,
         {L"h i", L"j"},
         1,
         false,
         true},
        {"utf32le by its blanks",
         Wide(U"a b\n", 4, false),
         Undetermined,
         Utf32Le,
         false,
         {L"a b"},
         1,
         true,
         true},
        {"utf8 by a sequence", "caf\xC3\xA9\n", Undetermined, Utf8, false, {L"caf\u00E9"}, 1, true, true},
        {"utf8 with damaged bytes",
         "a\xE9"
         "b\x80\n\xE2\x82\n\xF0\x9F\x98\x80\xC3",
         Utf8,
         Utf8,
         false,
         {L"a\xDCE9"
          L"b\xDC80",
          L"\xDCE2\xDC82", L"\U0001F600\xDCC3"},
         1,
         false,
         true},
        {"8-bit code page",
         "caf\xE9\r\nna\xEFve\r\n",
         Undetermined,
         CodePage,
         false,
         {L"caf\u00E9", L"na\u00EFve"},
         0,
         true,
         true},
        {"zero byte is not utf8", "a\0b\n"s, Undetermined, CodePage, false, {L"a", L"b"}, 1, true, false},
        {"ascii is utf8", "plain\n", Undetermined, Utf8, false, {L"plain"}, 1, true, true},
        {"empty", "", Undetermined, Utf8, false, {}, 1, false, true},
        {"lone CRs", "a\rb\r", Undetermined, Utf8, false, {L"a", L"b"}, 1, true, false},
        {"CR LF decides", "a\r\nb\nc", Undetermined, Utf8, false, {L"a", L"b", L"c"}, 0, false, false},
        {"LF decides", "a\nb\r\nc\n", Undetermined, Utf8, false, {L"a", L"b", L"c"}, 1, true, false},
        // The first line end with a LF decides, and this one has a CR.
        {"LF CR is one, LF LF two",
         "a\n\rb\n\nc",
         Undetermined,
         Utf8,
         false,
         {L"a", L"b", L"", L"c"},
         0,
         false,
         false},
        {"no line end at the end", "one\ntwo", Undetermined, Utf8, false, {L"one", L"two"}, 1, false, true},
    };
}

TEST_F(TextFileTest, EncodingsLinesAndLineEnds) {
    for (const EncodingCase& c : EncodingCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("f", c.bytes);
        CTextFile f;
        // Code page 1252 is the one the 8-bit cases are written for.
        f.codePage = 1252;
        f.format = c.preset;
        ASSERT_EQ(f.Open(path.c_str()), 0);
        EXPECT_EQ(f.format, c.format);
        EXPECT_EQ(f.hasBOM, c.bom);
        std::vector<std::wstring> lines;
        int length;
        while (const wchar_t* line = f.ReadTextLine(length)) {
            lines.emplace_back(line, std::size_t(length));
            // ReadTextLine signals the end with null; the cap stops the test if that never
            // happens.
            ASSERT_LE(lines.size(), 100u);
        }
        EXPECT_EQ(lines.size(), c.lines.size());
        // Only the shared prefix is compared, so a count mismatch already reported cannot index
        // past either vector.
        for (std::size_t i = 0; i < std::min(lines.size(), c.lines.size()); ++i)
            EXPECT_EQ(Utf8Of(lines[i]), Utf8Of(c.lines[i])) << "line " << i;
        EXPECT_EQ(f.lineEndStyle, c.style);
        EXPECT_EQ(f.lastLineTerminated, c.lastTerminated);
    }
}

// Every character read forwards from the start is read backwards from the
// end, at the same offsets, damaged text included.
TEST_F(TextFileTest, ReadingBackwardsMeetsTheSameCharacters) {
    // ReadChar from dataStart, which is past any mark, records each character with its starting
    // offset. ReadPrevChar from the end must give the same pairs in reverse and stop exactly at
    // dataStart. The two extra cases add stray continuation bytes and overlong or surrogate
    // sequences that the backward reader must split just as the forward one does.
    std::vector<EncodingCase> cases = EncodingCases();
    // Continuation bytes in every arrangement a damaged file may have.
    cases.push_back({"utf8 stray continuations",
                     "\x80\x80\x80\x80x\xC3\xA9\xA9\xA9\xA9\xA9\xE2\x82\xAC\x82",
                     Utf8,
                     Utf8,
                     false,
                     {},
                     0,
                     false,
                     false});
    cases.push_back({"utf8 overlong and surrogate",
                     "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80z",
                     Utf8,
                     Utf8,
                     false,
                     {},
                     0,
                     false,
                     false});
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTextFile f;
        f.format = c.preset;
        ASSERT_EQ(f.Open(dir.Write("f", c.bytes).c_str()), 0);
        std::vector<std::pair<std::int64_t, int>> forwards, backwards;
        f.position = f.dataStart;
        for (;;) {
            const std::int64_t at = f.position;
            const int ch = f.ReadChar();
            if (ch < 0)
                break;
            forwards.emplace_back(at, ch);
        }
        EXPECT_EQ(f.position, f.fileSize);
        for (;;) {
            const int ch = f.ReadPrevChar();
            if (ch < 0)
                break;
            // After ReadPrevChar, position is the start of the character it returned, matching the
            // offset recorded going forwards.
            backwards.emplace_back(f.position, ch);
        }
        EXPECT_EQ(f.position, f.dataStart);
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(forwards, backwards);
    }
}

TEST_F(TextFileTest, LinesWrittenBackAreTheFileByteForByte) {
    // Each line is saved with the lastLineTerminated value seen right after reading it, so the
    // final line gets a line end only if it had one. The mark and format are kept, and the saved
    // file must match the original byte for byte.
    for (const EncodingCase& c : EncodingCases()) {
        if (!c.roundTrip)
            continue;
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("f", c.bytes);
        CTextFile f;
        f.codePage = 1252;
        f.format = c.preset;
        ASSERT_EQ(f.Open(path.c_str()), 0);
        std::vector<std::pair<Westring, bool>> lines;
        int length;
        while (const wchar_t* line = f.ReadTextLine(length))
            lines.emplace_back(Westring::FromChars(line, length), f.lastLineTerminated);
        // BeginSave without a path writes over the file that Open read.
        ASSERT_EQ(f.BeginSave(), 0);
        for (const auto& [text, terminated] : lines)
            ASSERT_EQ(f.WriteStr(text, terminated), 0);
        ASSERT_EQ(f.EndSave(), 0);
        EXPECT_EQ(read_file(path), c.bytes);
        // What is read now is the new file.
        f.position = f.dataStart;
        if (!lines.empty()) {
            const wchar_t* first = f.ReadTextLine(length);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(Utf8Of(std::wstring(first, std::size_t(length))), utf8(lines[0].first));
        }
    }
}

TEST_F(TextFileTest, WritingKeepsCharactersPastSixteenBitsAndRefusesAConverterlessCodePage) {
    // A character past sixteen bits must survive a UTF-16 BE write with mark and style 0 line end.
    // With a code page that has no converter, WriteStr and EndSave report EILSEQ and the existing
    // file keeps its old contents.
    CTextFile f;
    f.format = Utf16Be;
    f.hasBOM = true;
    f.lineEndStyle = 0;
    ASSERT_EQ(f.BeginSave(Westring((dir / "w").c_str())), 0);
    ASSERT_EQ(f.WriteStr(L"\U0001F600", true), 0);
    ASSERT_EQ(f.EndSave(), 0);
    EXPECT_EQ(read_file(dir / "w"), std::string("\xFE\xFF\xD8\x3D\xDE\x00\x00\r\x00\n", 10));

    write_file(dir / "kept", "old\n");
    f.format = CodePage;
    f.codePage = 12345;  // no converter has this number
    ASSERT_EQ(f.BeginSave(Westring((dir / "kept").c_str())), 0);
    EXPECT_EQ(f.WriteStr(L"new", true), EILSEQ);
    EXPECT_EQ(f.EndSave(), EILSEQ);
    EXPECT_EQ(read_file(dir / "kept"), "old\n");
}

TEST_F(TextFileTest, LongLinesComeInPiecesOfTheCap) {
    // ReadTextLine returns at most MaxLineLength characters per call, so a line of 2 * cap + 10
    // comes back as cap, cap and 10, then 'y'. A second argument limits one read: from offset 5 it
    // returns 7 characters and leaves position at 12, or 5 + 7 in this one-byte encoding.
    const int cap = CTextFile::MaxLineLength;
    CTextFile f;
    ASSERT_EQ(f.Open(dir.Write("long", std::string(std::size_t(cap) * 2 + 10, 'x') + "\ny").c_str()), 0);
    std::vector<int> lengths;
    int length;
    while (f.ReadTextLine(length))
        lengths.push_back(length);
    EXPECT_EQ(lengths, (std::vector<int>{cap, cap, 10, 1}));
    f.position = 5;
    ASSERT_NE(f.ReadTextLine(length, 7), nullptr);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(f.position, 12);
}

using OffsetChars = std::vector<std::pair<std::int64_t, wchar_t>>;

// The characters of the file at their offsets, upper-cased when asked,
// and the end of the file.
OffsetChars ReadAll(CTextFile& f, bool upper) {
    // The end is recorded as a final entry with character 0 at fileSize, so a match's end offset
    // can be read from the entry after its last character, even at the end of the file.
    OffsetChars chars;
    f.position = f.dataStart;
    for (;;) {
        const std::int64_t at = f.position;
        const int c = f.ReadChar();
        chars.emplace_back(at, c < 0 ? 0 : upper ? nls_toupper(wchar_t(c)) : wchar_t(c));
        if (c < 0)
            return chars;
    }
}

// A plain scan, character by character, that the block search must agree
// with; chars are upper-cased for a case-insensitive search.
std::int64_t ReferenceSearch(const OffsetChars& chars, const std::wstring& pattern, std::int64_t start,
                             bool caseSensitive, bool wholeWord, bool reverse) {
    // A neighbour is a word character only if it is alphanumeric and is not that final end entry.
    const auto isWord = [&](std::size_t i) { return i < chars.size() - 1 && iswalnum(chars[i].second); };
    std::int64_t found = CTextFile::NotFound;
    // Stopping before the last entry keeps room for the entry after the match, which may be the
    // end entry, so a match may end at the end of the file.
    for (std::size_t i = 0; i + pattern.size() < chars.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < pattern.size() && match; ++j)
            match = chars[i + j].second == (caseSensitive ? pattern[j] : nls_toupper(pattern[j]));
        if (!match)
            continue;
        if (wholeWord && ((i > 0 && isWord(i - 1)) || isWord(i + pattern.size())))
            continue;
        const std::int64_t at = chars[i].first, end = chars[i + pattern.size()].first;
        // Forwards the first match starting at or after start is returned. Backwards the last
        // match ending at or before start is kept, so the loop runs on to the end.
        if (!reverse && at >= start)
            return at;
        if (reverse && end <= start)
            found = at;
    }
    return found;
}

TEST_F(TextFileTest, SearchAgreesWithAPlainScanAcrossBlockEdges) {
    const int B = RandomFile::BlockSize;
    // Matches straddle the first block edges in every encoding; one has an
    // upper-case form of a different UTF-8 length (U+017F upper-cases to S).
    std::wstring text(std::size_t(B) - 3, L'.');
    text += L"Needle needle. NEEDLE,needles \u017Feed ";
    text += std::wstring(std::size_t(B) - 40, L'-');
    text += L"\u00E9t\u00E9 \u00C9T\u00C9 x";
    struct Layout {
        EFileFormat format;
        Bytes bytes;
    };
    std::u32string wide(text.begin(), text.end());
    const Layout layouts[] = {
        {Utf8, Utf8Of(text)},
        {Utf16Le, Wide(wide, 2, false)},
        {Utf16Be, Wide(wide, 2, true)},
        {Utf32Le, Wide(wide, 4, false)},
        {CodePage, Westring(text.c_str()).ToCodePage(1252).c_str()},
    };
    const std::wstring patterns[] = {L"needle", L"NEEDLE", L"e", L"seed", L"\u00C9t\u00E9", L"-\u00E9"};
    for (const Layout& layout : layouts) {
        CTextFile f;
        f.format = layout.format;
        f.codePage = 1252;
        ASSERT_EQ(f.Open(dir.Write("s", layout.bytes).c_str()), 0);
        ASSERT_EQ(f.format, layout.format);
        // Case-sensitive checks compare against the characters as read, the others against their
        // upper-cased forms.
        const OffsetChars asRead = ReadAll(f, false), upperCased = ReadAll(f, true);
        // The starts sit on and around the first block edge, near the second and at the end; -1
        // stands for the far end in the search direction.
        const std::int64_t starts[] = {-1, 0, B - 4, B - 3, B - 2, std::int64_t(B) * 2 - 5, f.fileSize};
        for (const std::wstring& pattern : patterns) {
            for (int options = 0; options < 8; ++options) {
                const bool cs = options & 1, ww = options & 2, reverse = options & 4;
                for (std::int64_t start : starts) {
                    if (start > f.fileSize)
                        continue;
                    const std::int64_t from = start < 0 ? (reverse ? f.fileSize : 0) : start;
                    const std::int64_t expected =
                        ReferenceSearch(cs ? asRead : upperCased, pattern, from, cs, ww, reverse);
                    // Forward searches pass -1 straight to Search, which must treat it as 0, while
                    // backward ones pass fileSize.
                    EXPECT_EQ(
                        f.Search(pattern.c_str(), reverse && start < 0 ? f.fileSize : start, cs, ww, reverse),
                        expected)
                        << "format " << layout.format << " pattern " << Utf8Of(pattern) << " cs " << cs
                        << " ww " << ww << " reverse " << reverse << " start " << start;
                }
            }
        }
    }
}

TEST_F(TextFileTest, APatternTheCodePageCannotHoldIsNotFound) {
    CTextFile f;
    f.codePage = 1252;
    // Matches are reported as byte offsets: 'crème' starts at byte 10 of this one-byte file.
    ASSERT_EQ(f.Open(dir.Write("cp", "caf\xE9 \xE0 la cr\xE8me\n").c_str()), 0);
    ASSERT_EQ(f.format, CodePage);
    EXPECT_EQ(f.Search(L"cr\u00E8me", 0, true, false, false), 10);
    EXPECT_EQ(f.Search(L"CAF\u00C9", 0, false, false, false), 0);
    // A pattern with a character the code page cannot encode finds nothing, even
    // case-insensitively and even when the rest of it would match.
    EXPECT_EQ(f.Search(L"\u0416", 0, true, false, false), CTextFile::NotFound);
    EXPECT_EQ(f.Search(L"caf\u0416", 0, false, false, false), CTextFile::NotFound);
}

// The Break key (break_status 2) ends a search in either direction.
TEST_F(TextFileTest, BreakEndsASearch) {
    CTextFile f;
    ASSERT_EQ(f.Open(dir.Write("text", std::string(100000, 'a') + "needle\n").c_str()), 0);
    // break_status is global, so it is cleared before the final search and before any later test.
    // With it cleared, the same search finds the needle at 100000.
    break_status = 2;
    const std::int64_t forward = f.Search(L"needle", 0, true, false, false);
    const std::int64_t backward = f.Search(L"needle", f.fileSize, true, false, true);
    break_status = 0;
    EXPECT_EQ(forward, CTextFile::NotFound);
    EXPECT_EQ(backward, CTextFile::NotFound);
    EXPECT_EQ(f.Search(L"needle", 0, true, false, false), 100000);
}

}  // namespace
