// Searching in the viewer and showing a match.
#include <algorithm>
#include <memory>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"
#include "tui/win.h"
#include "viewer/file_viewer.h"
#include "viewer/search_options.h"

namespace {

// Runs a text search from a key press to a highlighted match. SearchKey sets the direction and a
// mode, and sets a start offset when there is no earlier match. wordsearch may show the dialog,
// picks where to start, runs Search under the Break key and splits the match into its line's start
// (kept in foundPos) and a distance into that line. show_found puts that line on top and, outside
// hex mode, scrolls or picks the wrapped piece so the match shows; it then highlights the match
// and leaves foundPos on it. The search text and its three options are shared by all of these.
constexpr int SearchHistory = 5;

// The search dialog; false after Esc.
bool ask_search_text() {
    // The dialog edits copies, so Esc leaves the search text and options as they were; they are
    // written back only on Enter.
    Westring text = word;
    char case_box = casesense, reverse_box = reverse, whole_box = wholeWord;
    Dialog dlg(-1, -2, 65, 7, config.Colours[qv::MessagesColour]);
    dlg.AddStaticText(1, 0, L"_Search for:");
    dlg.AddStringField(1, 1, 1, text, 40, -1, SearchHistory);
    dlg.AddCheckBox(43, 0, 1, case_box, L"_Case Sensitive", true);
    dlg.AddCheckBox(43, 1, 0, reverse_box, L"_Reverse", true);
    dlg.AddCheckBox(43, 2, 0, whole_box, L"_Whole Word", true);
    dlg.AddOkCancel(-1, -1, 1);
    if (dlg.Process() != qv::DialogEnter)
        return false;
    word = text;
    casesense = case_box;
    reverse = reverse_box;
    wholeWord = whole_box;
    return true;
}

// A small box while the search runs.
std::unique_ptr<Win> searching_box() {
    const int attr = config.Colours[qv::MessagesColour];
    auto box = std::make_unique<Win>(-1, -2, 18, 3, attr, attr);
    box->PutCentre(0, Westring(L"Searching..."));
    return box;
}

}  // namespace

// F7, "/", "?", Shift-F7 and Alt-F7.
void CFileViewer::SearchKey(int key) {
    if (key == '/')
        reverse = false;
    if (key == '?')
        reverse = true;
    // Alt-F7 flips the direction for this one search; the flip is undone at the end.
    const bool opposite = key == kbAltF7;
    if (opposite)
        reverse = !reverse;
    if (foundPos < 0) {
        if (!reverse)
            foundPos = topLine;
        else
            foundPos = bottomLine >= 0 ? bottomLine : fileSize;
    }
    // Mode 2 starts at foundPos itself, mode 1 past the earlier match, and mode 0 is mode 1
    // without the dialog. Example: the first F7 sets foundPos to topLine, so mode 2 can match the
    // top line's first character.
    int mode = foundPos == topLine ? 2 : 1;
    if (key == kbShiftF7 || opposite)
        mode = 0;
    if (mode != 0 || !word.empty()) {
        const std::int64_t result = wordsearch(mode);
        if (result >= 0)
            show_found(foundPos, result, -1);
        else
            ReportSearch(result);
    }
    if (opposite)
        reverse = !reverse;
}

void CFileViewer::ReportSearch(std::int64_t result) {
    if (result == -2)
        ::error(L"String not found", Westring(), qv::MessageInfo);
}

// Backwards, the match ends at or before start.  The Break key may stop
// the search (-1).
std::int64_t CFileViewer::RunSearch(std::int64_t start) {
    const std::unique_ptr<Win> box = searching_box();
    // break_status is 1 during the search and the caller's value is kept; reading back 2 while
    // restoring it means Break was pressed, and the result is then dropped.
    const int outer_break = break_status.exchange(1);
    const std::int64_t result = Search(word, start, casesense, wholeWord, reverse);
    const bool broken = break_status.exchange(outer_break) == 2;
    return broken ? -1 : result;
}

std::int64_t CFileViewer::StepChars(std::int64_t offset, int count) {
    position = offset;
    for (int i = 0; i < count; ++i)
        if (ReadChar() < 0)
            break;
    return position;
}

int CFileViewer::wordsearch(int mode) {
    if (mode != 0 && !ask_search_text())
        return -1;
    if (word.empty())
        return -1;
    std::int64_t start = foundPos < 0 ? 0 : foundPos;
    // A forward repeat starts one word length past foundPos so the same match is not found again;
    // a backward one starts at foundPos, since its match ends at or before the start.
    if (mode != 2 && foundPos >= 0) {
        if (reverse) {
            start = foundPos;
        } else {
            start = StepChars(foundPos, word.strlen());
        }
    }
    const std::int64_t match = RunSearch(start);
    if (match < 0)
        return static_cast<int>(match);
    foundPos = LineContaining(match);
    return static_cast<int>(match - foundPos);
}

void CFileViewer::show_found(std::int64_t line, std::int64_t distance, int length) {
    const std::int64_t match = line + distance;
    if (length < 0)
        length = word.strlen();
    topLine = line;
    wrapOffset = 0;
    if (!hexMode) {
        const int column = ColumnOf(line, match);
        if (Wrapping()) {
            wrapOffset = PieceStart(column, width);
        } else {
            // Steps right by 4 until the match's end fits, then left, never below 0, until its
            // start shows. Example: column 100, length 5, width 80 and leftColumn 0 end with
            // leftColumn 28, as 28 + 80 >= 105.
            while (column + length > leftColumn + width)
                leftColumn += 4;
            while (column < leftColumn)
                leftColumn = std::max(leftColumn - 4, 0);
        }
    }
    StepBack(4);
    showpage();
    HighlightMatch(match, length);
    foundPos = match;
}
