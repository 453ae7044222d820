// Archive: the inside of an archive file, read once by the format readers
// and listed level by level with the panels' find-first / find-next
// protocol.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "archive/archive_listing.h"
#include "core/timestamp.h"
#include "core/westring.h"
#include "panels/upper_layers.h"

struct DirectoryUsage;
class CTree;

class Archive : public qv::PanelArchive {
public:
    // Shows a message about the archive at path.
    using MessageBox = std::function<void(const Westring& message, const Westring& path)>;
    // The message box of the program.
    static void show_message(const Westring& message, const Westring& path);

    // Reads the archive at path (an absolute path), opened from parent
    // (null: in the file system).  Breaking off or a file no reader accepts
    // leaves the archive in error.
    explicit Archive(const Westring& path, const Archive* parent = nullptr,
                     MessageBox messages = show_message);
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // Writes a changed temporary copy back and removes the temporary
    // directory.
    ~Archive() override;

    bool in_error() const { return error_ != 0; }
    // Reads the archive file again after an archiver changed it; false
    // when it can no longer be read.
    bool Reread();
    const Westring& path() const { return path_; }

    const Westring& VirtualRoot() const override { return virtual_root_; }
    bool FileExists() const override;
    // 0 with ".." first (lent until the next call), -1 when the archive is
    // in error or has no such level.
    int FindFirst(const Westring& level, entry** result) override;
    // 0 with the next name of the level, ErrorNoMoreFiles at its end.
    int FindNext(entry** result) override;

    // The level listed last, below the virtual root.
    const Westring& CurrentDirectory() const { return cursor_.level; }
    void GetTotals(std::int64_t& size, std::int64_t& packed);
    const wchar_t* GetArchTypeName() const;
    // Every directory of the archive below its virtual root, parents first:
    // what a directory tree of the archive is built from.
    std::vector<Westring> Directories() const { return listing_.directories(); }
    // The tree of those directories, rooted at the virtual root: transient,
    // as no tree file holds it.
    std::unique_ptr<CTree> MakeTree() const;
    // Adds the files and bytes of directory and of everything below it.
    void du(const Westring& directory, DirectoryUsage& usage) const;
    const ArchiveListing& listing() const { return listing_; }
    // The ArchiverType of the archive; -1 when it is in error.
    int type() const { return type_; }

    // ---- Extraction by the archiver (archive_extract.cpp).
    // The item name of directory, or null.
    const ArchiveEntry* FindMember(const Westring& directory, const Westring& name) const;
    // The archive-relative name of name in the current directory, with
    // "./" in front when the archive stores its names so.
    Westring MemberName(const Westring& name) const;
    // Extracts the member (archive-relative name) into directory: its path
    // there, or empty after a message.
    Westring ExtractFile(const Westring& name, const Westring& directory);
    // Extracts name of the current directory into the archive's own
    // private temporary directory, writing back and dropping the file
    // extracted before: its path there, or empty after a message.  Members
    // whose stored names lead outside the archive are refused.
    Westring TmpExtractFile(const Westring& name);
    // Puts a changed temporary copy back into the archive; true when it
    // was unchanged or went back.  When the archiver fails the copy is kept
    // where it is, and the message says so.
    bool UpdateTmpFile(bool* written = nullptr);

private:
    void read();
    entry* lend(const ListedItem& item);
    // Writes back and removes the temporary directory (kept when the
    // write-back failed).
    void DropTmpDirectory();

    Westring path_;
    Westring virtual_root_;
    MessageBox messages_;
    int type_ = -1;
    int error_ = 0;
    TimeStamp file_time_;
    ArchiveListing listing_;
    ArchiveListing::Cursor cursor_;
    std::vector<unsigned char> scratch_;  // the entry lent
    std::int64_t total_size_ = -1;
    std::int64_t total_packed_ = -1;
    // The one member extracted to a temporary directory, and its
    // modification time and size right after extraction.
    Westring tmp_dir_;
    Westring tmp_name_;
    TimeStamp tmp_time_;
    std::int64_t tmp_size_ = -1;
};
