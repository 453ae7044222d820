/*
 * Paints the function-key bar and turns clicks on it into key codes. Each combination of held Alt,
 * Ctrl and Shift selects one of eight label rows. puts_bar lays the ten labels of a row into equal
 * cells on the bottom screen row. key_bar_item and key_bar_value map a mouse column and the mouse
 * event's button and modifiers to the F1-F10 code of the matching variant.
 */
#include "tui/keybar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "tui/config.h"

using qv::AltMask;
using qv::CommandLineColour;
using qv::ControlMask;
using qv::key_bar_item;
using qv::KeyBarItems;
using qv::KeyBarRows;
using qv::MenuBarColour;
using qv::ShiftMask;

const char* const key_bar_text[KeyBarRows][KeyBarItems] = {
    {"1Help", "2Menu", "3View", "4Edit", "5Copy", "6RenMov", "7Mkdir", "8Delete", "9PullDn", "10Quit"},
    {"1Left", "2Right", "3View..", "4Edit..", "5DStore", "6Object", "7Find", "8Histry", "9EGA Ln", "10Tree"},
    {"1Left", "2Right", "3Name", "4Exten", "5Time", "6Size", "7Unsort", "8Revers", "9", "10"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
    {"1Manual", "2MnMenu", "3View..", "4Edit..", "5Copy", "6Rename", "7MkArch", "8DelOne", "9SavSet",
     "10MenuRe"},
    {"1Brief", "2Full", "3Wide", "4BriefW", "5Unix", "6", "7FindRC", "8DirHst", "9ColChg", "10"},
    {"1", "2", "3View..", "4Edit..", "5SymLnk", "6", "7", "8", "9", "10"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
};

unsigned key_bar = 0;

namespace qv {

int key_bar_row(unsigned state) {
    // Example: Ctrl with Shift gives 2 + 4 = 6, the row whose only labels are "3View..", "4Edit.."
    // and "5SymLnk".
    return ((state & AltMask) ? 1 : 0) + ((state & ControlMask) ? 2 : 0) + ((state & ShiftMask) ? 4 : 0);
}

}  // namespace qv

void puts_bar(const char* const labels[KeyBarItems]) {
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    // Each item gets cols / 10 cells; with 85 columns that is 8, so only the first 80 cells are
    // written.
    const int width = cols / KeyBarItems;
    const int used = width * KeyBarItems;
    const unsigned char bar = config.Colours[MenuBarColour];
    const unsigned char number = config.Colours[CommandLineColour];

    // The extra cell at index used holds the terminating cell set after the loop.
    std::vector<ScreenCell> cells(static_cast<size_t>(used) + 1, ScreenCell(L' ', bar));
    for (int item = 0; item < KeyBarItems; ++item) {
        const int start = item * width;
        const char* label = labels[item];
        const int length = static_cast<int>(std::strlen(label));
        for (int i = 0; i < length && start + i < used; ++i)
            cells[start + i] = ScreenCell(label[i], bar);
        // The tenth label's number "10" has two digits, every other number one.
        const int digits = item == KeyBarItems - 1 ? 2 : 1;
        for (int i = 0; i < digits && start + i < used; ++i)
            cells[start + i].attr = number;
        // The cell before each item shares the number colour, which sets the items apart.
        if (item > 0)
            cells[start - 1].attr = number;
    }
    cells[used] = ScreenCell(0, bar);
    console->PutStringAt(0, rows - 1, cells.data());
}

namespace qv {

int key_bar_item(int x, int cols) {
    const int width = std::max(cols / KeyBarItems, 1);
    // Adding one makes the cell before each item belong to it: with 80 columns (width 8), x = 7
    // gives item 1. The clamp sends columns past the last full item to item 9.
    return std::clamp((x + 1) / width, 0, KeyBarItems - 1);
}

}  // namespace qv

int key_bar_value(const _MEVENT& mouse) {
    const int item = key_bar_item(mouse.x, console->Cols());
    // The right button or Alt takes precedence over Shift, and Shift over Ctrl, when several
    // modifiers are held.
    if (mouse.type == _MEVENT::RightPress || mouse.type == _MEVENT::RightRelease || (mouse.shift & AltMask))
        return kbAltF1 + item;
    if (mouse.shift & ShiftMask)
        return kbShiftF1 + item;
    if (mouse.shift & ControlMask)
        return kbCtrlF1 + item;
    return kbF1 + item;
}
