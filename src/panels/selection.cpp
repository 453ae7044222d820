/*
 * Tags panel entries singly or in groups. Every change goes through tag, which keeps the tagged
 * count and tagged bytes in step and redraws the entry when it is on the page. Group operations
 * decide per entry through group_skips, then repaint the whole panel. restore_selection brings
 * each tag back to its was_tagged flag.
 */
#include "panels/selection.h"

#include <cwchar>

#include "console/keys.h"
#include "core/strutil.h"
#include "panels/mask.h"
#include "panels/paint.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/fieldhistory.h"
#include "tui/msgbox.h"

using qv::group_takes_directories;
using qv::is_dotdot;
using qv::Mask;
using qv::tag_matching;
using qv::TagOff;
using qv::TagOn;
using qv::TagToggle;

namespace {

bool taggable_panel(const PANEL& p) { return p.is_file_list() && !p.is_tree(); }

void repaint_if_on_page(PANEL& p, int index) {
    if (index >= p.top && index < p.top + p.page_size)
        print_entry(p, index);
}

// Whether group operations in this mode pass e by.
bool group_skips(const entry& e, int mode, bool directories) {
    if (e.is_directory() && !directories)
        return true;
    // Reserved names are passed by only when tagging or toggling, so untagging still clears them.
    return mode != TagOff && reserved_file(e.name());
}

}  // namespace

bool reserved_file(const wchar_t* name) {
    static const wchar_t* const reserved[] = {L"descript.ion", L"EA DATA. SF", L"WP ROOT. SF"};
    for (const wchar_t* r : reserved)
        if (std::wcscmp(name, r) == 0)
            return true;
    return false;
}

bool tag(PANEL* panel, int index, int mode) {
    PANEL& p = *panel;
    if (!taggable_panel(p) || index < 0 || index >= p.count)
        return false;
    entry& e = *p.entries[index];
    if (e.is_parent() || is_dotdot(e.name()))
        return false;
    // A toggle becomes a concrete mode first, because the count arithmetic below needs 1 or -1.
    if (mode == TagToggle)
        mode = e.tagged ? TagOff : TagOn;
    if (e.tagged == (mode == TagOn))
        return false;
    e.tagged = mode == TagOn;
    // TagOn is 1 and TagOff is -1, so mode is exactly the change in the count.
    p.tagged_count += mode;
    if (e.has_size()) {
        if (mode == TagOn)
            p.tagged_bytes += e.size;
        else
            p.tagged_bytes -= e.size;
    }
    repaint_if_on_page(p, index);
    return true;
}

namespace qv {

// Untagging always takes directories; otherwise Shift inverts TagDirs, so TagDirs on with Shift
// held gives false.
bool group_takes_directories(int mode, bool shift) { return mode == TagOff || config.TagDirs != shift; }

int tag_matching(PANEL* panel, const Westring& mask_text, int mode, bool directories) {
    const Mask mask(mask_text);
    int changed = 0;
    for (int i = 0; i < panel->count; ++i) {
        const entry& e = *panel->entries[i];
        // The short circuit calls tag only for entries that pass both tests, and only real changes
        // are counted.
        if (!group_skips(e, mode, directories) && mask.matches(e) && tag(panel, i, mode))
            ++changed;
    }
    paint_panel(panel);
    return changed;
}

}  // namespace qv

namespace {

// The mask dialog of Select and Unselect Group; Alt-D switches whether
// directories are taken.
class TagMaskDialog : public Dialog {
public:
    static constexpr int MaskHistory = 4;

    TagMaskDialog(int mode, bool& directories, Westring& mask)
        : Dialog(-1, 6, 34, 6 + 10 - 1, config.Colours[qv::MessagesColour]),
          mode_(mode),
          directories_(directories) {
        PutTitle();
        AddStaticText(19, 3, L" Alt-D=Dirs ");
        AddStringField(1, 4, 1, mask, 30, -1, MaskHistory);
        AddOkCancel(-1, -1, 1);
    }

    int OnOtherKey(int key) override {
        if (key != kbAltD)
            return 0;
        // directories_ refers to the caller's flag, so the switch outlives the dialog and reaches
        // the tagging.
        directories_ = !directories_;
        PutTitle();
        return 0;
    }

private:
    void PutTitle() {
        // Padding to 12 matches the length of "/directories", so the plain title overwrites the
        // longer one.
        const Estring title = esprintf("%s the files%-12s", mode_ == TagOn ? "Select" : "Unselect",
                                       directories_ ? "/directories" : "");
        puts_at(1, 1, title);
    }

    int mode_;
    bool& directories_;
};

}  // namespace

bool wild_tag(PANEL* panel, int mode, bool shift, Westring& last_mask) {
    if (!taggable_panel(*panel))
        return false;
    bool directories = group_takes_directories(mode, shift);
    Westring mask = last_mask;
    for (;;) {
        {
            // The inner scope destroys the dialog before the error box or the tagging.
            TagMaskDialog dialog(mode, directories, mask);
            if (dialog.Process() != qv::DialogEnter)
                return false;
        }
        if (Mask(mask).valid())
            break;
        // An invalid mask brings the dialog back with the user's text, until it parses or the user
        // cancels.
        error(L"Syntax error in search expression", mask);
    }
    last_mask = mask;
    tag_matching(panel, mask, mode, directories);
    return true;
}

void tag_all(PANEL* panel, int mode, bool shift) {
    PANEL& p = *panel;
    if (!p.visible || p.count == 0)
        return;
    const bool directories = group_takes_directories(mode, shift);
    for (int i = 0; i < p.count; ++i) {
        const entry& e = *p.entries[i];
        // Untagging all bypasses group_skips, clearing directories and reserved files too;
        // inverting (0) still goes through it.
        if (mode == TagOff || !group_skips(e, mode, directories))
            tag(panel, i, mode);
    }
    paint_panel(panel);
}

void restore_selection(PANEL* panel) {
    PANEL& p = *panel;
    if (!taggable_panel(p))
        return;
    for (int i = 0; i < p.count; ++i) {
        const entry& e = *p.entries[i];
        if (e.tagged != e.was_tagged)
            tag(panel, i, e.was_tagged ? TagOn : TagOff);
    }
    paint_panel(panel);
}

namespace qv {

bool goto_tagged(PANEL* panel, int direction) {
    PANEL& p = *panel;
    // The search starts one entry past the cursor and stops at either end without wrapping.
    for (int i = p.current_index() + direction; i >= 0 && i < p.count; i += direction) {
        if (p.entries[i]->tagged) {
            move_cursor(panel, i - p.current_index());
            return true;
        }
    }
    return false;
}

}  // namespace qv
