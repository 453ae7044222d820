/*
 * Helpers that the archive commands share. selected_items turns the tagged panel entries, or the
 * current one, into job items. After a job, untag_done clears the tags of entries whose items were
 * done. member_prefix gives the text that goes before the names of the archive's current
 * directory.
 */
#include "archive/archive_members.h"

#include "archive/archive.h"
#include "panels/panel.h"
#include "panels/selection.h"

std::vector<JobItem> selected_items(const PANEL& panel) {
    std::vector<JobItem> items;
    const auto add = [&items](const entry& e) {
        // Parent entries and ".." are never passed to an archiver.
        if (!e.is_parent() && !qv::is_dotdot(e.name()))
            items.push_back(JobItem{Westring(e.name()), e.is_directory()});
    };
    if (panel.tagged_count > 0) {
        for (int i = 0; i < panel.count; ++i)
            if (panel.entries[i]->tagged)
                add(*panel.entries[i]);
    } else if (const entry* e = panel.current()) {
        add(*e);
    }
    return items;
}

// Matches by name against every tagged entry, so each done item untags every tagged entry with its
// name.
void untag_done(PANEL& panel, const std::vector<JobItem>& items) {
    for (const JobItem& item : items) {
        if (!item.done)
            continue;
        for (int i = 0; i < panel.count; ++i) {
            entry& e = *panel.entries[i];
            if (e.tagged && item.name == Westring(e.name()))
                tag(&panel, i, -1);
        }
    }
}

Westring member_prefix(const Archive& archive) {
    const ArchiveListing& listing = archive.listing();
    // The "./" form is judged from the listing's first item alone, not from the members being
    // named.
    const bool dot_slash = listing.count() > 0 && listing.at(0).dot_slash;
    const Westring& directory = archive.CurrentDirectory();
    Westring prefix = dot_slash ? Westring(L"./") : Westring();
    if (!directory.empty())
        prefix += directory + L"/";
    return prefix;
}
