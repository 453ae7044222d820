// entry: one listed name with its size, time, permissions and panel state.
//
// An entry is one block: the fixed fields, then the name as NUL-terminated
// wide characters.  Panels take their entries from a MemoryPool that lives
// as long as the listing, so a directory of 100,000 names costs 100,000
// bump allocations and one release; other users (enumerations that hand
// entries out one by one) allocate them singly with entry::create.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/fileattr.h"
#include "core/timestamp.h"

class MemoryPool;

namespace qv {
// Attribute bits: the attribute word of the file system layer.
constexpr std::uint16_t AttrReadOnly = FileAttrReadOnly;  // not writable for this user
constexpr std::uint16_t AttrHidden = FileAttrHidden;      // the name begins with "." and is not ".."
constexpr std::uint16_t AttrSystem = FileAttrSystem;      // set by archive readers only
constexpr std::uint16_t AttrDirectory = FileAttrDirectory;
constexpr std::uint16_t AttrLink = FileAttrLink;  // a symbolic link; the other fields describe its target
constexpr std::uint16_t AttrDanglingLink = FileAttrBrokenLink;  // a link whose target does not exist

// Sort classes: ".." first, then directories, hidden files, other files,
// in every order.
constexpr char SortClassParent = '1';
constexpr char SortClassDirectory = 'A';
constexpr char SortClassHidden = 'B';
constexpr char SortClassFile = 'C';

// The fields of an entry, without its name.
struct EntryFields {
    // An archive member whose size its archive does not tell.
    static constexpr std::uint64_t UnknownSize = UINT64_MAX;

    // Bytes; 0 for a directory unless its total is known (size_known).  In
    // the rows of a tree panel: the line mask of the tree drawing.
    std::uint64_t size = 0;
    TimeStamp time;                    // modification time
    std::int64_t match_position = -1;  // File Find's text match; -1 when none
    void* tree_node = nullptr;         // the tree node a tree-panel row shows
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;                // type and permission bits
    std::uint32_t name_length = 0;  // characters, without the terminator
    std::uint16_t attributes = 0;   // Attr... bits
    bool tagged = false;
    bool was_tagged = false;  // tagged when a multi-file command processed it
    // A directory's size holds a computed total; in a tree-panel row the
    // node's depth.
    std::uint8_t size_known = 0;
    char sort_class = SortClassFile;
};
}  // namespace qv

struct entry : qv::EntryFields {
    entry(const entry&) = delete;
    entry& operator=(const entry&) = delete;

    wchar_t* name() { return reinterpret_cast<wchar_t*>(this + 1); }
    const wchar_t* name() const { return reinterpret_cast<const wchar_t*>(this + 1); }

    bool is_directory() const { return attributes & qv::AttrDirectory; }
    bool is_link() const { return attributes & qv::AttrLink; }
    bool is_dangling_link() const { return attributes & qv::AttrDanglingLink; }
    bool is_hidden() const { return attributes & (qv::AttrHidden | qv::AttrSystem); }
    bool is_parent() const { return sort_class == qv::SortClassParent; }
    bool has_size() const { return size != UnknownSize; }

    // Bytes an entry with a name of n characters occupies.
    static std::size_t bytes_for(std::size_t n) { return sizeof(entry) + (n + 1) * sizeof(wchar_t); }

    // An entry with these fields and the first n characters of name, in
    // its own heap block (free it with destroy) or in pool (freed with the
    // pool).  name_length in fields is replaced by n.
    static entry* create(const qv::EntryFields& fields, const wchar_t* name, std::size_t n);
    static entry* create(const qv::EntryFields& fields, const wchar_t* name);
    static entry* create_in(MemoryPool& pool, const qv::EntryFields& fields, const wchar_t* name,
                            std::size_t n);
    static entry* create_in(MemoryPool& pool, const entry& e);
    static void destroy(entry* e);

    // Builds an entry in storage of at least bytes_for(n) bytes.
    static entry* place(void* storage, const qv::EntryFields& fields, const wchar_t* name, std::size_t n);
    // Builds an entry with default fields in storage of at least
    // bytes_for(n) bytes, its name decoded from the n bytes of utf8 as a
    // name from the system is (every byte that is not UTF-8 stands for
    // itself), so that a name goes straight from the directory into the
    // place where it stays.
    static entry* place_utf8(void* storage, const char* utf8, std::size_t n);

private:
    explicit entry(const qv::EntryFields& fields) : qv::EntryFields(fields) {}
};

namespace qv {
struct EntryDeleter {
    void operator()(entry* e) const { entry::destroy(e); }
};
using EntryPtr = std::unique_ptr<entry, EntryDeleter>;

// The sort class of a name with these attributes.
char sort_class_of(const wchar_t* name, std::uint16_t attributes);

// True for the name "..".
inline bool is_dotdot(const wchar_t* name) { return name[0] == L'.' && name[1] == L'.' && name[2] == 0; }
}  // namespace qv
