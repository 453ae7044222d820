// CFileViewer: one file on the whole screen, read-only, as text or as a hex
// dump.  The file is never loaded whole: the viewer works on byte offsets
// through the text file's block cache and finds line starts forwards and
// backwards in the byte stream, so files of any size open and scroll at
// once.
//
// Screen: row 0 the heading, rows 1 .. R - 2 the text (width = columns,
// height = rows - 2), row R - 1 the key bar.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/screencell.h"
#include "core/westring.h"
#include "tui/text_file.h"
#include "viewer/line_colouring.h"
#include "viewer/line_pieces.h"
#include "viewer/syntax_state_store.h"

class Win;
struct _MEVENT;

// Lines longer than this many characters are shown as several lines.
constexpr int MaxViewLine = 0x100000;
// Colouring for a page starts from a stored state at most this many bytes
// before it, or else at the top level this far before it.
constexpr std::int64_t MaxSyntaxCatchUp = 256 * 1024;
// Follow mode shows the end again after this long without a key.
constexpr int FollowIntervalMs = 200;

class CFileViewer : public CTextFile {
public:
    CFileViewer();
    ~CFileViewer();

    // Shows the file until the user leaves: Esc (27) for a normal end (also
    // when the file cannot be opened), Alt-Up or Alt-Down when the caller is
    // asked for the previous or next file.  A start offset >= 0 shows that
    // byte as a match of the last search text; < 0 opens where the file was
    // left.
    int View(const Westring& path, std::int64_t start);

    // Replaces the plain colouring (the syntax highlighter).
    void SetColouring(std::unique_ptr<LineColouring> colouring);

    // ---- Lines.
    // The start of the line after the one at offset (hex: offset + 16).
    std::int64_t nextline(std::int64_t offset);
    // The start of the line before the one at offset; the data start at the
    // latest.
    std::int64_t prevline(std::int64_t offset);
    // The start of the line (or piece) that holds the byte at offset.
    std::int64_t LineContaining(std::int64_t offset);

private:
    struct KeyAction;
    static const KeyAction key_actions[];

    // One screen row as last painted: the line's offset and the first
    // column of the line it shows (-1: a row past the end).
    struct RowOrigin {
        std::int64_t line;
        int column;
    };

    // ---- Opening and closing.
    void ResetState();
    bool OpenFile(const Westring& path);
    void ApplyStoredStatus(std::int64_t& start, int& skip_lines);
    void StoreStatus();
    void PlaceStart(std::int64_t start, bool from_caller, int skip_lines);

    // ---- Reading.
    // The line at offset in cells, and the offset after it; false at the
    // end of the file.  An unreadable stretch is one line of its own.
    bool ReadLineAt(std::int64_t offset, CellString& cells, std::int64_t& next);
    // Moves offset past one line; false at the end of the file.
    bool StepLine(std::int64_t& offset);
    std::int64_t UnreadableEnd(std::int64_t offset) const;
    int CellsShown() const;
    std::int64_t SkipLineEndBackwards(std::int64_t offset);
    std::int64_t FindLineStart(std::int64_t line_end);
    std::int64_t FindLineEndByte(std::int64_t line_end);
    std::int64_t LastPieceStart(std::int64_t start, std::int64_t line_end);
    int LineLength(std::int64_t offset);
    // Takes the file's size again; positions past a shrunk file's end move
    // to the end.  True when it shrank.
    bool CheckSize();
    bool HasByteAt(std::int64_t offset);

    // ---- Layout.
    PieceLayout Layout() const;
    bool Wrapping() const;
    std::int64_t DataStart() const;
    bool EndOnScreen();
    void StepBack(int rows);
    void GoToEnd();
    void AlignTop();

    // ---- Painting.
    void showpage();
    void ShowTextPage();
    void ShowHexPage();
    int ShowRows(int row, const CellString& cells, std::int64_t line, int from_column);
    void ClearRow(int row);
    void view_heading();
    void DrawKeyBar();
    void SetSyntaxState(std::int64_t offset);
    void HighlightMatch(std::int64_t match, int length);
    int ColumnOf(std::int64_t line, std::int64_t offset);

    // ---- Moving.
    bool MoreBelow();
    void ScrollDown();
    void ScrollUp();
    void PageDown();
    void PageUp();
    void Home();
    void End();
    // Unwrapped text moves by columns, the hex dump by bytes.
    void Sideways(int columns, int bytes);

    // ---- Commands.
    int HandleKey(int key, _MEVENT& event);
    void ToggleWrap();
    void ToggleHex();
    void SearchKey(int key);
    int wordsearch(int mode);
    std::int64_t RunSearch(std::int64_t start);
    std::int64_t StepChars(std::int64_t offset, int count);
    void show_found(std::int64_t line, std::int64_t distance, int length);
    void ReportSearch(std::int64_t result);
    void GotoLine();
    enum class SkipResult { Done, End, Broken };
    // Counts lines from the data start; Esc breaks off.
    SkipResult SkipLines(std::int64_t count, std::int64_t& offset, std::int64_t& counted);
    void GotoOffset();
    void ShowOffset(std::int64_t offset);
    void SelectFormat();
    void NextTranslation();
    void EditTranslations();
    void ToggleHighlighting();
    void FollowMode();
    void FollowStep(int key);
    void OpenEditor();
    void SetTabWidth(int tab_width);
    void Mouse(_MEVENT& event);
    void AutoScroll(_MEVENT& event);
    int ScrollKeyAt(const _MEVENT& event) const;

    // ---- State.
    Westring fileName;
    std::unique_ptr<Win> window;
    int width = 80;
    int height = 23;
    std::int64_t topLine = 0;
    std::int64_t topNext = 0;
    CellString topCells;  // as far as the screen can show it
    int topLength = 0;    // the top line's cells, all of them
    int wrapOffset = 0;
    std::int64_t bottomLine = 0;
    std::int64_t bottomNext = 0;
    CellString bottomCells;
    int bottomLength = 0;
    int bottomShown = 0;
    int pastEndRows = 0;
    int leftColumn = 0;
    bool hexMode = false;
    std::int64_t foundPos = -1;
    std::unique_ptr<LineColouring> colouring;
    CSyntaxStateStore stateStore;
    // The start of the last very long line prevline found, and the offset
    // it was found for: offsets between them need no new scan.
    std::int64_t longLineStart = -1;
    std::int64_t longLineAskedFor = -1;
    std::vector<RowOrigin> rows;
    int lineLength = 0;  // cells of the line ReadLineAt read last
    int keyBarPress = -1;
    std::unique_ptr<Win> followNote;  // while follow mode is on
    bool quit = false;
    bool editAfter = false;  // Alt-F4 or Shift-F4 asked for the editor
    int exitKey = 27;
};

// Constructs a viewer, shows the file and returns the key that ended it.
int view(const Westring& path, std::int64_t start);
