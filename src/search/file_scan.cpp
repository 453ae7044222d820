#include "search/file_scan.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "core/direnum.h"
#include "core/mountlist.h"
#include "panels/directory.h"
#include "panels/sort.h"
#include "search/found_files.h"
#include "tui/search_file.h"
#include "viewer/view_codepage.h"

namespace {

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

std::int64_t ContainsIn(const Westring& path, const Westring& text, bool caseSensitive, bool wholeWord,
                        int codePage) {
    CTextFile file;
    if (file.Open(path) != 0)
        return CannotOpen;
    return SearchText(file, 0, text, false, caseSensitive, wholeWord, codePage);
}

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
    return ContainsIn(path, text, caseSensitive, wholeWord, viewCP);
}

bool FileScan::PathOrder::operator()(const Westring& a, const Westring& b) const {
    return panel_name_order(a.c_str(), b.c_str()) < 0;
}

FileScan::FileScan(const FileScanOptions& options, const std::atomic<bool>& abort)
    : options_(options), abort_(abort), pseudo_(PseudoFileSystemDevices()) {}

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
    return !Stopped();
}

bool FileScan::Enter(const struct stat& st) {
    if (pseudo_.count(st.st_dev))
        return false;
    return visited_.insert({st.st_dev, st.st_ino}).second;
}

std::int64_t FileScan::Contains(const Westring& path, const struct stat& st) const {
    if (pseudo_.count(st.st_dev))
        return SearchNotFound;
    return ContainsIn(path, options_.text, options_.caseSensitive, options_.wholeWord, options_.codePage);
}

void FileScan::ListDirectory(const Westring& directory, FileScanListener& listener) {
    listener.Entering(directory);
    DirEnumerator names;
    if (names.Open(directory) != 0) {
        ++unreadable_;
        return;
    }
    std::vector<unsigned char> room;
    DirEntryInfo info;
    while (!Stopped() && names.Next(info) == 0) {
        listener.Examined();
        const std::size_t length = std::strlen(info.name);
        room.resize(entry::bytes_for(length));
        entry& e = *entry::place_utf8(room.data(), info.name, length);
        if (e.name()[0] == L'.' && (e.name()[1] == 0 || is_dotdot(e.name())))
            continue;
        DirToEntry(e, info);
        if (e.is_hidden() && !options_.hidden)
            continue;
        const bool directory_entry = e.is_directory() && !e.is_link();
        if (directory_entry && options_.recurse && Enter(info.st))
            queue_.insert(Child(directory, e.name()));
        if (!options_.mask.matches(e))
            continue;
        const Westring path = Child(directory, e.name());
        std::int64_t position = NoTextAsked;
        if (!options_.text.empty()) {
            if (!S_ISREG(info.st.st_mode))
                continue;
            position = Contains(path, info.st);
            if (position == SearchBroken)
                broken_ = true;
            if (position < 0 && position != CannotOpen)
                continue;
        }
        listener.Found(e, path, position);
    }
}
