/*
 * Reads an archive file into a listing, at construction or on Reread, and serves it level by level
 * to the panels. read opens the file, connects the ArchiveReading callbacks to the progress
 * window, the message box and the break key, and lets read_archive pick the format; error_ and
 * type_ record the outcome. FindFirst puts cursor_ on a level and lends a made-up ".." entry, and
 * FindNext lends each further item. Every lent entry is built in scratch_, so it lasts only until
 * the next call. Totals are computed on demand and cached until Reread clears them.
 */
#include "archive/archive.h"

#include <sys/stat.h>

#include <cwchar>

#include "archive/archive_reader.h"
#include "console/console.h"
#include "core/oserror.h"
#include "core/random_file.h"
#include "fileops/du.h"
#include "panels/entry.h"
#include "panels/read_feedback.h"
#include "panels/tree.h"
#include "tui/msgbox.h"

using qv::AttrDirectory;
using qv::AttrHidden;
using qv::EntryFields;
using qv::MessageBox;
using qv::ReadProgress;
using qv::sort_class_of;
using qv::SortClassParent;

namespace {

constexpr mode_t DefaultDirectoryMode = S_IFDIR | 0755;
constexpr mode_t DefaultFileMode = S_IFREG | 0644;

// The break key may end the read: 1 while reading, 2 once it was pressed.
class BreakWindow {
public:
    // The constructor and destructor bracket read: break_status is 1 while the object lives and
    // goes back to 0 on every return after it was made.
    BreakWindow() { break_status = 1; }
    ~BreakWindow() { break_status = 0; }
};

// False when stat fails, leaving time untouched.
bool file_time(const Westring& path, TimeStamp& time) {
    struct stat st;
    if (stat(path.ToUTF8().c_str(), &st) != 0)
        return false;
    time = TimeStamp(st.st_mtim);
    return true;
}

// The part after the last '/': for "/a/b.zip" that is "b.zip".
Westring file_name_of(const Westring& path) { return path.mid(path.rchr(L'/') + 1); }

}  // namespace

void Archive::show_message(const Westring& message, const Westring& path) { error(message, path, ButtonsOk); }

Archive::Archive(const Westring& path, const Archive* parent, MessageBox messages)
    : path_(path), messages_(std::move(messages)) {
    // A nested archive's root is its parent's root, the parent's current directory and its own
    // file name: with parent root "/x/a.zip", current directory "d" and path "/tmp/b.tar" it is
    // "/x/a.zip/d/b.tar". At the top level the root is the path itself.
    virtual_root_ =
        parent ? parent->VirtualRoot() + L"/" +
                     (parent->CurrentDirectory().empty() ? Westring() : parent->CurrentDirectory() + L"/") +
                     file_name_of(path)
               : path;
    read();
}

bool Archive::Reread() {
    // Setting the totals back to -1 makes GetTotals compute them again from the new listing.
    listing_.clear();
    total_size_ = total_packed_ = -1;
    error_ = 0;
    read();
    return error_ == 0;
}

void Archive::read() {
    RandomFile file;
    if (file.open(path_) != 0) {
        error_ = -1;
        return;
    }
    std::unique_ptr<ReadProgress> progress;
    if (console)
        progress = std::make_unique<ReadProgress>();
    BreakWindow breakable;
    RandomFileInput input(file);
    ArchiveReading reading(input, listing_, path_);
    reading.codepage = Estring::codepage;
    // A report stops the progress window, then passes the message and the archive's path to
    // messages_.
    reading.report = [&](const Westring& message) {
        if (progress)
            progress->stop();
        messages_(message, path_);
    };
    reading.progress = [&progress](int count) {
        if (progress)
            progress->count(count);
    };
    // The readers poll this; it is true only once the break key has set the status to 2.
    reading.broken_off = [] { return break_status.load() == 2; };
    // A failed re-read keeps the type, which the write-back of a
    // temporary copy still needs.
    const int type = read_archive(reading);
    if (type < 0) {
        error_ = -1;
    } else {
        type_ = type;
        // This modification time becomes the time of the ".." entry that FindFirst lends.
        file_time(path_, file_time_);
    }
    file.close();
}

bool Archive::FileExists() const {
    struct stat st;
    return stat(path_.ToUTF8().c_str(), &st) == 0;
}

// type_ stays -1 only until a read succeeds, since a failed re-read keeps the earlier type.
const wchar_t* Archive::GetArchTypeName() const { return type_ >= 0 ? ArchiveTypeNames[type_] : L""; }

entry* Archive::lend(const ListedItem& item) {
    EntryFields fields;
    const ArchiveEntry* e = item.source;
    if (item.subdirectory) {
        fields.attributes = AttrDirectory;
        fields.mode = DefaultDirectoryMode;
        fields.time = e->time;
    } else {
        // A negative size, the format's "unknown", becomes UnknownSize for the panel.
        fields.size = e->size < 0 ? EntryFields::UnknownSize : std::uint64_t(e->size);
        fields.attributes = e->attributes;
        // With no Unix mode stored, a default is picked from the directory attribute: 0755 for
        // directories, 0644 for files.
        fields.mode = e->mode ? mode_t(e->mode)
                              : (e->attributes & AttrDirectory ? DefaultDirectoryMode : DefaultFileMode);
        fields.owner = e->owner;
        fields.group = e->group;
        fields.time = e->time;
    }
    // Names beginning with a dot are marked hidden.
    if (item.name[0] == L'.')
        fields.attributes |= AttrHidden;
    fields.sort_class = sort_class_of(item.name, fields.attributes);
    // scratch_ only grows, and each call builds its entry at scratch_.data(), so the entry
    // returned before is overwritten; callers must take what they need from it before lending
    // again.
    const std::size_t bytes = entry::bytes_for(item.name_length);
    if (scratch_.size() < bytes)
        scratch_.resize(bytes);
    return entry::place(scratch_.data(), fields, item.name, item.name_length);
}

int Archive::FindFirst(const Westring& level, entry** result) {
    if (error_ || !listing_.first(level, cursor_))
        return -1;
    // The parent item lives on the stack only during lend, which copies its fields into scratch_.
    // Flagged as a subdirectory, it contributes only its time and the directory attribute.
    ArchiveEntry parent{};
    parent.directory = L"";
    parent.name = L"..";
    parent.time = file_time_;
    parent.attributes = AttrDirectory;
    *result = lend(ListedItem{&parent, L"..", 2, true});
    (*result)->sort_class = SortClassParent;
    return 0;
}

int Archive::FindNext(entry** result) {
    ListedItem item;
    if (error_ || !listing_.next(cursor_, item))
        return ErrorNoMoreFiles;
    *result = lend(item);
    return 0;
}

void Archive::GetTotals(std::int64_t& size, std::int64_t& packed) {
    // Computed on the first call and cached; Reread resets the cache.
    if (total_size_ < 0)
        listing_.totals(total_size_, total_packed_);
    size = total_size_;
    packed = total_packed_;
}

std::unique_ptr<CTree> Archive::MakeTree() const {
    auto tree = std::make_unique<CTree>(TTreeKey{});
    tree->root->name = virtual_root_;
    for (const Westring& directory : Directories())
        tree->AddPath(directory);
    tree->Sort();
    tree->valid = true;
    tree->changed = false;
    return tree;
}

void Archive::du(const Westring& directory, DirectoryUsage& usage) const {
    ArchiveListing::Cursor cursor;
    if (!listing_.first(directory, cursor))
        return;
    const std::size_t length = directory.strlen();
    // In listing order, the items of a directory and of its subdirectories lie together, so the
    // scan starts at the cursor and stops at the first item outside.
    for (int i = cursor.position; i < listing_.count(); ++i) {
        const ArchiveEntry& e = listing_.at(i);
        // A prefix match must end at the string's end or at a '/', so "ab" is not counted inside
        // "a". An empty directory is the root and matches every item.
        if (length && !(std::wcsncmp(e.directory, directory.c_str(), length) == 0 &&
                        (e.directory[length] == 0 || e.directory[length] == L'/')))
            break;
        // Directory items and directory-only items (empty name) add neither files nor bytes; an
        // unknown size of -1 counts as 0.
        if (e.attributes & AttrDirectory || e.name[0] == 0)
            continue;
        usage.files += 1;
        usage.bytes += std::uint64_t(std::max<std::int64_t>(e.size, 0));
    }
}
