// The "Reading File" and "Saving File" windows of a long load or save, and
// Esc breaking either off without losing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/edit_file_io.h"
#include "editor/edit_progress.h"
#include "editor/editor_fixture.h"
#include "tui/progressindicator.h"
#include "tui/text_file.h"
#include "viewer/view_codepage.h"

namespace {

// Lines of text filling bytes exactly.
std::string TextOf(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "    total += compute(values[index], 17);\n";
    text.resize(bytes);
    return text;
}

class EditProgressTest : public EditorTest {
protected:
    // The progress thread waits for its next deadline, all that was due
    // done; only that thread waits on the clock here.
    void IndicatorWaits() { EXPECT_TRUE(display.Time().WaitForWaiters(1)); }
    void Pass(int ms) {
        IndicatorWaits();
        display.AdvanceClock(ms);
        IndicatorWaits();
    }
    // The window is 40 x 5 in the middle: its title on row 7, the bar at
    // (22, 9).
    bool ShowsTitle(const wchar_t* title) { return Row(7).find(title) != std::wstring::npos; }
    std::wstring Bar() { return Text(22, 9, 36); }
    static std::wstring BarAt(double share) {
        const int filled = qv::FilledCells(36, float(share));
        return std::wstring(std::size_t(filled), L'\x2588') +
               std::wstring(std::size_t(36 - filled), L'\x2591');
    }
    int FilesInDir() {
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++files;
        return files;
    }
};

TEST_F(EditProgressTest, ALongLoadShowsTheShareReadAndLeavesNoTrace) {
    FillBackground();
    const std::wstring before = Screen();
    const std::string path = dir.Write("big.txt", TextOf(4 * IoPiece));
    CTextFile file;
    ASSERT_EQ(file.Open(Westring(path.c_str()), CTextFile::Read), 0);
    LineTable lines;
    TextFormat format;
    std::vector<double> shares;
    {
        EditProgress progress(EditProgress::Reading, console->GetClock());
        const int e = LoadLines(file, lines, format, -1, nullptr, [&](double share) {
            const bool go = progress.Step(share);
            // Nothing shows in the first second; after it, a repaint
            // every quarter of a second.
            if (shares.empty()) {
                EXPECT_EQ(Screen(), before);
                Pass(1000);
            } else {
                Pass(250);
            }
            EXPECT_TRUE(ShowsTitle(L"Reading File"));
            EXPECT_EQ(Bar(), BarAt(share)) << share;
            shares.push_back(share);
            return go;
        });
        EXPECT_EQ(e, 0);
    }
    EXPECT_EQ(shares, (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(Screen(), before) << "the window is gone with the load";
}

TEST_F(EditProgressTest, EscBreaksASaveOffAndTheOldFileStaysWhole) {
    const std::string old_text = TextOf(4 * IoPiece);
    const std::string path = dir.Write("big.txt", old_text);
    CTextFile file;
    ASSERT_EQ(file.Open(Westring(path.c_str()), CTextFile::Read), 0);
    LineTable lines;
    TextFormat format;
    ASSERT_EQ(LoadLines(file, lines, format, -1, nullptr, [](double) { return true; }), 0);
    lines.SetText(0, L"changed");
    int steps = 0;
    {
        EditProgress progress(EditProgress::Saving, console->GetClock());
        const int e = SaveLines(Westring(path.c_str()), lines, format, false, nullptr, [&](double share) {
            if (++steps == 1) {
                Pass(1000);
                EXPECT_TRUE(ShowsTitle(L"Saving File"));
                EXPECT_EQ(Bar(), BarAt(0));
                const bool go = progress.Step(share);
                Pass(250);
                EXPECT_EQ(Bar(), BarAt(share));
                EXPECT_GT(share, 0.2);
                EXPECT_LT(share, 0.3);
                return go;
            }
            QueueKeys({'a', kbEsc});
            return progress.Step(share);
        });
        EXPECT_EQ(e, SaveBroken);
    }
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(read_file(path) == old_text) << "the old file changed";
    EXPECT_EQ(FilesInDir(), 1) << "no temporary file is left";
    EXPECT_EQ(con->GetEventQueueLen(), 1) << "the key typed ahead is kept";
}

// Keys are queued before the editor runs: when the load honours Esc the
// editor ends at once and the other keys stay queued; otherwise "a" is
// typed, Esc asks about the change and "d" discards it.
TEST_F(EditProgressTest, EscBreaksTheLoadOffAndTheEditorEnds) {
    const std::string text = TextOf(3 * IoPiece);
    const std::string path = dir.Write("big.txt", text);
    QueueKeys({'a', kbEsc, 'd'});
    edit(Westring(path.c_str()));
    EXPECT_EQ(con->GetEventQueueLen(), 2);
    EXPECT_TRUE(read_file(path) == text) << "the file changed";
}

// The file loads in one piece, so the load asks for no key; two copies of
// its line make the save long enough to ask.  The first Esc breaks the
// save off, the second leaves the editor, which asks about the unsaved
// change; "d" discards it.
TEST_F(EditProgressTest, AnEditorSaveBrokenOffKeepsTheTextChanged) {
    const std::string text = std::string(IoPiece * 3 / 4, 'x') + "\n";
    const std::string path = dir.Write("big.txt", text);
    QueueKeys({kbCtrlD, kbCtrlD, kbF2, kbEsc, kbEsc, 'd'});
    edit(Westring(path.c_str()));
    EXPECT_EQ(con->GetEventQueueLen(), 0) << "the question came and took the d";
    EXPECT_TRUE(read_file(path) == text) << "the file changed";
    EXPECT_EQ(FilesInDir(), 1);
}

// Alt-C reloads a UTF-8 file in the translation list's first code page;
// the Esc typed with the choice breaks the reload off after its first
// piece.  The editor keeps the text and the encoding it had, and stays
// usable.
TEST_F(EditProgressTest, AReloadBrokenOffKeepsTheTextShown) {
    config.TranslateCP = "850,1252";
    viewCP = viewCPPos = 0;
    const std::string text = "caf\xc3\xa9\n" + TextOf(3 * IoPiece);
    const std::string path = dir.Write("big.txt", text);
    Program([&] { edit(Westring(path.c_str())); });
    Press({kbAltC});
    Press({kbEnter, kbEsc});
    EXPECT_EQ(Row(0).find(L"CP850"), std::wstring::npos) << Row(0).c_str();
    EXPECT_EQ(Row(1).substr(0, 4), L"caf\u00e9");
    EXPECT_EQ(Row(2).substr(0, 10), L"    total ");
    // The whole text is there, not the piece read before the Esc: its last
    // line, and saved it is the file as it was.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    Press({kbCtrlPgDn});
    EXPECT_NE(Row(0).find(L"Line " + std::to_wstring(lines) + L" "), std::wstring::npos) << Row(0).c_str();
    Press({kbF2});  // alone, or the save would take the Esc that follows
    EXPECT_TRUE(read_file(path) == text) << "the file changed";
    Finish({kbEsc});
}

}  // namespace
