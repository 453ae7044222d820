/*
 * Runs one full-screen edit session. edit saves the screen under it and hides the clock. It then
 * opens or creates the file through Open, and repeats Repaint and HandleKey until HandleKey
 * returns true. On the way out it stores the file's history when nothing is unsaved, clears the
 * line table and brings back the clock and the screen. Edits and moves set redrawAll or
 * redrawFrom, and Repaint then draws the whole page or the rows from redrawFrom down. For
 * colouring, topState keeps the highlighter's state at topLine's start, so painting can begin at
 * the top row without running the highlighter from the file's start.
 */
#include "editor/editor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <vector>

#include "console/keys.h"
#include "console/screencell.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "core/utf8.h"
#include "editor/edit_columns.h"
#include "editor/edit_memory.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/keybar.h"
#include "tui/msgbox.h"
#include "tui/text_file.h"

using qv::clock_shown;
using qv::ErrorsColour;
using qv::FileViewerColour;
using qv::HighlightColour;
using qv::KeyBarItems;
using qv::MapControlChar;
using qv::MenuColour;
using qv::Utf8EscapeFirst;
using qv::Utf8EscapeLast;

namespace {

// One label per key bar item, in order, given to puts_bar when the session starts; the ninth has
// no text after its number.
const char* const editor_key_labels[KeyBarItems] = {"1Help",  "2Save",   "3SaveAs", "4Cut", "5Copy",
                                                    "6Paste", "7Search", "8Rplace", "9",    "10Quit"};

// What a character looks like in a cell.
wchar_t Shown(wchar_t c) {
    // Characters in the Utf8EscapeFirst..Utf8EscapeLast range show as U+FFFD, the replacement
    // character; every other character goes through MapControlChar.
    if (c >= Utf8EscapeFirst && c <= Utf8EscapeLast)
        return 0xFFFD;
    return MapControlChar(c);
}

// The screen under the editor, put back when it closes.
class SavedScreen {
public:
    // cols_ and rows_ are declared before cells_, so they are set first and GetRect can already
    // use them to copy the whole console.
    SavedScreen()
        : cols_(console->Cols()), rows_(console->Rows()), cells_(console->GetRect(0, 0, cols_, rows_)) {}
    // The cells are put back only when GetRect returned some. Copying is deleted, so the array is
    // freed exactly once.
    ~SavedScreen() {
        if (cells_)
            console->PutRect(0, 0, cols_, rows_, cells_);
        delete[] cells_;
    }
    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

private:
    int cols_, rows_;
    ScreenCell* cells_;
};

}  // namespace

// Every bookmark starts unset (line -1), and the highlighter starts from the viewer's text colour.
QVEditor::QVEditor() : highlighter(config.Colours[FileViewerColour]) { bookmarks.fill({-1, -1}); }

// The status line and the key bar take two rows; at least one text row is left even on a very
// small console.
int QVEditor::Height() const { return std::max(1, console->Rows() - 2); }
int QVEditor::Width() const { return console->Cols(); }

// Each call builds a fresh editor, so nothing carries over between sessions except what store_hist
// keeps.
void edit(const Westring& path, std::int64_t start_offset, int selection_length) {
    QVEditor editor;
    editor.edit(path, start_offset, selection_length);
}

void QVEditor::edit(const Westring& path, std::int64_t start_offset, int selection_length) {
    fileName = path;
    newFile = stickySelect = readOnly = false;
    // Its destructor runs when edit returns, after the clock is back, and puts back what was on
    // screen before any editor drawing.
    SavedScreen screen;
    // The clock is turned back on at the end only if it was shown when the session began.
    const bool clock_was_on = clock_shown();
    if (clock_was_on)
        hide_clock();
    if (Open(start_offset, selection_length)) {
        highlighter.LoadDef(fileName);
        puts_bar(editor_key_labels);
        redrawAll = true;
        for (;;) {
            Repaint();
            _MEVENT mouse;
            int key;
            // Pure shift-state changes never reach HandleKey.
            do
                key = getkey(nullptr, &mouse);
            while (key == kbShiftChange);
            if (HandleKey(key, mouse))
                break;
        }
        // Only an unmodified buffer has its cursor, undo stacks and bookmarks stored. With unsaved
        // changes the stored record would not match the file on disk.
        if (!modified)
            store_hist(fileName);
    }
    console->SetCursorType(0);
    // The line table is cleared even when Open failed, so no text outlives the session.
    buf.Table().Clear();
    if (clock_was_on)
        init_clock();
}

// redrawAll and redrawFrom are reset after painting, so the next pass draws only what later edits
// mark. The cursor is placed last so it ends up on the text.
void QVEditor::Repaint() {
    showstatus();
    if (redrawAll)
        showpage();
    else if (redrawFrom >= 0)
        showline(CurLine(), redrawFrom);
    redrawAll = false;
    redrawFrom = -1;
    PlaceCursor();
}

bool QVEditor::Open(std::int64_t start_offset, int selection_length) {
    const std::string name = fileName.ToUTF8().c_str();
    struct stat st;
    // A stat failure other than "no such file" stops with the OS message; a missing file is
    // offered for creation instead.
    if (::stat(name.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error(GetOSErrorMessage(errno), fileName);
            return false;
        }
        if (error(L"File does not exist, Create?", fileName, ButtonsOkCancel) != 'y')
            return false;
        // A created file counts as modified from the start and gets the default format. The
        // never-opened CTextFile makes LoadFile put in a single empty line.
        newFile = modified = true;
        format = TextFormat{};
        CTextFile none;
        return LoadFile(none, false, -1, 0);
    }
    // Directories, devices and other non-regular files are refused.
    if (!S_ISREG(st.st_mode)) {
        error(GetOSErrorMessage(ErrorNotRegularFile), fileName);
        return false;
    }
    CTextFile file;
    PresetFormat(fileName, StampOf(st), file);
    if (int e = file.Open(fileName, CTextFile::Read)) {
        error(GetOSErrorMessage(e), fileName);
        return false;
    }
    // Without write access the file still loads, with readOnly set.
    readOnly = ::access(name.c_str(), W_OK) != 0;
    const bool loaded = LoadFile(file, false, start_offset, selection_length);
    file.close();
    return loaded;
}

// ---- Leaving.

int QVEditor::UnsavedChangesBox() {
    // Anything but Save ('s') or Discard ('d'), including closing the box, counts as 'e': go back
    // to editing.
    Dialog box(-1, -3, 35, 9, config.Colours[ErrorsColour]);
    box.AddStaticText(-1, 1, L"There are unsaved changes");
    const int save = box.AddPushButtonGroup(4, 4, 1, {{'s', "_Save"}, {'d', "_Discard"}, {'e', "_Edit"}});
    box.SetDefault(save);
    box.ChangeFocus(save);
    const int answer = box.Process();
    return answer == 's' || answer == 'd' ? answer : 'e';
}

// request 2 saves without asking. If that save fails, the same box as for other requests is shown.
// A failed or declined save from the box shows the box again. Only Edit returns false, with a full
// redraw because the box covered the page.
bool QVEditor::Leave(int request) {
    if (!modified)
        return true;
    if (request == 2 && save_text(fileName) == 0) {
        modified = false;
        return true;
    }
    for (;;) {
        switch (UnsavedChangesBox()) {
        case 's':
            if (save_text(fileName) == 0) {
                modified = false;
                return true;
            }
            continue;
        case 'd':
            return true;
        default:
            redrawAll = true;
            return false;
        }
    }
}

// The error box draws over the page, so the whole page is repainted afterwards.
void QVEditor::Message(const Westring& text) {
    error(text, fileName);
    redrawAll = true;
}

// ---- Display.

void QVEditor::showstatus() {
    const int w = Width();
    // The name gets what is left after 52 columns for the rest of the line. For example, an
    // 80-column console leaves 28 columns for the path, and never less than 1.
    const int name_width = std::max(1, w - 52);
    const std::wstring& line = CurText();
    wchar_t under[32];
    // At or past the line's end the cell shows EOL instead of a character code.
    if (cursorPos >= std::int64_t(line.size())) {
        std::swprintf(under, 32, L"EOL");
    } else {
        unsigned code = unsigned(line[std::size_t(cursorPos)]);
        // For a code-page file this shows the stored byte when the character converts to exactly
        // one byte; otherwise it shows the Unicode value. For example, 'A' shows as " 65 x41".
        if (format.format == CodePage) {
            const Estring byte =
                Westring::FromChars(&line[std::size_t(cursorPos)], 1).ToCodePage(format.codePage);
            if (byte.strlen() == 1)
                code = static_cast<unsigned char>(byte[0]);
        }
        std::swprintf(under, 32, L"%3u x%02X", code, code);
    }
    const Westring desc(GetFormatDesc(format.format, format.codePage));
    wchar_t tail[160];
    std::swprintf(tail, 160, L" %lc%lc%lc%lc Line %-5d Col %-4d %-11ls %ls",
                  format.lineEnd == LineEnd::LF ? L'U' : L' ', config.AutoIndent ? L'I' : L' ',
                  modified ? L'*' : L' ', quoteNext ? L'"' : L' ', CurLine() + 1,
                  calc_col(line, cursorPos) + 1, under, desc.c_str());
    Westring status =
        Westring(L"Edit: ") + collapse_path(fileName, name_width).pad(name_width) + Westring(tail);
    const int attr = config.Colours[MenuColour];
    console->Clear(0, 0, w, 1, attr);
    console->PutStringAt(0, 0, status.left(w), attr);
}

SELECTION QVEditor::Selection() const {
    SELECTION s;
    if (!selecting)
        return s;
    const TextPos cursor = Cursor();
    // anchor and cursor are ordered so start <= end. cursorAtEnd records which end the cursor sits
    // at, and an anchor the cursor never left selects nothing.
    const TextPos a = std::min(anchor, cursor), b = std::max(anchor, cursor);
    s.startLine = a.line;
    s.startPos = a.pos;
    s.endLine = b.line;
    s.endPos = b.pos;
    s.cursorAtEnd = cursor >= anchor;
    s.active = a != b;
    return s;
}

void QVEditor::paintline(int row, int line) {
    const int w = Width();
    const int normal = config.Colours[FileViewerColour];
    const int marked = config.Colours[HighlightColour];
    // The row starts as blanks in the text colour, so past the end of a line or of the file the
    // row is cleared.
    std::vector<ScreenCell> cells(std::size_t(w), ScreenCell(L' ', normal));
    if (line < buf.Count()) {
        const std::wstring text = buf.Peek(line);
        CellString coloured;
        // The highlighter is asked for columns only up to the right edge. Its state carries over
        // from the line processed before, which is why lines must reach it in order.
        highlighter.ProcessLine(text.data(), int(text.size()), config.TabWidth, coloured, leftCol + w);
        for (int k = leftCol; k < coloured.length() && k < leftCol + w; ++k)
            cells[std::size_t(k - leftCol)] = ScreenCell(Shown(coloured[k].ch), coloured[k].attr);
        const SELECTION s = Selection();
        if (s.active && line >= s.startLine && line <= s.endLine) {
            const int from = line == s.startLine ? calc_col(text, s.startPos) : 0;
            // Lines strictly inside the selection, and the start line after its start column, are
            // marked to the right edge.
            const int to = line == s.endLine ? calc_col(text, s.endPos) : INT32_MAX;
            for (int k = std::max(from, leftCol); k < to && k < leftCol + w; ++k)
                cells[std::size_t(k - leftCol)].attr = static_cast<unsigned char>(marked);
        }
    }
    // Text rows start one below the status line.
    console->PutCells(0, row + 1, cells.data(), w);
}

void QVEditor::ColourUnpainted(int from, int to) {
    // The lines are run through only to advance the highlighter's state, so with colouring off
    // there is nothing to do.
    if (!highlighter.Enabled())
        return;
    CellString discarded;
    for (int line = from; line < to && line < buf.Count(); ++line) {
        const std::wstring text = buf.Peek(line);
        highlighter.ProcessLine(text.data(), int(text.size()), config.TabWidth, discarded, 0);
    }
}

void QVEditor::ReestablishSyntaxState() {
    // Starting from the top-level state 1000 lines above topLine, a construct left open further up
    // than that is not seen.
    highlighter.LoadState(nullptr);
    ColourUnpainted(std::max(0, topLine - 1000), topLine);
    topState = highlighter.SaveState();
    topStateLine = topLine;
}

void QVEditor::AdvanceTopState() {
    // This only works when topState holds topLine's start now; otherwise showpage rebuilds it.
    if (!highlighter.Enabled() || topStateLine != topLine)
        return;
    highlighter.LoadState(topState.get());
    ColourUnpainted(topLine, topLine + 1);
    topState = highlighter.SaveState();
    topStateLine = topLine + 1;
    topStateAdvanced = true;
}

// The rows from from_row down; the lines above them on the screen are
// coloured first (not painted), as what they leave open colours the rest.
void QVEditor::showline(int line, int from_row) {
    // Rows above from_row are coloured from topState without painting, and then every row from
    // from_row down is painted. For example, from_row 5 colours lines topLine..topLine+4 and
    // paints rows 5 to the bottom.
    from_row = std::max(0, from_row);
    highlighter.LoadState(topState.get());
    ColourUnpainted(topLine, topLine + from_row);
    for (int row = from_row; row < Height(); ++row)
        paintline(row, topLine + row);
}

void QVEditor::showpage() {
    // Only a state just carried down one line is trusted; any other repaint
    // may follow edits above the top.
    if (!topStateAdvanced || topStateLine != topLine)
        ReestablishSyntaxState();
    // The advance is used at most once; the next showpage rebuilds unless AdvanceTopState runs
    // again.
    topStateAdvanced = false;
    showline(topLine, 0);
}

void QVEditor::ToggleHighlighting() {
    if (highlighter.Enabled()) {
        highlighter.Disable();
        ForgetTopState();
    } else {
        LoadSyntaxDefinition();
    }
}

void QVEditor::LoadSyntaxDefinition() {
    highlighter.LoadDef(fileName);
    ForgetTopState();
}

// Any state kept belongs to the definition before.
void QVEditor::ForgetTopState() {
    // topStateLine -1 matches no topLine, so the next showpage always rebuilds the state.
    topState.reset();
    topStateLine = -1;
    redrawAll = true;
}

void QVEditor::PlaceCursor() {
    // The cursor column is the display column minus leftCol, one row below the status line.
    // Overstrike mode gets a different cursor shape.
    console->SetCursorPos(calc_col(CurText(), cursorPos) - leftCol, cursorRow + 1);
    console->SetCursorType(config.OverStrike ? 80 : 15);
}

void QVEditor::PositionPage(TextPos start, TextPos end) {
    MoveToPos(start.pos, start.line);
    const std::wstring& text = CurText();
    // The end counts only when it is on the start's line; otherwise both columns are the start's.
    const int a = calc_col(text, start.pos), b = calc_col(text, end.line == start.line ? end.pos : start.pos);
    // When either column is off screen, the page scrolls so the start sits near the middle. For
    // example, with width 80 and a = 200, leftCol becomes 160.
    if (a < leftCol || b >= leftCol + Width()) {
        leftCol = std::max(0, a - Width() / 2);
        redrawAll = true;
    }
}
