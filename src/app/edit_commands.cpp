#include "app/edit_commands.h"

#include "app/mainloop.h"
#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "editor/editor.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/title.h"

namespace {

// The member is edited as its extracted copy, which goes back into the
// archive as soon as the editor closes.
void edit_member(PANEL& panel, Archive& archive, const Westring& name) {
    const Westring copy = archive.TmpExtractFile(name);
    if (copy.empty())
        return;
    edit(copy);
    bool written = false;
    archive.UpdateTmpFile(&written);
    if (written)
        ArchiveReload(panel);
    reread_panel(panel);
}

}  // namespace

int edit_current(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    const entry* e = panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
    if (!e || e->is_directory())
        return RepaintNone;
    const Westring path = panel.full_path(e->name());
    set_title(path);
    if (Archive* archive = panel_archive(panel)) {
        edit_member(panel, *archive, Westring(e->name()));
        loop.CursorMoved();
        return RepaintAll;
    }
    edit(path);
    for (PANEL& each : panel_base)
        if (each.visible && each.is_file_list() && !each.is_tree())
            reread_panel(each);
    loop.CursorMoved();
    return RepaintAll;
}
