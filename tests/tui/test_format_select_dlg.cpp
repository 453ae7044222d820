/*
 * Runs the encoding dialog inside the fixture's Program, drives it with Press and Finish, and
 * reads back the result of Run, the chosen format and the byte order mark. A table covers keeping
 * the starting choice, switching to another, and returning to the first. A second test shows a
 * code page with no converter being refused with a message, after which the dialog stays open for
 * another choice.
 */
#include <gtest/gtest.h>

#include "tui/format_select_dlg.h"
#include "tui_fixture.h"

namespace {

class FormatSelectTest : public TuiTest {
protected:
    // Scans all 25 screen rows, so the text may appear anywhere on screen.
    bool Shows(const std::wstring& text) {
        for (int y = 0; y < 25; ++y) {
            if (Row(y).find(text) != std::wstring::npos)
                return true;
        }
        return false;
    }
};

TEST_F(FormatSelectTest, TheChoiceBecomesTheFormat) {
    struct Case {
        const char* name;
        EFileFormat format;
        bool bom;
        std::initializer_list<int> keys;
        EFileFormat chosen;
        bool chosenBom;
    };
    // Choosing UTF-32 turns the mark on. Going back to the starting choice restores the mark it
    // began with, not the one the last choice set.
    const Case cases[] = {
        {"kept", Utf16Be, false, {kbEnter}, Utf16Be, false},
        {"utf-32 asks for a mark", Utf8, false, {kbAlt3, kbEnter}, Utf32Le, true},
        {"back to the first choice restores its mark", Utf8, false, {kbAlt3, kbAlt8, kbEnter}, Utf8, false},
        {"big-endian utf-16", CodePage, false, {kbAltE, kbAlt6, kbEnter}, Utf16Be, true},
        {"code page", Utf16Le, true, {kbAltC, kbEnter}, CodePage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EFileFormat chosen = Undetermined;
        bool bom = false;
        int result = 0;
        // The lambda writes result, chosen and bom. The checks after Finish read what it left.
        Program([&] {
            CFormatSelectDlg dlg(L"Select File Encoding", c.format, 1252, c.bom);
            result = dlg.Run();
            chosen = dlg.SelectedFormat();
            bom = dlg.ByteOrderMark();
        });
        Finish(c.keys);
        EXPECT_EQ(result, qv::DialogEnter);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(bom, c.chosenBom);
    }
}

TEST_F(FormatSelectTest, ACodePageWithoutConverterIsRefused) {
    int result = 0;
    EFileFormat chosen = Undetermined;
    Program([&] {
        // 12345 names no converter.
        CFormatSelectDlg dlg(L"Select File Encoding", CodePage, 12345, false);
        result = dlg.Run();
        chosen = dlg.SelectedFormat();
    });
    EXPECT_TRUE(Shows(L" Select File Encoding "));
    // Enter on a refused code page opens the message. The second Enter closes it, and the encoding
    // dialog is still showing.
    Press({kbEnter});
    EXPECT_TRUE(Shows(L"Invalid code page"));
    Press({kbEnter});
    EXPECT_FALSE(Shows(L"Invalid code page"));
    EXPECT_TRUE(Shows(L" Select File Encoding "));
    // Alt-8 picks UTF-8, which is accepted, so Run ends with DialogEnter.
    Finish({kbAlt8, kbEnter});
    EXPECT_EQ(result, qv::DialogEnter);
    EXPECT_EQ(chosen, Utf8);
}

}  // namespace
