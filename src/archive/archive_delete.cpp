// F8 in an archive panel: the archiver's Delete command on the members.
#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "archive/archive_members.h"
#include "archive/archiver_batches.h"
#include "archive/archiver_run.h"
#include "core/strutil.h"
#include "panels/panel.h"
#include "tui/config.h"

namespace {

// zip deletes a directory's members only when each is named, so a
// directory item becomes every stored name below it.
std::vector<JobItem> named_one_by_one(const Archive& archive, const JobItem& directory) {
    const Westring& current = archive.CurrentDirectory();
    const int skip = current.empty() ? 0 : current.strlen() + 1;
    const Westring below = (current.empty() ? directory.name : current + L"/" + directory.name) + L"/";
    std::vector<JobItem> members;
    const ArchiveListing& listing = archive.listing();
    for (int i = 0; i < listing.count(); ++i) {
        const ArchiveEntry& e = listing.at(i);
        const Westring dir(e.directory);
        const Westring path = e.name[0] == 0 ? dir + L"/"
                              : dir.empty()  ? Westring(e.name)
                                             : dir + L"/" + e.name;
        if (path.left(below.strlen()) == below)
            members.push_back(JobItem{path.mid(skip)});
    }
    return members;
}

int delete_zip_members(Archive& archive, const ArchiverJob& job, std::vector<JobItem>& items, bool several) {
    std::vector<JobItem> named;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // of each item in named
    for (const JobItem& item : items) {
        const std::size_t start = named.size();
        if (item.directory) {
            std::vector<JobItem> members = named_one_by_one(archive, item);
            named.insert(named.end(), members.begin(), members.end());
        } else {
            named.push_back(item);
        }
        spans.emplace_back(start, named.size());
    }
    const int status = ExecMultiFile(job, named, several || named.size() > 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        bool done = spans[i].first < spans[i].second;
        for (std::size_t k = spans[i].first; k < spans[i].second; ++k)
            done = done && named[k].done;
        items[i].done = done;
    }
    return status;
}

}  // namespace

int delete_members(Archive& archive, std::vector<JobItem>& items, bool several) {
    if (config.Archiver[archive.type()].Delete.empty()) {
        archiver_hooks().message(
            Westring(esprintf("Deleting from %ls not supported", archive.GetArchTypeName()).c_str()),
            Westring());
        return -1;
    }
    const ArchiverJob job =
        archiver_job(archive.type(), ArchiverOperation::Delete, archive.path(), member_prefix(archive));
    if (archive.type() == qv::ArchiverZip)
        return delete_zip_members(archive, job, items, several);
    return ExecMultiFile(job, items, several);
}

void ArchiveDelete(PANEL& panel) {
    Archive* archive = panel_archive(panel);
    if (!archive)
        return;
    std::vector<JobItem> items = selected_items(panel);
    if (items.empty())
        return;
    delete_members(*archive, items, panel.tagged_count > 0);
    untag_done(panel, items);
    ArchiveReload(panel);
}
