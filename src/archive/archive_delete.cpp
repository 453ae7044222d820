// F8 in an archive panel: the archiver's Delete command on the members.
#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "archive/archive_members.h"
#include "archive/archiver_batches.h"
#include "archive/archiver_run.h"
#include "archive/stored_names.h"
#include "core/strutil.h"
#include "panels/panel.h"
#include "tui/config.h"

int delete_members(Archive& archive, std::vector<JobItem>& items, bool several) {
    // An archiver type with no Delete command configured gets a message and -1, before any job is
    // built.
    if (config.Archiver[archive.type()].Delete.empty()) {
        archiver_hooks().message(
            Westring(esprintf("Deleting from %ls not supported", archive.GetArchTypeName()).c_str()),
            Westring());
        return -1;
    }
    const ArchiverJob job =
        archiver_job(archive.type(), ArchiverOperation::Delete, archive.path(), member_prefix(archive));
    return ExecOnMembers(archive, ArchiverOperation::Delete, job, items, several);
}

void ArchiveDelete(PANEL& panel) {
    Archive* archive = panel_archive(panel);
    if (!archive)
        return;
    std::vector<JobItem> items = selected_items(panel);
    if (items.empty())
        return;
    delete_members(*archive, items, panel.tagged_count > 0);
    // The items marked done are untagged, so members the archiver did not handle stay tagged; the
    // reload then shows what remains.
    untag_done(panel, items);
    ArchiveReload(panel);
}
