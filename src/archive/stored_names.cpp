/*
 * Expands directory items into the names an archiver needs before handing the batch to
 * ExecMultiFile, then carries each name's done flag back to the item it came from.
 * names_directories_by_members decides, by archiver type and operation, whether any expansion
 * happens at all; ExecOnMembers expands through the archive's listing, ExecOnFiles through the
 * file system, and both share exec_expanded for the batching and the bookkeeping. Without
 * expansion the items go to ExecMultiFile unchanged.
 */
#include "archive/stored_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>

#include "archive/archive.h"
#include "tui/config.h"

namespace {

std::vector<JobItem> names_below(const Archive& archive, const JobItem& directory) {
    const Westring& current = archive.CurrentDirectory();
    // skip drops the current directory and its slash from each match, so with current "a" and
    // directory "b" the prefix below is "a/b/" and a stored "a/b/c" becomes "b/c".
    const int skip = current.empty() ? 0 : current.strlen() + 1;
    const Westring below = (current.empty() ? directory.name : current + L"/" + directory.name) + L"/";
    std::vector<JobItem> members;
    const ArchiveListing& listing = archive.listing();
    for (int i = 0; i < listing.count(); ++i) {
        const ArchiveEntry& e = listing.at(i);
        const Westring dir(e.directory);
        // An entry with an empty name stands for its directory, written with a trailing slash so
        // that a stored "a/b" itself matches the prefix "a/b/" and is named "b/".
        const Westring path = e.name[0] == 0 ? dir + L"/"
                              : dir.empty()  ? Westring(e.name)
                                             : dir + L"/" + e.name;
        if (path.left(below.strlen()) == below)
            members.push_back(JobItem{path.mid(skip)});
    }
    return members;
}

// Everything but the directories below the directory path, as paths that
// begin with it, depth first.
void files_below(const std::string& path, std::vector<JobItem>& files) {
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return;
    while (const dirent* d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string below = path + "/" + name;
        struct stat st;
        // lstat does not follow symbolic links, so a link to a directory is listed as a file and
        // the recursion cannot loop through it.
        if (lstat(below.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            files_below(below, files);
        } else {
            Westring wide;
            wide.FromUTF8(below.c_str());
            files.push_back(JobItem{wide});
        }
    }
    closedir(dir);
}

using Expansion = std::function<std::vector<JobItem>(const JobItem& directory)>;

int exec_expanded(const ArchiverJob& job, std::vector<JobItem>& items, bool several,
                  const Expansion& expand) {
    std::vector<JobItem> named;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // of each item in named
    for (const JobItem& item : items) {
        const std::size_t start = named.size();
        if (item.directory) {
            std::vector<JobItem> below = expand(item);
            named.insert(named.end(), below.begin(), below.end());
        } else {
            named.push_back(item);
        }
        spans.emplace_back(start, named.size());
    }
    // several is forced on when the expansion leaves more than one name, even if the caller passed
    // false.
    const int status = ExecMultiFile(job, named, several || named.size() > 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An item whose span is empty, such as a directory with nothing below it, starts as not
        // done; otherwise it is done only when every name in its span is.
        bool done = spans[i].first < spans[i].second;
        for (std::size_t k = spans[i].first; k < spans[i].second; ++k)
            done = done && named[k].done;
        items[i].done = done;
    }
    return status;
}

}  // namespace

bool names_directories_by_members(int type, ArchiverOperation operation) {
    switch (type) {
    case qv::ArchiverZip:
        return operation == ArchiverOperation::Delete;
    case qv::ArchiverLharc:
        return operation != ArchiverOperation::Add;
    case qv::ArchiverArj:
        return operation == ArchiverOperation::Add;
    // Any other archiver type, and any other operation for these three, keeps directory items
    // whole.
    default:
        return false;
    }
}

int ExecOnMembers(const Archive& archive, ArchiverOperation operation, const ArchiverJob& job,
                  std::vector<JobItem>& items, bool several) {
    if (!names_directories_by_members(job.type, operation))
        return ExecMultiFile(job, items, several);
    return exec_expanded(job, items, several,
                         [&archive](const JobItem& directory) { return names_below(archive, directory); });
}

int ExecOnFiles(const ArchiverJob& job, std::vector<JobItem>& items, bool several) {
    // The check always uses Add, whatever the job, because these items are files of the working
    // directory being added.
    if (!names_directories_by_members(job.type, ArchiverOperation::Add))
        return ExecMultiFile(job, items, several);
    return exec_expanded(job, items, several, [](const JobItem& directory) {
        std::vector<JobItem> files;
        // The name is converted to UTF-8 for opendir, and files_below converts each path it finds
        // back to wide.
        files_below(directory.name.ToUTF8().c_str(), files);
        return files;
    });
}
