/*
 * Makes symbolic links to the current entry or to every tagged entry of a panel. MakeSymLinks
 * builds the starting path from the destination and runs LinkDialog in a loop, where F10 and the
 * history picker rewrite the path and redraw. On Enter it creates one link at the typed path or,
 * for tagged entries, one link per entry inside the typed directory through link_tagged. Every
 * link goes through MakeSymLink, which retries CreateSymLink through fs_error. The panels are
 * refreshed after the dialog's scope closes.
 */
#include "fileops/sym_links.h"

#include <unistd.h>

#include <cerrno>

#include "console/keys.h"
#include "core/numfmt.h"
#include "fileops/copy_dialog.h"
#include "fileops/fs_error.h"
#include "fileops/path_helpers.h"
#include "panels/entry.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/tree_popup.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

namespace {

constexpr int LinkFieldHistory = 10;

// F5, F6 and Alt-D switch the field between a bare name and a path in the
// destination directory.
class LinkDialog : public Dialog {
public:
    LinkDialog(const Westring& prompt, Westring& path, const Westring& destination)
        : Dialog(-1, -4, 76, 7, config.Colours[qv::MessagesColour]), path_(path), destination_(destination) {
        AddStaticText(1, 0, prompt);
        AddStringField(1, 2, 1, path, 72, 512, LinkFieldHistory);
        AddPushButton(14, 4, 1, qv::DialogEnter, Westring(L"_OK"));
        AddPushButton(22, 4, 0, qv::DialogEscape, Westring(L"Cancel"));
        AddPushButton(34, 4, 0, kbF10, Westring(L"F10-_Tree"));
        AddExitKey(kbF10);
        // The history button and its exit key are added only when a history picker is set.
        if (copy_target_pickers().history) {
            AddPushButton(48, 4, 0, kbAltBackslash, Westring(L"Dir _Hist"));
            AddExitKey(kbAltBackslash);
        }
    }

    int OnOtherKey(int key) override {
        if (key != kbF5 && key != kbF6 && key != kbAltD)
            return 0;
        // A path holding a "/" is cut to its last component, and a bare name gets the destination
        // and a separator in front, so pressing twice gives the name back; a path ending in "/"
        // becomes empty.
        const int slash = path_.rchr(L'/');
        path_ = slash < 0 ? destination_.AppendBackslash() + path_ : path_.mid(slash + 1);
        Draw(-1);
        return 0;
    }

private:
    // The same string the field edits, so a rewrite here is what the field shows after Draw.
    Westring& path_;
    Westring destination_;
};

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
        // Stops at the first link that MakeSymLink reports as not made; entries linked so far lose
        // their tag and are marked was_tagged, and the rest stay tagged.
        if (!MakeSymLink(directory.AppendBackslash() + Westring(e.name()), panel.full_path(e.name())))
            break;
        e.tagged = false;
        e.was_tagged = true;
    }
}

}  // namespace

int CreateSymLink(const Westring& link, const Westring& target) {
    // symlink takes the target first and the link second; errno is read only when it fails.
    return symlink(target.ToUTF8().c_str(), link.ToUTF8().c_str()) == 0 ? 0 : errno;
}

bool MakeSymLink(const Westring& link, const Westring& target) {
    return retry_through_fs_error([&] { return CreateSymLink(link, target); }, target, link);
}

void MakeSymLinks(PANEL& panel, const Westring& destination) {
    const entry* current = panel.current();
    // There is nothing to link in an empty panel or without a cursor entry.
    if (panel.count == 0 || !current)
        return;
    const bool tagged = panel.tagged_count > 0;
    Westring path = destination.AppendBackslash();
    // For one entry the field starts as the destination plus its name; for tagged entries it holds
    // only the directory.
    if (!tagged)
        path += Westring(current->name());
    const Westring prompt = tagged ? tagged_prompt(panel.tagged_count) : single_prompt(*current);
    {
        // The panels are read again once the dialog has given back the screen.
        LinkDialog dialog(prompt, path, destination);
        for (;;) {
            const int result = dialog.Process();
            if (result == kbF10) {
                pick_directory_from_tree(qv::other_panel(panel), path);
                dialog.Draw(-1);
                continue;
            }
            if (result == kbAltBackslash) {
                // A directory from the history, keeping the link's name.
                Westring chosen;
                if (copy_target_pickers().history(chosen))
                    path = chosen.AppendBackslash() + (tagged ? Westring() : Westring(current->name()));
                dialog.Draw(-1);
                continue;
            }
            // Escape or any other result returns before panel_refresh, so nothing is reread.
            if (result != qv::DialogEnter)
                return;
            if (!tagged) {
                MakeSymLink(path, panel.full_path(current->name()));
                break;
            }
            // Tagged entries need an existing, listable directory, checked without its trailing
            // separator; otherwise the error is shown and the dialog runs again.
            if (ValidDirectory(path.RemoveBackslash())) {
                link_tagged(panel, path.RemoveBackslash());
                break;
            }
            error(Westring(L"Destination must be a valid directory"));
        }
    }
    panel_refresh();
}
