// Rewriting a file so that at every moment the path holds either the whole
// old contents or the whole new contents, whatever fails or crashes.
//
// The new contents go to a file of our own, created exclusively under a
// fresh name in the target's directory, and are flushed to the disk; the
// file takes the old file's mode (and owner, where the system lets us) and
// is renamed over the target, and the directory is flushed too.  Every
// file the program rewrites goes through here.
//
// Only regular files are replaced: a target that is, or links to, a device
// node, FIFO, socket or directory is refused with ErrorNotRegularFile, so a
// save can never turn /dev/null into a plain file.  A symbolic link stays a
// link: the file at the end of its chain (which need not exist yet) is the
// one replaced; in a sticky directory everyone may write to, only links of
// the user or the directory's owner are followed (EACCES otherwise).  A
// temporary file that someone else left is never touched.
//
// Writing past the process's file-size limit is the error EFBIG, not a
// kill, only when SIGXFSZ is ignored; the program does so at start-up.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "core/stdfile.h"
#include "core/westring.h"

namespace qv {
// Whether an existing target the user may not write to is replaced (the
// directory permitting): a program asks the user first, and says so.
enum class ReadOnlyTarget { Refuse, Replace };

// The mode a target that does not exist yet is created with: private
// (0600), as for the program's own files, or what the umask leaves of 0666,
// as for a file the user makes with a command of their own (an archive).
enum class NewTargetMode { Private, Umask };

// Whether a replacement reaches the disk before Commit returns: Synced for
// every file the user or the program keeps; Unsynced only for a file that
// needs to outlive no crash (the screen dump a test reads), where a flush
// at every write would make the program as slow as the disk.
enum class Durability { Synced, Unsynced };

// One replacement in progress: Open, Write as often as needed, Commit.
// Destroying it, or any failing step, removes the temporary file and
// leaves the target as it was.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() { Abandon(); }

    // Follows path to the file that will be replaced and creates the
    // temporary file beside it (mode 0600; for a new target with
    // NewTargetMode::Umask, 0666 less the umask).  0 or the error: the
    // system's, ErrorNotRegularFile, or EACCES for a target the user may not
    // write when read_only is Refuse.
    int Open(const Westring& path, ReadOnlyTarget read_only = ReadOnlyTarget::Refuse,
             NewTargetMode new_mode = NewTargetMode::Private);
    // Appends bytes (buffered); a failed write ends the replacement.
    int Write(std::string_view bytes);
    // Flushes the new file, gives it the old file's mode and owner, renames
    // it over the target and flushes the directory (Synced: the file and
    // the directory to the disk).  A new target keeps the mode it was
    // created with.  0 or the error of the failing step.
    int Commit(Durability durability = Durability::Synced);
    // Removes the temporary file, if there is one.
    void Abandon();

    // The file that is replaced: path with its symbolic links followed.
    const std::string& target() const { return target_; }
    // The temporary file while it exists, else empty.
    const std::string& temporary() const { return temporary_; }

private:
    int Fail(int error);

    StdFile file_;
    std::string target_;
    std::string temporary_;
    bool target_exists_ = false;
    mode_t target_mode_ = 0;
    uid_t target_uid_ = 0;
    gid_t target_gid_ = 0;
};

// The whole replacement in one call: 0 or the error of the failing step.
int ReplaceFile(const Westring& path, std::string_view bytes,
                ReadOnlyTarget read_only = ReadOnlyTarget::Refuse,
                Durability durability = Durability::Synced);
}  // namespace qv
