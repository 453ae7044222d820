/*
 * Walks a directory tree for names that satisfy a mask and, optionally, files containing a text,
 * reporting each match to a listener. Run repeatedly takes the first pending directory in panel
 * name order and lists it. Examine queues each unseen subdirectory, tests the mask, and runs the
 * content check (ContentFilter first, then the full text search). Directories are identified by
 * device and inode so none is listed twice, and pseudo file systems are not entered. The abort
 * flag is checked between directories and between names.
 */
#include "search/file_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "core/mountlist.h"
#include "panels/directory.h"
#include "panels/sort.h"
#include "search/found_files.h"
#include "tui/search_file.h"
#include "viewer/view_codepage.h"

using qv::DirEntryInfo;
using qv::FileAttributes;
using qv::panel_name_order;
using qv::RealIds;

namespace {

// Directories on these file systems are never entered, and their files are never searched for
// text.
bool IsPseudoFileSystem(const Westring& type) {
    static const wchar_t* const types[] = {
        L"proc",      L"sysfs",  L"devtmpfs",    L"devpts",   L"cgroup",    L"cgroup2",    L"debugfs",
        L"tracefs",   L"pstore", L"securityfs",  L"bpf",      L"configfs",  L"fusectl",    L"mqueue",
        L"hugetlbfs", L"autofs", L"binfmt_misc", L"efivarfs", L"selinuxfs", L"rpc_pipefs", L"nsfs"};
    for (const wchar_t* t : types)
        if (type == t)
            return true;
    return false;
}

// Returns CannotOpen when the file does not open; otherwise it returns SearchText's result for a
// search from offset 0.
std::int64_t ContainsIn(const Westring& path, const Westring& text, bool caseSensitive, bool wholeWord,
                        int codePage) {
    CTextFile file;
    if (file.Open(path) != 0)
        return CannotOpen;
    return SearchText(file, 0, text, false, caseSensitive, wholeWord, codePage);
}

// "/" and "etc" give "/etc"; "/usr" and "bin" give "/usr/bin".
Westring Child(const Westring& directory, const wchar_t* name) {
    const int n = directory.strlen();
    if (n > 0 && directory[n - 1] == L'/')
        return directory + name;
    return directory + L'/' + name;
}

}  // namespace

std::set<dev_t> PseudoFileSystemDevices() {
    std::set<dev_t> devices;
    CMountPointList mounts;
    if (!mounts.Load(true))
        return devices;
    for (const TMountPoint* m : mounts) {
        struct stat st;
        if (IsPseudoFileSystem(m->fstype) && stat(m->mountpoint.ToUTF8().c_str(), &st) == 0)
            devices.insert(st.st_dev);
    }
    return devices;
}

std::int64_t check_containing(const Westring& path, const Westring& text, bool caseSensitive,
                              bool wholeWord) {
    // Uses the viewer's code page, viewCP, for the text search.
    return ContainsIn(path, text, caseSensitive, wholeWord, viewCP);
}

bool FileScan::PathOrder::operator()(const Westring& a, const Westring& b) const {
    return panel_name_order(a.c_str(), b.c_str()) < 0;
}

// One name of a directory being listed: its status is taken only when the
// walk needs it (a directory, a match, a mask that tests attributes, a
// name whose type readdir does not tell).
struct FileScan::Listed {
    // d is valid only until the next readdir on the directory, so Examine must finish with it
    // before that call.
    int dirFd;
    const dirent* d;
    const RealIds& ids;
    bool onPseudoFileSystem;
    DirEntryInfo info{};
    // taken makes sure fstatat runs at most once per name, whatever the mix of callers.
    bool taken = false;
    bool readable = false;

    bool Status() {
        if (taken)
            return readable;
        taken = true;
        info.name = d->d_name;
        readable = fstatat(dirFd, d->d_name, &info.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!readable)
            return false;
        info.isLink = S_ISLNK(info.st.st_mode);
        info.brokenLink = false;
        struct stat target;
        // A link to a live target takes the target's status; a broken link keeps its own lstat
        // data.
        if (info.isLink && fstatat(dirFd, d->d_name, &target, 0) == 0)
            info.st = target;
        else if (info.isLink)
            info.brokenLink = true;
        info.attributes = FileAttributes(d->d_name, info.st, info.isLink, info.brokenLink, ids);
        return true;
    }
    // A directory of its own, not a link to one.
    bool IsDirectory() {
        // readdir reports DT_LNK for links, so a link to a directory is never taken for one, and
        // the walk never follows it.
        if (d->d_type != DT_UNKNOWN)
            return d->d_type == DT_DIR;
        return Status() && !info.isLink && S_ISDIR(info.st.st_mode);
    }
    // A regular file, or a link to one.
    bool IsRegular() {
        if (d->d_type == DT_REG)
            return true;
        // DT_LNK falls through to Status, which follows the link to its target.
        if (d->d_type != DT_UNKNOWN && d->d_type != DT_LNK)
            return false;
        return Status() && S_ISREG(info.st.st_mode);
    }
};

FileScan::FileScan(const FileScanOptions& options, const std::atomic<bool>& abort)
    : options_(options),
      abort_(abort),
      pseudo_(PseudoFileSystemDevices()),
      namesOnly_(!options.mask.uses_attributes()),
      ids_(RealIds::OfProcess()) {
    if (!options.text.empty()) {
        filter_ = std::make_unique<ContentFilter>(options.text, options.caseSensitive, options.codePage);
        // An unusable filter is dropped, so every candidate file goes straight to the text search.
        if (!filter_->usable())
            filter_.reset();
    }
}

bool FileScan::Run(FileScanListener& listener) {
    struct stat st;
    if (stat(options_.start.ToUTF8().c_str(), &st) == 0)
        visited_.insert({st.st_dev, st.st_ino});
    queue_.insert(options_.start);
    while (!queue_.empty() && !Stopped()) {
        const Westring directory = *queue_.begin();
        queue_.erase(queue_.begin());
        ListDirectory(directory, listener);
    }
    // Returns false when the walk was stopped before the queue ran out.
    return !Stopped();
}

bool FileScan::Enter(const struct stat& st) {
    if (pseudo_.count(st.st_dev))
        return false;
    // insert's second member is false for a directory already seen, which is then not queued.
    return visited_.insert({st.st_dev, st.st_ino}).second;
}

std::int64_t FileScan::Contains(Listed& name, const Westring& path) const {
    // Files on pseudo file systems are reported as not containing the text, without being opened.
    if (name.onPseudoFileSystem)
        return SearchNotFound;
    if (filter_) {
        // The filter needs the listed size, which comes from Status.
        if (!name.Status())
            return CannotOpen;
        switch (filter_->Look(name.dirFd, name.d->d_name, name.info.st.st_size)) {
        case ContentFilter::Absent:
            return SearchNotFound;
        case ContentFilter::Unopenable:
            return CannotOpen;
        case ContentFilter::Possible:
            break;
        }
    }
    return ContainsIn(path, options_.text, options_.caseSensitive, options_.wholeWord, options_.codePage);
}

void FileScan::ListDirectory(const Westring& directory, FileScanListener& listener) {
    listener.Entering(directory);
    DIR* dir = opendir(directory.ToUTF8().c_str());
    if (!dir) {
        // The listener has already been told of this directory even though it could not be read.
        ++unreadable_;
        return;
    }
    const int fd = dirfd(dir);
    struct stat st;
    // When fstat fails, the directory is treated as not being on a pseudo file system.
    const bool pseudo = fstat(fd, &st) == 0 && pseudo_.count(st.st_dev) != 0;
    std::vector<unsigned char> room;
    while (!Stopped()) {
        const dirent* d = readdir(dir);
        if (!d)
            break;
        // The listener hears of every name, "." and ".." included.
        listener.Examined();
        if (d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0)))
            continue;
        // Names starting with '.' are hidden and are skipped unless options_.hidden is set.
        if (d->d_name[0] == '.' && !options_.hidden)
            continue;
        const std::size_t length = std::strlen(d->d_name);
        // room is one buffer reused for every name, grown to fit each entry as it is placed.
        room.resize(entry::bytes_for(length));
        entry& e = *entry::place_utf8(room.data(), d->d_name, length);
        Listed name{fd, d, ids_, pseudo};
        Examine(name, e, directory, listener);
    }
    closedir(dir);
}

void FileScan::Examine(Listed& name, entry& e, const Westring& directory, FileScanListener& listener) {
    // Subdirectories are queued before the mask test, so recursion does not depend on whether the
    // directory itself matches.
    if (name.IsDirectory() && options_.recurse && name.Status() && Enter(name.info.st))
        queue_.insert(Child(directory, e.name()));
    if (!namesOnly_) {
        // The mask tests attributes here, so the entry must be filled from stat first.
        if (!name.Status())
            return;  // gone meanwhile
        DirToEntry(e, name.info);
    }
    if (!options_.mask.matches(e))
        return;
    const Westring path = Child(directory, e.name());
    std::int64_t position = NoTextAsked;
    if (!options_.text.empty()) {
        if (!name.IsRegular())
            return;
        position = Contains(name, path);
        // broken_ records a SearchBroken result. Any negative position other than CannotOpen then
        // drops the name, so an unopenable file is still reported.
        if (position == SearchBroken)
            broken_ = true;
        if (position < 0 && position != CannotOpen)
            return;
    }
    // Status is taken even in names-only mode, so the reported entry carries full attributes; a
    // name gone meanwhile is skipped.
    if (!name.Status())
        return;
    DirToEntry(e, name.info);
    listener.Found(e, path, position);
}
