/*
 * Implements two key handlers: tree_key picks a file-list panel, asks the tree pop-up for a
 * directory and enters it, and directory_size_key counts directory sizes in the current panel.
 * Both return RepaintNone and repaint what they change themselves.
 */
#include "app/tree_commands.h"

#include "app/mainloop.h"
#include "fileops/du.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/tree_popup.h"

using qv::current_panel;
using qv::MainLoop;
using qv::other_panel;
using qv::repaint_panel;
using qv::RepaintNone;

int tree_key(MainLoop&, int, const _MEVENT&) {
    PANEL& current = current_panel();
    // Beside an information or tree panel the directory goes to the other.
    PANEL& p = current.is_file_list() && !current.is_tree() ? current : other_panel();
    Westring chosen;
    // A non-zero result means no directory was chosen.
    if (tree_popup(p, chosen, 70) != 0)
        return RepaintNone;
    // The panel is reread and repainted only when the change of directory succeeded.
    if (ChangeVirtualWD(p, chosen)) {
        change_dir(p.side(), Westring(), false, 0, 0);
        repaint_panel(p);
    }
    return RepaintNone;
}

int directory_size_key(MainLoop&, int, const _MEVENT&) {
    du(&current_panel(), false);
    return RepaintNone;
}
