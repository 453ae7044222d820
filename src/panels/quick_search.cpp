/*
 * Moves a panel's cursor to the entries whose names start with the panel's quick_search text,
 * ignoring case. seek_step grows the text and searches, wrapping once. The other seek functions
 * edit the text, and each change repaints the status line. name_seek makes one step and, with
 * StickyAlt on, keeps reading keys itself until a key that is not one of its own clears the text
 * and is handed back.
 */
#include "panels/quick_search.h"

#include <cwchar>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/nls.h"
#include "panels/paint.h"
#include "tui/config.h"

using qv::panel_left_column;
using qv::seek_autofill;
using qv::seek_backspace;
using qv::seek_clear;
using qv::seek_step;
using qv::SeekBackward;
using qv::SeekForward;

namespace {

// The status line shows "Search: " before the text.
constexpr int SearchLabelLength = 8;

bool starts_with(const wchar_t* name, const Westring& text) {
    const int n = text.strlen();
    // Empty text matches every name, so a search from the cursor then stays on the cursor's entry.
    return n == 0 || nls_strnicmp(name, text.c_str(), n) == 0;
}

// The first entry from `from` on in direction whose name starts with the
// text, wrapping once; -1 when none does.
int find_match(const PANEL& p, int from, int direction) {
    if (p.count == 0)
        return -1;
    for (int step = 0; step < p.count; ++step) {
        // The second modulo keeps a backward wrap in range: with 5 entries, from 0 and direction
        // -1, step 1 gives (-1 % 5 + 5) % 5 = 4, the last entry.
        const int i = ((from + direction * step) % p.count + p.count) % p.count;
        if (starts_with(p.entries[i]->name(), p.quick_search))
            return i;
    }
    return -1;
}

void put_cursor_on(PANEL& p, int index) {
    if (index == p.current_index())
        return;
    show_cursor(panel_base, p.side(), false);
    move_cursor(&p, index - p.current_index());
    show_cursor(panel_base, p.side(), true);
}

// Where the text cursor stands while a sticky search waits: after the
// text on the status line, or at the line's end when the text is long.
void show_search_cursor(const PANEL& p) {
    const int half = console->Cols() / 2;
    const int length = p.quick_search.strlen();
    // With 80 columns, half is 40. Text shorter than 30 characters puts the cursor right after it
    // (29 characters give column 37); longer text pins it at 38.
    const int column = length < half - 10 ? SearchLabelLength + length : half - 2;
    console->SetCursorPos(panel_left_column(p) + 1 + column, config.entry_rows + 2);
    console->SetCursorType(15);
}

bool is_alt_character(int key) { return key != un_alt(key) && un_alt(key) < 0x10000; }

}  // namespace

namespace qv {

bool seek_step(PANEL* panel, wchar_t c, int direction) {
    PANEL& p = *panel;
    const entry* current = p.current();
    // When the cursor's entry no longer starts with the text, the text is stale and starts over
    // before the new character is added.
    if (current && !starts_with(current->name(), p.quick_search))
        p.quick_search = Westring();
    if (c)
        p.quick_search += c;
    // A new character searches from the cursor itself, so the current entry may still match; c = 0
    // starts one entry further in direction to reach the next match.
    const int match = find_match(p, p.current_index() + (c ? 0 : direction), direction);
    if (match < 0) {
        if (c)
            p.quick_search = p.quick_search.chop(1);
        print_status(panel);
        return false;
    }
    put_cursor_on(p, match);
    print_status(panel);
    return true;
}

bool seek_backspace(PANEL* panel) {
    if (panel->quick_search.empty())
        return false;
    panel->quick_search = panel->quick_search.chop(1);
    print_status(panel);
    return true;
}

bool seek_autofill(PANEL* panel) {
    PANEL& p = *panel;
    const entry* current = p.current();
    if (!current || !starts_with(current->name(), p.quick_search))
        return false;
    const wchar_t* model = current->name();
    // agreed shrinks from the cursor name's length to the prefix that all matching names share,
    // ignoring case. With text "re", the cursor on "README" and "readme.txt" also matching, it
    // ends at 6; adding "Report" gives 2, which is not longer than the text, so nothing grows.
    int agreed = static_cast<int>(std::wcslen(model));
    for (int i = 0; i < p.count && agreed > 0; ++i) {
        const wchar_t* name = p.entries[i]->name();
        if (!starts_with(name, p.quick_search))
            continue;
        int n = 0;
        while (n < agreed && name[n] && nls_toupper(name[n]) == nls_toupper(model[n]))
            ++n;
        agreed = n;
    }
    if (agreed <= p.quick_search.strlen())
        return false;
    p.quick_search = Westring::FromChars(model, agreed);
    print_status(panel);
    return true;
}

void seek_clear(PANEL* panel) {
    if (panel->quick_search.empty())
        return;
    panel->quick_search = Westring();
    print_status(panel);
}

}  // namespace qv

int name_seek(PANEL* panel, wchar_t c, _MEVENT* mouse) {
    seek_step(panel, c);
    if (!config.StickyAlt)
        return 0;
    for (;;) {
        show_search_cursor(*panel);
        _MEVENT event;
        const int key = getkey(nullptr, &event, -1);
        console->SetCursorType(0);
        if (key == kbShiftChange)
            continue;
        if (key == kbAltUp || key == kbAltDown) {
            seek_step(panel, 0, key == kbAltUp ? SeekBackward : SeekForward);
        } else if (key == kbBackspace || key == kbAltBackspace) {
            seek_backspace(panel);
        } else if (key == kbShiftTab) {
            seek_autofill(panel);
        } else if (is_alt_character(key)) {
            seek_step(panel, static_cast<wchar_t>(un_alt(key)));
        } else {
            seek_clear(panel);
            if (key == kbMouse && mouse)
                *mouse = event;
            // Any other key empties the text and goes back to the main loop; Esc comes back as 0,
            // consumed.
            return key == kbEsc ? 0 : key;
        }
    }
}
