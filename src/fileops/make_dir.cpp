#include "fileops/make_dir.h"

#include <cerrno>

#include "core/fileattr.h"
#include "core/fsops.h"
#include "fileops/fs_error.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/read_panel.h"
#include "panels/tree_panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

using qv::DialogEnter;
using qv::DialogEscape;
using qv::FileAttrDirectory;
using qv::InfoPanel;
using qv::MessagesColour;
using qv::NoFieldHistory;
using qv::other_panel;
using qv::repaint_panel;
using qv::upper_layers;

namespace {

constexpr int MaxName = 512;

bool ask_directory_name(Westring& name) {
    Dialog dlg(-1, -4, 76, 6, config.Colours[MessagesColour]);
    dlg.AddStaticText(1, 0, L"Create the directory");
    dlg.AddStringField(1, 1, 1, name, 72, MaxName, NoFieldHistory);
    dlg.AddPushButton(28, 3, 1, DialogEnter, L"_OK");
    dlg.AddPushButton(36, 3, 0, DialogEscape, L"Cancel");
    if (dlg.Process() != DialogEnter)
        return false;
    name = name.trim();
    return !name.empty();
}

// Where the new directory goes: the panel's directory, the directory of
// the neighbour an information panel describes, or the tree node under the
// cursor.
Westring parent_directory(PANEL& p) {
    if (p.panel_type == InfoPanel)
        return other_panel(p).path;
    if (p.is_tree())
        if (const entry* e = p.current())
            return upper_layers().tree_row_path(p, *e);
    return p.path;
}

// Creates path; false when it was not made.
bool create(const Westring& path) {
    for (;;) {
        int err = MakeDirectory(path);
        if (err == 0)
            return true;
        if (err == EACCES && FileExists(path)) {
            unsigned attr = 0;
            const bool directory = GetFileAttr(path, attr) == 0 && (attr & FileAttrDirectory);
            error(directory ? L"Directory already exists" : L"File already exists named", path);
            return false;
        }
        bool done = false;
        fs_error(err, done, path, Westring());
        if (done)
            return false;
    }
}

// The directories made (every level of a name with "/") join the tree.
void add_to_tree(PANEL& p, const Westring& parent, const Westring& name) {
    Westring directory = parent;
    Westring rest = name;
    while (!rest.empty()) {
        const int slash = rest.chr(L'/');
        const Westring level = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? Westring() : rest.mid(slash + 1);
        if (level.empty())
            continue;
        if (!AddTreeEntry(p, directory, level))
            break;
        directory = directory.AppendBackslash() + level;
    }
    p.WriteTree();
}

}  // namespace

void make_dir(int side) {
    PANEL& p = panel_base[side];
    Westring name;
    if (!ask_directory_name(name))
        return;
    if (p.case_filter)
        name = name.upcase();
    const Westring parent = parent_directory(p);
    const bool made = create(parent.AppendBackslash() + name);
    if (made)
        add_to_tree(p, parent, name);
    panel_refresh();
    if (!made)
        return;
    // A name with "/" made a directory further down: the cursor goes to
    // the first of its components.
    const int slash = name.chr(L'/');
    const Westring shown = slash < 0 ? name : name.left(slash);
    goto_fname(&p, shown.c_str());
    repaint_panel(p);
}
