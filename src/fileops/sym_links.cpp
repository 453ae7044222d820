#include "fileops/sym_links.h"

#include <unistd.h>

#include <cerrno>

#include "core/numfmt.h"
#include "fileops/fs_error.h"
#include "fileops/path_helpers.h"
#include "panels/entry.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

namespace {

constexpr int LinkFieldHistory = 10;

// Links to tagged entries are named after them, in the field's directory.
bool ask_link_path(const Westring& prompt, Westring& path) {
    Dialog dialog(-1, -4, 76, 7, config.Colours[MessagesColour]);
    dialog.AddStaticText(1, 0, prompt);
    dialog.AddStringField(1, 2, 1, path, 72, 512, LinkFieldHistory);
    dialog.AddPushButton(14, 4, 1, DialogEnter, Westring(L"_OK"));
    dialog.AddPushButton(22, 4, 0, DialogEscape, Westring(L"Cancel"));
    return dialog.Process() == DialogEnter;
}

Westring tagged_prompt(int count) {
    const wchar_t* plural = count == 1 ? L"" : L"s";
    wchar_t text[96];
    swprintf(text, 96, L"Make symbolic link%ls to %d file%ls in", plural, count, plural);
    return Westring(text);
}

Westring single_prompt(const entry& e) {
    Westring text(L"Make symbolic link to \"");
    text += collapse_path(Westring(e.name()), 45);
    text += L"\" as";
    return text;
}

void link_tagged(PANEL& panel, const Westring& directory) {
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        if (!e.tagged)
            continue;
        if (!MakeSymLink(directory.AppendBackslash() + Westring(e.name()), panel.full_path(e.name())))
            break;
        e.tagged = false;
        e.was_tagged = true;
    }
}

}  // namespace

int CreateSymLink(const Westring& link, const Westring& target) {
    return symlink(target.ToUTF8().c_str(), link.ToUTF8().c_str()) == 0 ? 0 : errno;
}

bool MakeSymLink(const Westring& link, const Westring& target) {
    bool done = false;
    for (;;) {
        int err = CreateSymLink(link, target);
        if (err == 0)
            return true;
        fs_error(err, done, target, link);
        if (err < 0)
            return false;
        if (done)
            return true;
    }
}

void MakeSymLinks(PANEL& panel, const Westring& destination) {
    const entry* current = panel.current();
    if (panel.count == 0 || !current)
        return;
    const bool tagged = panel.tagged_count > 0;
    Westring path = destination.AppendBackslash();
    if (!tagged)
        path += Westring(current->name());
    const Westring prompt = tagged ? tagged_prompt(panel.tagged_count) : single_prompt(*current);
    for (;;) {
        if (!ask_link_path(prompt, path))
            return;
        if (!tagged) {
            MakeSymLink(path, panel.full_path(current->name()));
            break;
        }
        const Westring directory = path.RemoveBackslash();
        if (ValidDirectory(directory)) {
            link_tagged(panel, directory);
            break;
        }
        error(Westring(L"Destination must be a valid directory"));
    }
    panel_refresh();
}
