#include "archive/stored_names.h"

#include <utility>

#include "archive/archive.h"
#include "tui/config.h"

namespace {

std::vector<JobItem> names_below(const Archive& archive, const JobItem& directory) {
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

}  // namespace

bool names_directories_by_members(int type, ArchiverOperation operation) {
    switch (type) {
    case ArchiverZip:
        return operation == ArchiverOperation::Delete;
    case ArchiverLharc:
        return operation != ArchiverOperation::Add;
    default:
        return false;
    }
}

int ExecOnMembers(const Archive& archive, ArchiverOperation operation, const ArchiverJob& job,
                  std::vector<JobItem>& items, bool several) {
    if (!names_directories_by_members(job.type, operation))
        return ExecMultiFile(job, items, several);
    std::vector<JobItem> named;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // of each item in named
    for (const JobItem& item : items) {
        const std::size_t start = named.size();
        if (item.directory) {
            std::vector<JobItem> members = names_below(archive, item);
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
