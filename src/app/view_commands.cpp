#include "app/view_commands.h"

#include "app/mainloop.h"
#include "core/pathresolve.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/title.h"
#include "viewer/file_viewer.h"
#include "viewer/view_panel_files.h"

namespace {

constexpr int FileNameHistory = 11;
constexpr int MaxFileName = 512;

}  // namespace

int view_current(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    const entry* e = panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
    if (!e || e->is_directory())
        return RepaintNone;
    set_title(panel.full_path(e->name()));
    view_panel_files(panel);
    loop.CursorMoved();
    return RepaintAll;
}

int view_named_file(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    if (panel.archive)
        return RepaintNone;
    const entry* e = panel.visible && panel.is_file_list() ? panel.current() : nullptr;
    Westring name = e ? Westring(e->name()) : Westring();
    {
        Dialog dlg(-1, 6, 74, 9, config.Colours[MessagesColour]);
        dlg.AddStaticText(1, 0, L"View the file:");
        dlg.AddStringField(1, 1, 1, name, 70, MaxFileName, FileNameHistory);
        if (dlg.Process() != DialogEnter || name.empty())
            return RepaintNone;
    }
    if (ResolvePath(name, &panel.path) != 0)
        return RepaintNone;
    set_title(name);
    view(name, -1);
    loop.CursorMoved();
    return RepaintAll;
}
