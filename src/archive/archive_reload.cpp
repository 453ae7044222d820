/*
 * Rereads the archive shown in a panel, and when the reread fails, returns the panel to the
 * archive it was opened from.
 */
#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "panels/panel.h"

Archive* panel_archive(PANEL& panel) { return dynamic_cast<Archive*>(panel.archive.get()); }

int ArchiveReload(PANEL& panel) {
    Archive* archive = panel_archive(panel);
    if (!archive || archive->Reread())
        return 0;
    // The root is copied first because assigning outer to panel.archive destroys this archive. The
    // new path is the root up to its last "/", with at least one character: "/home/u/a.zip"
    // becomes "/home/u" and "/a.zip" becomes "/".
    const Westring root = archive->VirtualRoot();
    std::unique_ptr<qv::PanelArchive> outer = std::move(panel.archive->opened_from);
    panel.archive = std::move(outer);
    panel.path = root.left(std::max(root.rchr(L'/'), 1));
    return -1;
}
