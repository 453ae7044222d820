#include "tui/search_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "search/encoded_text.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

class SearchFileTest : public ::testing::Test {
protected:
    std::string Put(const std::string& bytes) { return scratch_.Write("f", bytes); }
    // A fresh file each time: a format found before would stay.
    CTextFile& Open(const std::string& path) {
        file_ = std::make_unique<CTextFile>();
        EXPECT_EQ(file_->Open(Westring(path.c_str())), 0);
        return *file_;
    }
    ScratchDir scratch_;
    std::unique_ptr<CTextFile> file_;
};

// Each encoding finds the text where the file holds it, whatever case the
// text was typed in, and the 8-bit file in the code page it is read in.
TEST_F(SearchFileTest, FindsTextInEveryEncodingIgnoringCase) {
    for (const Encoding& enc : Encodings()) {
        SCOPED_TRACE(enc.name);
        const std::int64_t mark = std::int64_t(enc.mark.size());
        CTextFile& f = Open(Put(EncodeFile(enc, U"x\u00e9mile \u00e9mile")));
        EXPECT_EQ(SearchText(f, 0, L"\u00c9MILE", false, false, false, 1252),
                  mark + std::int64_t(Encode(enc, U"x").size()));
        EXPECT_EQ(SearchText(f, 0, L"\u00e9mile", false, true, true, 1252),
                  mark + std::int64_t(Encode(enc, U"x\u00e9mile ").size()));
        EXPECT_EQ(SearchText(f, 0, L"\u00c9MILE", false, true, false, 1252), SearchNotFound);
    }
}

TEST_F(SearchFileTest, CodePageSearchHonoursWordsDirectionAndCase) {
    const std::string text = Westring(L"caf\u00e9 CAF\u00c9s caf\u00e9").ToCodePage(1252).c_str();
    CTextFile& f = Open(Put(text));
    struct Case {
        std::int64_t start;
        const wchar_t* pattern;
        bool reverse, caseSensitive, wholeWord;
        std::int64_t expected;
    } cases[] = {
        {0, L"caf\u00e9", false, true, false, 0},
        {1, L"caf\u00e9", false, true, false, 11},
        {1, L"caf\u00e9", false, false, false, 5},  // CAFÉ matches without case
        {1, L"caf\u00e9", false, false, true, 11},  // CAFÉs is no whole word
        {15, L"caf\u00e9", true, true, false, 11},  // ends at the start
        {14, L"caf\u00e9", true, true, false, 0},
        {0, L"tea", false, false, false, SearchNotFound},
        {0, L"", false, false, false, SearchBroken},
        {0, L"\u4e00", false, false, false, SearchNotFound},  // not in the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << Westring(c.pattern).ToUTF8().c_str());
        EXPECT_EQ(SearchFile(f, c.start, c.pattern, c.reverse, c.caseSensitive, c.wholeWord, 1252),
                  c.expected);
    }
    EXPECT_EQ(f.format, CodePage) << "the format stays the file's";
}

// A UTF-8 file searched as bytes of a code page: the viewer's search with
// a translation code page chosen.
TEST_F(SearchFileTest, SearchesAUnicodeFileAsCodePageBytesAndKeepsItsFormat) {
    CTextFile& f = Open(Put("\xEF\xBB\xBFz \xC3\xA9"));
    ASSERT_EQ(f.format, Utf8);
    EXPECT_EQ(SearchFile(f, 0, L"\u00c3", false, true, false, 1252), 5);
    EXPECT_EQ(f.format, Utf8);
    EXPECT_EQ(f.dataStart, 3);
}

}  // namespace
