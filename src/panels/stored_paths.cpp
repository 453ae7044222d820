/*
 * Runs the Stored Paths window over the slots of config.dirstore and enters the chosen one.
 * StoredPathList draws each slot through sp_line. choose_slot loops over the dialog's keys: Ins
 * and Del edit slots in place, and it returns only for a non-empty slot or a leave. storepop hands
 * that slot to enter_stored_path, which expands variables, moves the panel and repaints it. The
 * window's width follows the longest stored path.
 */
#include "panels/stored_paths.h"

#include <algorithm>
#include <memory>

#include "console/keys.h"
#include "core/numfmt.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/read_panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/listbox.h"
#include "tui/msgbox.h"

namespace {

constexpr int SlotCount = qv::StoredDirectoryCount;

// The list of the window: one line per slot, typed digits left to the
// window (they choose a slot rather than seek).  Its lines are two cells
// narrower than the window.
class StoredPathList : public ListBoxBase {
public:
    StoredPathList(Dialog& dialog, int window_width, int& current)
        : ListBoxBase(dialog, 1, 0, window_width - 2, SlotCount, SlotCount, current, -1),
          window_width_(window_width) {}

    void DrawLine(int row, int item, int colour) override {
        DrawText(row, item < SlotCount ? sp_line(item, window_width_) : Westring(), colour);
    }

private:
    int window_width_;
};

// The longest stored path, clamped to 16..70 and rounded up to even, plus 6: a longest of 33 gives
// 34 + 6 = 40, all slots empty give 22, and a 200-character path gives 76.
int window_width() {
    int longest = 0;
    for (const Westring& path : config.dirstore)
        longest = std::max(longest, path.strlen());
    int width = std::clamp(longest, 16, 70);
    if (width % 2)
        ++width;
    return width + 6;
}

}  // namespace

Westring sp_line(int slot, int width) {
    const Westring& path = config.dirstore[slot];
    const Westring shown = path.empty() ? Westring(L"Empty") : collapse_path(path, width - 6);
    return Westring(std::to_wstring(slot).c_str()) + L" - " + shown;
}

namespace qv {

void store_path(const PANEL& panel, int slot) { config.dirstore[slot] = panel.path; }

int enter_stored_path(PANEL& panel, int slot, const wchar_t* message) {
    if (config.dirstore[slot].empty())
        return 0;
    const Westring path = upper_layers().expand_variables(config.dirstore[slot]);
    if (!ChangeVirtualWD(panel, path)) {
        error(message, path);
        return -1;
    }
    change_dir(panel.side(), Westring(), false, 0, 0);
    paint_panel(&panel);
    if (panel.side() == currpanel)
        show_cursor(panel_base, currpanel, true);
    return 1;
}

}  // namespace qv

namespace {

// Runs the window until a slot is chosen (its number) or the user leaves
// (-1).
int choose_slot(const PANEL& panel) {
    const int width = window_width();
    int current = 0;
    Dialog dialog(-1, -4, width + 2, 12, config.Colours[qv::MenuColour]);
    dialog.AddStaticText(-1, -1, L" Stored Paths ");
    const int list = dialog.AddElement(std::make_unique<StoredPathList>(dialog, width, current), 1);
    for (;;) {
        dialog.SetResult(0);
        const int key = dialog.Process();
        int slot = -1;
        // A digit picks its slot whatever the selection is; a chosen slot that is empty keeps the
        // window open.
        if (key >= L'0' && key <= L'9') {
            slot = key - L'0';
        } else if (key == kbEnter || key == qv::DialogEnter) {
            // Enter uses current, which the list updates by reference as the selection moves.
            slot = current;
        } else if (key == kbIns || key == kbDel) {
            if (key == kbIns)
                qv::store_path(panel, current);
            else
                config.dirstore[current] = Westring();
            // Ins and Del never close the window; the list is redrawn so that the changed line
            // shows.
            dialog.Draw(list);
        } else if (key == kbEsc || key == qv::DialogEscape) {
            return -1;
        }
        if (slot >= 0 && !config.dirstore[slot].empty())
            return slot;
    }
}

}  // namespace

bool storepop(PANEL* panel) {
    const int slot = choose_slot(*panel);
    return slot >= 0 && qv::enter_stored_path(*panel, slot, L"Invalid directory") == 1;
}
