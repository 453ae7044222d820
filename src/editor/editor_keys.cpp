// The editor's keys.
#include <algorithm>

#include "console/keys.h"
#include "console/keysyms.h"
#include "editor/edit_columns.h"
#include "editor/editor.h"
#include "tui/config.h"

namespace {

// Movement keys, which Shift (or sticky mode) turns into selecting ones.
int MovementKey(int key) {
    // Strips the Shift bit so a Shift move maps to the same base key as the plain move. The Ctrl
    // keypad digits 1, 3, 4, 6, 7 and 9 are mapped onto Ctrl-End, Ctrl-PgDn, Ctrl-Left,
    // Ctrl-Right, Ctrl-Home and Ctrl-PgUp.
    const int base = key & ~kbShiftFlag;
    switch (base) {
    case kbUp:
    case kbDown:
    case kbLeft:
    case kbRight:
    case kbHome:
    case kbEnd:
    case kbPgUp:
    case kbPgDn:
    case kbCtrlLeft:
    case kbCtrlRight:
    case kbCtrlHome:
    case kbCtrlEnd:
    case kbCtrlPgUp:
    case kbCtrlPgDn:
        return base;
    case kbCtrlKeypadDigit + 1:
        return kbCtrlEnd;
    case kbCtrlKeypadDigit + 3:
        return kbCtrlPgDn;
    case kbCtrlKeypadDigit + 4:
        return kbCtrlLeft;
    case kbCtrlKeypadDigit + 6:
        return kbCtrlRight;
    case kbCtrlKeypadDigit + 7:
        return kbCtrlHome;
    case kbCtrlKeypadDigit + 9:
        return kbCtrlPgUp;
    // Zero means the key is no movement. HandleKey then dispatches on the raw key, and AfterKey
    // never extends a selection for it.
    default:
        return 0;
    }
}

// Keys after which a selection made without Shift stays.
bool KeepsSelection(int key) {
    // The key is tested as received, with its Shift bit. Copy, search, indent, mouse and
    // select-all keys are listed here, so a selection survives them.
    switch (key) {
    case 0:
    case kbCtrlC:
    case kbCtrlW:
    case kbEsc:
    case kbAltComma:
    case kbAltPeriod:
    case kbF1:
    case kbF7:
    case kbAltF7:
    case kbShiftF7:
    case kbCtrlIns:
    case kbCtrlShiftIns:
    case kbCtrlKeypadDigit + 0:
    case kbAltLeft:
    case kbAltRight:
    case kbMouse:
    case kbAltS:
    case kbCtrlA:
        return true;
    default:
        return false;
    }
}

// Tab and every code from 0x20 up to 0xFFFF except 0x7F count as text to insert. Larger codes,
// such as 0x10039 handled below as Alt-Space, stay commands.
bool IsTypedChar(int key) { return key == kbTab || (key >= 0x20 && key < 0x10000 && key != 0x7F); }

}  // namespace

bool QVEditor::HandleKey(int key, const _MEVENT& mouse) {
    // The cursor and selection state from before the key let AfterKey anchor a new Shift selection
    // at the old position. With no selection, the anchor simply follows the cursor.
    const TextPos old_cursor = Cursor();
    const bool was_selecting = selecting;
    if (!selecting)
        anchor = old_cursor;
    const int move = MovementKey(key);
    // The remembered column lives only across Up, Down, PgUp and PgDn, so it survives a run of
    // short lines. Any other key resets it to -1, and the next vertical move recomputes it from
    // the cursor.
    if (move != kbUp && move != kbDown && move != kbPgUp && move != kbPgDn)
        wantedCol = -1;
    // After Ctrl-Q the next key with a code from 1 to 0xFFFF is inserted literally, even a command
    // key. Any other key just clears the flag on the following line.
    if (quoteNext && key > 0 && key < 0x10000) {
        quoteNext = false;
        TypeChar(wchar_t(key));
        return false;
    }
    quoteNext = false;
    // Space and Ctrl-Space share their code; the modifiers tell them apart.
    const bool ctrl_space = key == kbCtrlSpace && (mouse.shift & qv::ControlMask);
    // Typed characters return here, before AfterKey runs.
    if (IsTypedChar(key) && !ctrl_space) {
        TypeChar(wchar_t(key));
        return false;
    }
    // Movement keys dispatch on their base code, with Shift removed and keypad digits mapped; all
    // other keys dispatch on the raw code.
    switch (move ? move : key) {
    case kbUp:
        CursorUp();
        break;
    case kbDown:
        CursorDown();
        break;
    case kbLeft:
        CursorLeft();
        break;
    case kbRight:
        CursorRight();
        break;
    case kbHome:
        cursorPos = 0;
        break;
    case kbEnd:
        cursorPos = buf.Length(CurLine());
        break;
    case kbPgUp:
        PageUp();
        break;
    case kbPgDn:
        PageDown();
        break;
    case kbCtrlLeft:
        WordLeft();
        break;
    case kbCtrlRight:
        WordRightKey();
        break;
    case kbCtrlHome:
        // Ctrl-Home and Ctrl-End go to the top and bottom rows of the window, while Ctrl-PgUp and
        // Ctrl-PgDn go to the start and end of the whole text.
        MoveToPos(0, topLine);
        break;
    case kbCtrlEnd: {
        const int line = std::min(buf.Count() - 1, topLine + Height() - 1);
        MoveToPos(buf.Length(line), line);
        break;
    }
    case kbCtrlPgUp:
        MoveToPos(0, 0);
        break;
    case kbCtrlPgDn:
        MoveToPos(buf.Length(buf.Count() - 1), buf.Count() - 1);
        break;
    case kbGreyStar:
    case kbGreyPlus:
    case kbGreyMinus:
        // The low byte of the grey key's code is inserted as its character.
        TypeChar(wchar_t(key & 0xFF));
        return false;
    case kbCtrlQ:
        quoteNext = true;
        break;
    case kbEnter:
        // Enter with the Shift modifier opens a line above; plain Enter breaks the line at the
        // cursor.
        if (mouse.shift & qv::ShiftMask)
            InsertLineAbove();
        else
            BreakLine(true);
        break;
    case kbAltEnter:
        // The cursor moves to the end of the line before the break, so the current line is not
        // split and a new line opens below.
        selecting = false;
        cursorPos = buf.Length(CurLine());
        BreakLine(true);
        break;
    case kbCtrlD:
        DuplicateLine();
        break;
    case kbCtrlY:
        selecting = false;
        DeleteLine();
        break;
    case kbBackspace:
        DeleteChar(true);
        break;
    case kbDel:
        DeleteChar(false);
        break;
    case kbCtrlBackspace:
        DeleteWord(true);
        break;
    case kbCtrlDel:
        DeleteWord(false);
        break;
    case kbCtrlSpace:
        CopyFromAbove(false);
        break;
    case 0x10039:  // Alt-Space
        CopyFromAbove(true);
        break;
    case kbCtrlA:
        SelectAll();
        break;
    case kbAltS:
        stickySelect = !stickySelect;
        break;
    case kbCtrlW:
        MarkWord();
        clipcopy(false);
        break;
    case kbCtrlC:
    case kbCtrlIns:
    case kbF5:
    case kbCtrlKeypadDigit + 0:
        clipcopy(false);
        break;
    case kbCtrlShiftIns:
        clipcopy(true);
        break;
    case kbCtrlX:
    case kbF4:
    case kbShiftDel:
        CutSelection();
        break;
    case kbCtrlV:
    case kbF6:
    case kbShiftIns:
        clippaste();
        break;
    case kbIns:
        config.OverStrike = !config.OverStrike;
        break;
    case kbAltBackspace:
        UndoKey(false);
        break;
    case kbAltShiftBackspace:
        UndoKey(true);
        break;
    case kbAltLeft:
        // The indent step is at least one column, even if IndentWidth is zero or negative.
        // Alt-Left passes it negated to outdent.
        IndentLines(-std::max(1, config.IndentWidth));
        break;
    case kbAltRight:
        IndentLines(std::max(1, config.IndentWidth));
        break;
    case kbAlt1:
    case kbAlt2:
    case kbAlt3:
    case kbAlt4:
    case kbAlt5:
    case kbAlt6:
    case kbAlt7:
    case kbAlt8:
        // The tab width is the key's offset from Alt-1 plus one, so Alt-1 gives 1. Columns change,
        // so the whole screen is redrawn.
        config.TabWidth = key - kbAlt1 + 1;
        redrawAll = true;
        break;
    case kbAltI:
        config.AutoIndent = !config.AutoIndent;
        break;
    case kbAltU:
        // The line end toggles: LF becomes CRLF, and any other line end becomes LF.
        format.lineEnd = format.lineEnd == LineEnd::LF ? LineEnd::CRLF : LineEnd::LF;
        break;
    case kbAltLeftBracket:
    case kbAltM:
        MatchBracket();
        break;
    case kbAltComma:
    case kbAltPeriod:
        FindWordQuietly(key == kbAltComma);
        break;
    case kbAltL:
        GotoLine();
        break;
    case kbAltE:
        ChangeEncoding();
        break;
    case kbAltH:
        ToggleHighlighting();
        break;
    case kbAltC:
        NextTranslationCodePage(true);
        break;
    case kbAltT:
        NextTranslationCodePage(false);
        break;
    case kbF2:
        // The buffer counts as unmodified only when save_text returns 0.
        if (save_text(fileName) == 0)
            modified = false;
        redrawAll = true;
        break;
    case kbF3: {
        // SaveAs edits a copy, so the file name and the syntax definition change only when it
        // succeeds.
        Westring name = fileName;
        if (SaveAs(name)) {
            fileName = name;
            LoadSyntaxDefinition();
        }
        redrawAll = true;
        break;
    }
    case kbF7:
    case kbShiftF7:
    case kbAltF7:
    case kbF8:
        SearchKey(key);
        break;
    case kbEsc:
    case kbF10:
        // These return before AfterKey and pass Leave's result up as HandleKey's result.
        return Leave(1);
    case kbShiftF10:
        return Leave(2);
    case kbMouse:
        if (Mouse(mouse))
            return true;
        break;
    default:
        // Non-keypad Ctrl digits handle bookmarks. With Shift, the cursor is stored in the
        // bookmark; without Shift, the cursor jumps to it, but only if it is set (line >= 0).
        if (IsCtrlDigit(key) && (key & ~kbShiftFlag) < kbCtrlKeypadDigit) {
            Bookmark& mark = bookmarks[std::size_t(CtrlDigitValue(key))];
            if (key & kbShiftFlag)
                mark = Cursor();
            else if (mark.line >= 0)
                MoveToPos(mark.pos, mark.line);
        }
        break;
    }
    // A key extends the selection only when it is a movement and Shift is held or sticky mode is
    // on.
    AfterKey(key, move != 0 && ((key & kbShiftFlag) || stickySelect), old_cursor, was_selecting);
    return false;
}

void QVEditor::AfterKey(int key, bool extend, TextPos old_cursor, bool was_selecting) {
    if (extend) {
        // A new selection anchors at the cursor from before the key. An ongoing selection keeps
        // its anchor.
        if (!was_selecting) {
            anchor = old_cursor;
            selecting = true;
        }
    } else if (selecting && was_selecting && !KeepsSelection(key)) {
        selecting = false;
    }
    if (selecting || was_selecting)
        redrawAll = true;
    // A cursor beyond the line's end stands at its end; the window follows
    // the cursor sideways in steps of 4 columns.
    cursorPos = std::min(cursorPos, buf.Length(CurLine()));
    const std::wstring& text = CurText();
    const int col = calc_col(text, cursorPos);
    const int width = calc_col(text, std::int64_t(text.size()));
    const int old_left = leftCol;
    // For example, with Width 80, col 85 and leftCol 0, leftCol steps to 4 (81 >= 80) and then to
    // 8, where it stops.
    while (col - leftCol >= Width())
        leftCol += 4;
    // The window steps back while the cursor is left of it, or while fewer than 8 columns of the
    // line show past leftCol.
    while (leftCol > 0 && (col < leftCol || width - leftCol < 8))
        leftCol = std::max(0, leftCol - 4);
    if (leftCol != old_left)
        redrawAll = true;
}
