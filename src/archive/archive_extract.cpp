// Single members extracted by the archiver: into a given directory, or
// into the archive's private temporary directory for viewing, editing,
// running and entering, with the automatic write-back of a changed copy.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>

#include "archive/archive.h"
#include "archive/archiver_batches.h"
#include "archive/archiver_run.h"
#include "archive/in_directory.h"
#include "archive/private_dir.h"
#include "core/oserror.h"
#include "core/strutil.h"
#include "fileops/path_helpers.h"

namespace {

// Gives a title such as "a.txt to /tmp/x (2)". The status is -1 when the directory could not be
// entered.
Westring status_title(const Westring& name, const Westring& where, int status) {
    return name + L" to " + where + Westring(esprintf(" (%d)", status).c_str());
}

// lstat reports a symbolic link as itself, so the S_ISREG check in TmpExtractFile rejects a link
// instead of judging its target.
bool stat_file(const Westring& path, struct stat& st) { return lstat(path.ToUTF8().c_str(), &st) == 0; }

void say(const Westring& message, const Westring& title) { archiver_hooks().message(message, title); }

}  // namespace

// Dropping the directory first tries to write a changed copy back into the archive.
Archive::~Archive() { DropTmpDirectory(); }

// A linear scan that needs both the directory and the name to match exactly. Among duplicates the
// first wins, and nullptr means not found.
const ArchiveEntry* Archive::FindMember(const Westring& directory, const Westring& name) const {
    for (int i = 0; i < listing_.count(); ++i) {
        const ArchiveEntry& e = listing_.at(i);
        if (std::wcscmp(e.directory, directory.c_str()) == 0 && std::wcscmp(e.name, name.c_str()) == 0)
            return &e;
    }
    return nullptr;
}

// For example, directory "docs", name "a.txt" and a stored "./" form give "./docs/a.txt". A member
// not found gets no "./".
Westring Archive::MemberName(const Westring& name) const {
    const Westring& directory = CurrentDirectory();
    const Westring relative = directory.empty() ? name : directory + L"/" + name;
    const ArchiveEntry* e = FindMember(directory, name);
    return e && e->dot_slash ? Westring(L"./") + relative : relative;
}

// The archiver runs with directory as its working directory. The returned path is assumed from the
// name, not reported by the archiver, which is why TmpExtractFile checks it.
Westring Archive::ExtractFile(const Westring& name, const Westring& directory) {
    std::vector<JobItem> items{JobItem{name}};
    int status = -1;
    {
        InDirectory in(directory);
        if (in.entered())
            status = ExecMultiFile(archiver_job(type_, ArchiverOperation::Extract, path_, Westring()), items,
                                   false);
    }
    // items[0].done is checked as well, because a refused item leaves ExecMultiFile's status at 0
    // without being done.
    if (status != 0 || !items[0].done) {
        say(L"An error occurred extracting", status_title(name, directory, status));
        tmp_name_ = Westring();
        return Westring();
    }
    return directory + L"/" + name;
}

// Gives a private copy of a member of the current directory. An earlier copy of the same member
// that still exists is returned again. Otherwise the old directory is dropped, which writes back
// its changes, and the member is extracted afresh; on failure the result is empty.
Westring Archive::TmpExtractFile(const Westring& name) {
    const ArchiveEntry* e = FindMember(CurrentDirectory(), name);
    // Members that were not found, or that the path cleaning marked as leaving the tree or
    // absolute, are refused before any archiver runs.
    if (!e || e->leaves_tree || e->absolute) {
        say(L"The member's stored name leads outside the archive: it is not extracted", name);
        return Westring();
    }
    const Westring relative = MemberName(name);
    struct stat st;
    if (!tmp_dir_.empty() && relative == tmp_name_ && stat_file(tmp_dir_ + L"/" + relative, st))
        return tmp_dir_ + L"/" + relative;
    // When the old copy cannot be written back, DropTmpDirectory keeps its directory, and tmp_dir_
    // moves on to a new one here.
    DropTmpDirectory();
    tmp_dir_ = MakePrivateDirectory(TmpDir());
    if (tmp_dir_.empty()) {
        say(L"Unable to create temporary directory", GetOSErrorMessage(errno));
        return Westring();
    }
    const Westring path = ExtractFile(relative, tmp_dir_);
    // An archiver that followed a link or a crafted name must not hand us
    // a file elsewhere: only a regular file inside our directory counts.
    if (path.empty() || !stat_file(path, st) || !S_ISREG(st.st_mode) || !ResolvesInside(path, tmp_dir_)) {
        if (!path.empty())
            say(L"The archiver did not extract the member as a file in the temporary directory", name);
        RemovePrivateDirectory(tmp_dir_);
        tmp_dir_ = Westring();
        return Westring();
    }
    // The stamp and size recorded here are the baseline that UpdateTmpFile compares against.
    tmp_name_ = relative;
    tmp_time_ = TimeStamp(st.st_mtim);
    tmp_size_ = st.st_size;
    return path;
}

// Returns true when there is no copy, the copy is unchanged, or it was added back. Returns false
// when stat or the archiver fails. *written is set only after an actual write-back.
bool Archive::UpdateTmpFile(bool* written) {
    if (tmp_dir_.empty() || tmp_name_.empty())
        return true;
    const Westring path = tmp_dir_ + L"/" + tmp_name_;
    struct stat st;
    if (!stat_file(path, st)) {
        say(L"Error reading file time stamp", GetOSErrorMessage(errno));
        return false;
    }
    const TimeStamp now(st.st_mtim);
    // The copy counts as unchanged only when the nanosecond time and the size both match. An edit
    // that keeps both is not written back.
    if (now.seconds == tmp_time_.seconds && now.nanoseconds == tmp_time_.nanoseconds &&
        st.st_size == tmp_size_)
        return true;
    // Adding from inside tmp_dir_ under the same relative name, such as "./docs/a.txt", stores the
    // copy back at its own path.
    std::vector<JobItem> items{JobItem{tmp_name_}};
    int status = -1;
    {
        InDirectory in(tmp_dir_);
        if (in.entered())
            status =
                ExecMultiFile(archiver_job(type_, ArchiverOperation::Add, path_, Westring()), items, false);
    }
    if (status != 0 || !items[0].done) {
        say(L"An error occurred updating", status_title(tmp_name_, path_, status));
        say(L"The changed file is kept at", path);
        return false;
    }
    // The new baseline keeps a second call without further edits from adding the file again.
    tmp_time_ = now;
    tmp_size_ = st.st_size;
    if (written)
        *written = true;
    return true;
}

void Archive::DropTmpDirectory() {
    if (tmp_dir_.empty())
        return;
    // A copy that could not go back stays, with its directory.
    if (UpdateTmpFile())
        RemovePrivateDirectory(tmp_dir_);
    // The fields are cleared even when the directory stays, so later calls do not try that copy
    // again.
    tmp_dir_ = Westring();
    tmp_name_ = Westring();
}
