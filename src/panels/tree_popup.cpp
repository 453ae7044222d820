/*
 * Shows a modal pop-up that lists the panel's tree in a private PANEL in the tree style, so the
 * tree panel's row-building, placing and searching code is reused. Run loops: Paint, read an
 * event, let Key or Mouse turn it into a key code or 0. Enter returns the current node's path, and
 * Esc or a click outside cancels. Typing builds a prefix searched with tree_seek. Ctrl-R rescans,
 * and a failed rescan closes the pop-up.
 */
#include "panels/tree_popup.h"

#include <algorithm>
#include <memory>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/waittime.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/tree_panel.h"
#include "panels/tree_panel_keys.h"
#include "panels/tree_scan_window.h"
#include "panels/tree_set.h"
#include "tui/config.h"
#include "tui/win.h"

using qv::CommandLineColour;
using qv::entry_cells;
using qv::MenuColour;
using qv::MenuHighlightColour;
using qv::StyleTree;

namespace {

constexpr int MaxPrefix = 20;
constexpr int SearchColumn = 9;
constexpr int HintColumn = 39;
constexpr int HintWidth = 70;
// It is negative, so it cannot be mistaken for a key code.
constexpr int DirectChoice = -2;  // a double click chose the row

// The tree the panel's pop-up shows; null when there is none to be had.
std::shared_ptr<CTree> popup_tree(PANEL& panel) {
    // Unlike the tree panel, the pop-up uses the panel's own tree and stores it in the panel even
    // in an archive.
    auto tree = std::dynamic_pointer_cast<CTree>(panel.tree);
    if (!tree) {
        tree = TreeSet.GetTree(panel);
        panel.tree = tree;
    }
    if (!tree->root || !tree->valid) {
        if (!scan_tree(*tree))
            return nullptr;
    }
    return tree;
}

class TreePopup {
public:
    TreePopup(PANEL& panel, std::shared_ptr<CTree> tree, int width)
        : panel_(panel), tree_(std::move(tree)), width_(width), rows_(std::max(config.rows - 10, 1)) {
        list_.style = StyleTree;
        list_.page_size = rows_;
        treenodelist(list_, *tree_);
        if (TREENODE* node = tree_->Find(panel.path))
            position_tree(list_, *tree_, node, rows_);
        // The window's right edge is five columns from the screen's right edge. With 80 columns
        // and width 38 it spans columns 36 to 75.
        window_ = std::make_unique<Win>(config.cols - width - 6, 2, config.cols - 5, config.rows - 4,
                                        config.Colours[MenuColour], config.Colours[MenuColour]);
    }

    int Run(Westring& chosen) {
        for (;;) {
            Paint();
            Event event;
            event.GetEvent();
            int result = event.type == Event::KeyPress ? Key(event.key) : Mouse(event);
            // A double click acts like Enter on the row it chose.
            if (result == DirectChoice)
                result = kbEnter;
            if (result == kbEsc)
                return -1;
            if (result == kbEnter) {
                const entry* e = list_.current();
                // Enter with no rows cancels, because there is no path to return.
                if (!e)
                    return -1;
                chosen = treeFullPath(static_cast<const TREENODE*>(e->tree_node));
                return 0;
            }
        }
    }

private:
    void Paint() {
        // 16 is the length of the title, so the title is centred.
        const int title_x = std::max(0, (width_ - 16) / 2);
        window_->SetOrigin(0, 0);
        window_->puts_at(title_x, 0, Westring(L" Directory Tree "));
        window_->SetOrigin(1, 1);
        const int rule = rows_;
        for (int r = 0; r < rows_; ++r) {
            const int index = list_.top + r;
            if (index >= list_.count) {
                // Rows past the list's end are blanked so earlier contents do not linger.
                window_->puts_at(0, r, Westring().pad(width_));
                continue;
            }
            const int colour = index == list_.current_index() ? config.Colours[MenuHighlightColour]
                                                              : config.Colours[MenuColour];
            CellString cells = entry_cells(list_, index, colour, 0, StyleTree, width_);
            window_->putcs_at(0, r, cells);
        }
        // The rule sits on the row just below the list. The search line is below the rule.
        window_->puts_at(0, rule, Westring().pad(width_, 0x2500));
        window_->puts_at(1, rule + 1, Westring(L"Search:"));
        window_->puts_at(SearchColumn, rule + 1, prefix_.pad(MaxPrefix), config.Colours[CommandLineColour]);
        // The hint fits only at the standard width.
        if (width_ == HintWidth)
            window_->puts_at(HintColumn, rule + 1, Westring(L"Ctrl-Enter for next match"));
        window_->Goto(SearchColumn + prefix_.strlen(), rule + 1);
    }

    void MoveTo(int index) {
        if (list_.count == 0)
            return;
        // Scrolling is minimal. With 10 rows, top 0 and index 12, top becomes 3 and the cursor row
        // 9.
        index = std::clamp(index, 0, list_.count - 1);
        int top = list_.top;
        if (index < top)
            top = index;
        else if (index >= top + rows_)
            top = index - rows_ + 1;
        list_.top = top;
        list_.cursor = index - top;
    }

    void Show(TREENODE* node) { position_tree(list_, *tree_, node, rows_); }

    // Extends or shortens the prefix and looks for it; a character that
    // makes it match nothing is taken back.
    void Seek(const Westring& prefix) {
        // An empty prefix is accepted without moving the cursor.
        if (prefix.empty()) {
            prefix_ = prefix;
            return;
        }
        if (TREENODE* node = tree_seek(list_, *tree_, prefix)) {
            prefix_ = prefix;
            Show(node);
        }
    }

    void NextMatch() {
        if (TREENODE* node = tree_seek(list_, *tree_, prefix_))
            Show(node);
    }

    void Rescan() {
        // Archive trees are never rescanned.
        if (panel_.archive)
            return;
        if (!scan_tree(*tree_)) {
            // After a failed scan the tree has no usable root, so Key turns this into Esc and
            // closes the pop-up.
            gone_ = true;
            return;
        }
        treenodelist(list_, *tree_);
        MoveTo(0);
    }

    int Key(int key) {
        TREENODE* node = list_.current() ? static_cast<TREENODE*>(list_.current()->tree_node) : nullptr;
        switch (key) {
        case kbUp:
            MoveTo(list_.current_index() - 1);
            break;
        case kbDown:
            MoveTo(list_.current_index() + 1);
            break;
        case kbPgUp:
            MoveTo(list_.current_index() - rows_);
            break;
        case kbPgDn:
            MoveTo(list_.current_index() + rows_);
            break;
        case kbHome:
            MoveTo(0);
            break;
        case kbEnd:
            MoveTo(list_.count - 1);
            break;
        case kbGreyPlus:
        case '+':
        case kbGreyMinus:
        case '-':
            if (node) {
                // The plain + and - characters also work here, and the root stays expanded.
                node->expanded = key == kbGreyPlus || key == '+' || node->depth == 0;
                Show(node);
            }
            break;
        case kbCtrlGreyPlus:
        case kbCtrlGreyMinus:
            if (node) {
                expand_branch(node, key == kbCtrlGreyPlus);
                Show(node);
            }
            break;
        case kbAltUp:
        case kbAltDown:
            if (const int row = same_depth_row(list_, key == kbAltUp ? -1 : 1); row >= 0)
                MoveTo(row);
            break;
        case kbCtrlR:
            Rescan();
            return gone_ ? kbEsc : 0;
        case kbBackspace:
            // Backspace drops the prefix's last character and searches again with the shorter
            // prefix.
            Seek(prefix_.chop(1));
            break;
        case kbCtrlEnter:
            NextMatch();
            break;
        case kbEnter:
        case kbEsc:
            return key;
        default:
            // Only printable characters in the Basic Multilingual Plane are added, and only while
            // the prefix is shorter than MaxPrefix.
            if (key >= L' ' && key < 0x10000 && prefix_.strlen() < MaxPrefix)
                Seek(prefix_ + static_cast<wchar_t>(key));
            break;
        }
        return 0;
    }

    int Mouse(Event& event) {
        _MEVENT where;
        where.x = event.x;
        where.y = event.y;
        const bool inside = window_->click_in_win(where);
        // A left press outside the window cancels the pop-up.
        if (event.type == Event::LeftPress && !inside)
            return kbEsc;
        if (event.type != Event::LeftPress && event.type != Event::LeftDoubleClick)
            return 0;
        // Pressing on the row just above the list or on the rule just below it scrolls.
        if (where.y == -1 || where.y == rows_) {
            ScrollWhileHeld(where.y < 0 ? -1 : 1);
            return 0;
        }
        // Clicks on the search line or below the last row are ignored.
        if (where.y < 0 || where.y >= rows_ || list_.top + where.y >= list_.count)
            return 0;
        MoveTo(list_.top + where.y);
        return event.type == Event::LeftDoubleClick ? DirectChoice : 0;
    }

    // Holding the button on the row above or below the list scrolls it a
    // row at a time until the button comes up or the list ends.
    void ScrollWhileHeld(int direction) {
        for (;;) {
            const int before = list_.current_index();
            MoveTo(before + direction);
            Paint();
            // The loop stops when the cursor could not move, at either end of the list.
            if (list_.current_index() == before)
                return;
            Event next;
            // The delay is at least 1, so a zero setting never makes the wait return at once.
            next.GetEvent(std::max(config.ScrollDelay, 1));
            // Any event other than a timeout or a drag, such as the button coming up, ends the
            // scrolling.
            if (next.type != Event::Timeout && next.type != Event::LeftDrag)
                return;
        }
    }

    PANEL& panel_;
    std::shared_ptr<CTree> tree_;
    int width_;
    int rows_;
    // list_ is never shown as a real panel. It only holds rows, top and cursor for painting and
    // searching.
    PANEL list_;  // the rows, as a tree panel has them
    std::unique_ptr<Win> window_;
    Westring prefix_;
    bool gone_ = false;
};

}  // namespace

int tree_popup(PANEL& panel, Westring& chosen, int width) {
    const std::shared_ptr<CTree> tree = popup_tree(panel);
    if (!tree)
        return -1;
    // A tree that has just become usable is marked valid and written, as in read_tree.
    if (!tree->valid) {
        tree->valid = true;
        tree->Write();
    }
    return TreePopup(panel, tree, width).Run(chosen);
}

bool pick_directory_from_tree(PANEL& panel, Westring& target) {
    Westring chosen;
    // The pop-up is half the screen wide: 38 columns on an 80-column screen.
    if (tree_popup(panel, chosen, config.cols / 2 - 2) != 0)
        return false;
    // Target "/home/x/file" with chosen "/tmp" gives "/tmp" plus AppendBackslash's separator plus
    // "file". A target ending in "/" adds no name.
    target = chosen.AppendBackslash() + target.mid(target.rchr(L'/') + 1);
    return true;
}
