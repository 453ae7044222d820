// The internal editor: one text file on the whole screen, with a status
// line at the top and the key bar at the bottom.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/events.h"
#include "core/westring.h"
#include "editor/edit_buffer.h"
#include "editor/edit_file_io.h"
#include "editor/undo.h"
#include "tui/file_format.h"
#include "viewer/syntax_highlighter.h"

struct SELECTION {
    int startLine = 0;
    std::int64_t startPos = 0;
    int endLine = 0;  // end exclusive; start <= end
    std::int64_t endPos = 0;
    bool cursorAtEnd = false;
    bool active = false;
};

class QVEditor {
public:
    // Bookmarks and the positions of the undo items are 64-bit.
    using Bookmark = TextPos;  // line -1: unset
    static constexpr int Bookmarks = 10;

    QVEditor();

    // Edits path; start_offset >= 0 is a byte offset of the file to put the
    // cursor at, with selection_length characters from there selected.
    void edit(const Westring& path, std::int64_t start_offset = -1, int selection_length = 0);

    // ---- Loading and saving.
    // Fills the line table from the open file; false when broken off,
    // refused or failed (the reason was shown).
    bool LoadFile(CTextFile& file, bool reload, std::int64_t start_offset, int selection_length);
    bool ReloadFile();
    // Shows lines (taking them; lines gets the old text) from their start,
    // with nothing to undo.
    void TakeText(LineTable& lines);
    void RecodeFile(int old_code_page, int new_code_page);
    // 0 saved, -1 declined or broken off by the user, else the error
    // (shown).
    int save_text(const Westring& path);
    bool SaveAs(Westring& path);
    void store_hist(const Westring& path);

    // ---- Search and replace: 0 found (or replaced), 1 not found, -1
    // cancelled or nothing to search for.
    int findstr(int& line, std::int64_t& pos, bool dialog, bool replace, bool quiet);

private:
    friend class EditorKeys;

    int Height() const;
    int Width() const;
    int CurLine() const { return topLine + cursorRow; }
    TextPos Cursor() const { return {CurLine(), cursorPos}; }
    const std::wstring& CurText() { return buf.Line(CurLine()); }

    // ---- The loop.
    bool Open(std::int64_t start_offset, int selection_length);
    bool HandleKey(int key, const _MEVENT& mouse);
    void AfterKey(int key, bool extend, TextPos old_cursor, bool was_selecting);
    bool Leave(int request);
    int UnsavedChangesBox();

    // ---- Display.
    // The status line, then what changed: everything after redrawAll, else
    // the current line from redrawFrom on; then the cursor.
    void Repaint();
    void showstatus();
    void showpage();
    void showline(int line, int from_row);
    void paintline(int row, int line);
    // topState = the highlighter's state at topLine's start, from up to
    // 1000 lines above it.
    void ReestablishSyntaxState();
    // Called before topLine moves down by one: carries topState over the
    // old top line, which the next showpage then keeps.
    void AdvanceTopState();
    // Runs the highlighter over the lines from .. to - 1 without painting.
    void ColourUnpainted(int from, int to);
    void ToggleHighlighting();
    // The definition for fileName, as when the file was opened.
    void LoadSyntaxDefinition();
    void ForgetTopState();
    void PlaceCursor();
    void PositionPage(TextPos start, TextPos end);

    // ---- Cursor.
    void CursorUp();
    void CursorDown();
    void CursorLeft();
    void CursorRight();
    void MoveToPos(std::int64_t pos, int line);
    void WordLeft();
    void WordRightKey();
    void PageUp();
    void PageDown();
    void MarkWord();
    // The mouse: true when a key bar click leaves the editor.
    bool Mouse(const _MEVENT& mouse);
    void MoveToPointer(const _MEVENT& mouse);
    // Pages towards the pointer's end of the screen while the right button
    // is held there.
    void PageWhileHeld(const _MEVENT& press);
    void MatchBracket();
    void GotoLine();

    // ---- Editing.  Every change goes through Change, which records it.
    bool Change(TextPos from, TextPos to, const TextBlock& text, TextPos cursor_after,
                bool keep_cursor = false);
    void TypeChar(wchar_t c);
    void DeleteChar(bool backspace);
    void DeleteWord(bool left);
    void BreakLine(bool auto_indent);
    void InsertLineAbove();
    void DuplicateLine();
    void DeleteLine();
    void CopyFromAbove(bool rest);
    void IndentLines(int delta);
    Westring CalcIndentPos(int line, std::int64_t cursor_pos);
    bool DeleteSelection();
    void clear_selection();
    TextBlock GetSelectedText() const;
    void Message(const Westring& text);

    // ---- Undo.
    void StoreUndoItem(UndoItem item);
    bool Undo(const UndoItem& item, UndoItem& redo);
    void UndoKey(bool redo);
    void AdjustBookmarks(TextPos start, const TextBlock& removed, TextPos inserted_end);

    // ---- Blocks and the clipboard.
    void SelectAll();
    void clipcopy(bool append);
    void clippaste();
    void CutSelection();

    // ---- Files and encodings.
    void ChangeEncoding();
    void NextTranslationCodePage(bool edit_list);
    bool ApplyFormat(const TextFormat& wanted);
    void FindWordQuietly(bool backwards);
    void SearchKey(int key);

    SELECTION Selection() const;

public:
    // ---- State (read by the tests through the screen and the file).
    Westring fileName;
    EditBuffer buf;
    TextFormat format;
    FileStamp loadTime;
    int topLine = 0;
    int cursorRow = 0;
    int leftCol = 0;
    std::int64_t cursorPos = 0;
    int wantedCol = -1;
    TextPos anchor;
    bool selecting = false;
    TUndoStack undoStack, redoStack;
    std::array<Bookmark, Bookmarks> bookmarks;
    bool modified = false, newFile = false, readOnly = false;
    bool redrawAll = true;
    int redrawFrom = 0;
    bool stickySelect = false;
    bool quoteNext = false;
    SyntaxHighlighter highlighter;
    std::unique_ptr<SyntaxHighlighterState> topState;  // null: the top level
    int keyBarPress = -1;                              // the key bar item a button went down on
    int topStateLine = -1;                             // the line whose start topState holds; -1: none
    bool topStateAdvanced = false;                     // set by AdvanceTopState until the next showpage
};

// Constructs an editor, runs it on path and destroys it.
void edit(const Westring& path, std::int64_t start_offset = -1, int selection_length = 0);
