// Searching and replacing in the editor.
#include <algorithm>
#include <chrono>
#include <thread>

#include "console/events.h"
#include "console/keys.h"
#include "core/nls.h"
#include "editor/editor.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"
#include "tui/wordchars.h"
#include "viewer/search_options.h"

using qv::DialogEnter;
using qv::MessagesColour;
using qv::NoFieldHistory;

namespace {

// The replacement text of the last replace, for the whole run.
Westring replacement;

bool SearchDialog(bool replace) {
    Dialog box(-1, -1, 65, replace ? 9 : 7, config.Colours[MessagesColour]);
    // The options are edited in copies and written back only on Enter, so a cancel leaves them
    // unchanged.
    char case_box = casesense, reverse_box = reverse, whole_box = wholeWord;
    box.AddStaticText(1, 0, L"Search for:");
    box.AddStringField(1, 1, 1, word, 40, 512, NoFieldHistory);
    if (replace) {
        box.AddStaticText(1, 3, L"Replace with:");
        box.AddStringField(1, 4, 1, replacement, 40, 512, NoFieldHistory);
    }
    box.AddOkCancel(-1, replace ? 6 : 3, 1);
    box.AddCheckBox(43, 0, 2, case_box, L"Case Sensitive", true);
    box.AddCheckBox(43, 1, 0, reverse_box, L"Reverse", true);
    box.AddCheckBox(43, 2, 0, whole_box, L"Whole Word", true);
    if (box.Process() != DialogEnter)
        return false;
    casesense = case_box;
    reverse = reverse_box;
    wholeWord = whole_box;
    return true;
}

// Without case sensitivity the pattern is upper-cased once with nls_toupper. MatchesAt folds the
// text side per character to compare against it.
std::wstring Folded(std::wstring text, bool case_sensitive) {
    if (!case_sensitive)
        for (wchar_t& c : text)
            c = nls_toupper(c);
    return text;
}

// The match of pattern at pos in text, as the options say.
bool MatchesAt(const std::wstring& text, std::int64_t pos, const std::wstring& pattern, bool case_sensitive,
               bool whole) {
    // A position that doesn't leave room for the whole pattern is no match, so callers can step p
    // past either end.
    if (pos < 0 || pos + std::int64_t(pattern.size()) > std::int64_t(text.size()))
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const wchar_t c = text[std::size_t(pos) + k];
        if ((case_sensitive ? c : nls_toupper(c)) != pattern[k])
            return false;
    }
    if (!whole)
        return true;
    const std::size_t end = std::size_t(pos) + pattern.size();
    // A whole word needs a non-word character or the line edge on both sides of the match.
    return (pos == 0 || !iswordchar(text[std::size_t(pos) - 1])) &&
           (end >= text.size() || !iswordchar(text[end]));
}

}  // namespace

// Returns 0 when found or when anything was replaced, -1 when cancelled or the word is empty, and
// 1 otherwise. A find writes the match into line and pos.
int QVEditor::findstr(int& line, std::int64_t& pos, bool dialog, bool replace, bool quiet) {
    if (dialog) {
        redrawAll = true;
        if (!SearchDialog(replace))
            return -1;
    }
    if (word.empty())
        return -1;
    const std::wstring pattern = Folded(word.c_str(), casesense);
    const std::wstring with = replacement.c_str();
    const int d = reverse ? -1 : 1;
    // A find starts one step past pos in the search direction. A replace starts at pos itself, so
    // a match under the cursor is offered.
    std::int64_t p = replace ? pos : pos + d;
    int l = line;
    bool all = false;
    int replaced = 0;
    bool broken = false;
    while (l >= 0 && l < buf.Count()) {
        const std::wstring text = buf.Peek(l);
        const std::int64_t last_start = std::int64_t(text.size()) - std::int64_t(pattern.size());
        // INT64_MIN marks a fresh line: forward scans start at 0, backward ones at the last start
        // where the pattern fits.
        if (p == INT64_MIN)
            p = d > 0 ? 0 : last_start;
        else if (d < 0)
            p = std::min(p, last_start);  // from near the line end, the last match that fits
        bool found_here = false;
        // The loop condition also stops when last_start is negative, as when the pattern is longer
        // than the line.
        for (; p >= 0 && p + std::int64_t(pattern.size()) <= std::int64_t(text.size()); p += d) {
            if (!MatchesAt(text, p, pattern, casesense, wholeWord))
                continue;
            found_here = true;
            if (!replace) {
                line = l;
                pos = p;
                return 0;
            }
            anchor = {l, p + std::int64_t(pattern.size())};
            MoveToPos(p, l);
            selecting = true;
            int answer = 'r';
            // In All mode every further match is replaced without showing it or asking.
            if (!all) {
                topLine = l;
                cursorRow = 0;
                leftCol = 0;
                PositionPage({l, p}, anchor);
                showpage();
                showstatus();
                Dialog box(-1, -1, 48, 5, config.Colours[MessagesColour]);
                box.AddStaticText(-1, -1, L" String Found ");
                const int first = box.AddPushButtonGroup(
                    3, 1, 1, {{'r', "_Replace"}, {'s', "_Skip"}, {27, "Cancel"}, {'a', "_All"}});
                box.SetDefault(first);
                box.ChangeFocus(first);
                answer = box.Process();
                redrawAll = true;
            }
            // Esc or a failed dialog stops the search; it still counts as success if something was
            // replaced before.
            if (answer == 27 || answer < 0) {
                selecting = false;
                return replaced > 0 ? 0 : -1;
            }
            // Skip goes on from the next position in the search direction.
            if (answer == 's')
                continue;
            if (answer == 'a')
                all = true;
            const TextBlock block = TextBlock::Of(with);
            // A replacement that would make the line too long is reported and skipped, and the
            // search continues.
            if (!buf.FitsLineLength({l, p}, block, std::int64_t(pattern.size()))) {
                Message(L"The line would be too long");
                continue;
            }
            Change({l, p}, {l, p + std::int64_t(pattern.size())}, block, {l, p}, true);
            ++replaced;
            // Past the replacement (or before it, backwards): it is never
            // searched again.
            break;
        }
        if (found_here && replace && p >= 0) {
            const std::wstring now = buf.Peek(l);
            // The same line is searched again: forward just after the new text, backward one
            // before its start. Replacing "ab" with "xyz" at 4 going forward resumes at 7.
            p = d > 0 ? p + std::int64_t(with.size()) : p - 1;
            if (p >= 0 && p <= std::int64_t(now.size()))
                continue;
        }
        // Esc between lines stops the search, and the not-found message is then suppressed.
        if (check_esc()) {
            broken = true;
            break;
        }
        l += d;
        p = INT64_MIN;
    }
    selecting = false;
    if (replaced == 0 && !broken && !quiet)
        Message(L"String not found");
    if (all)
        Message(Westring(std::to_wstring(replaced).c_str()) + Westring(L" replacements"));
    return replaced > 0 ? 0 : 1;
}

void QVEditor::SearchKey(int key) {
    int line = CurLine();
    std::int64_t pos = cursorPos;
    const bool replace = key == kbF8;
    const bool flip = key == kbAltF7;
    if (flip)
        reverse = !reverse;
    // Only F7 and F8 open the dialog; Shift-F7 and Alt-F7 repeat the last search. Alt-F7 reverses
    // the direction for this one search and then restores it.
    const int found = findstr(line, pos, key == kbF7 || replace, replace, false);
    if (flip)
        reverse = !reverse;
    if (found == 0 && !replace) {
        // A found match is selected from its start to the end of the search word.
        anchor = {line, pos + word.strlen()};
        selecting = true;
        PositionPage({line, pos}, anchor);
        redrawAll = true;
    }
}

void QVEditor::FindWordQuietly(bool backwards) {
    const std::wstring& text = CurText();
    std::int64_t start = cursorPos, end = cursorPos;
    // The word around the cursor is taken; the cursor may be inside it or just after it.
    while (start > 0 && iswordchar(text[std::size_t(start - 1)]))
        --start;
    while (end < std::int64_t(text.size()) && iswordchar(text[std::size_t(end)]))
        ++end;
    if (start == end)
        return;
    const Westring saved_word = word;
    const bool saved_case = casesense, saved_reverse = reverse, saved_whole = wholeWord;
    word = Westring::FromChars(text.c_str() + start, int(end - start));
    // The search is case-sensitive, whole-word and quiet. It starts one step past the word's
    // start, so the word itself is not found again.
    casesense = true;
    reverse = backwards;
    wholeWord = true;
    int line = CurLine();
    std::int64_t pos = start;
    if (findstr(line, pos, false, false, true) == 0) {
        anchor = {line, pos + (end - start)};
        MoveToPos(pos, line);
        selecting = true;
        redrawAll = true;
    }
    // The user's search word and options are restored whether or not a match was found.
    word = saved_word;
    casesense = saved_case;
    reverse = saved_reverse;
    wholeWord = saved_whole;
}
