// File attributes, times, existence, links and permission strings.  Names
// are wide and reach the system as UTF-8 (DESIGN: every byte round-trips).
#pragma once

#include <sys/stat.h>

#include "core/timestamp.h"
#include "core/westring.h"

namespace qv {
// The attribute word of a listed name.
enum : unsigned {
    FileAttrReadOnly = 0x0001,  // this user may not write it (below)
    FileAttrHidden = 0x0002,    // the name begins with "." and is not ".."
    FileAttrSystem = 0x0004,    // set by archive readers only
    FileAttrDirectory = 0x0010,
    FileAttrLink = 0x0100,        // a symbolic link; the status is its target's
    FileAttrBrokenLink = 0x0200,  // a symbolic link whose target does not exist
};

// The process's real user and group, which decide whether a file is
// read-only.  A listing asks for them once, not once a name.
struct RealIds {
    uid_t uid;
    gid_t gid;
    static RealIds OfProcess();
};

// The attribute word of name (no directory part) with status st.  A file
// is read-only unless others may write it, or the group may and its group
// is the process's real group, or the owner may and its owner is the
// process's real user.
unsigned FileAttributes(const Westring& name, const struct stat& st, bool isLink, bool brokenLink);
// The same for a name as the system spells it (UTF-8), judged by ids.
unsigned FileAttributes(const char* name, const struct stat& st, bool isLink, bool brokenLink,
                        const RealIds& ids);
}  // namespace qv

// The attribute word of the named file as a directory listing shows it.
int GetFileAttr(const Westring& name, unsigned& attr);
// Of the attribute bits only read-only can be changed on this system: a
// word without it gives the owner write permission when the file is
// read-only; a word with it takes every write permission away.
int SetFileAttr(const Westring& name, unsigned attr);

// Modification time (links followed).
int GetFileTime(const Westring& name, TimeStamp& t);
// Sets the modification time to t (nanoseconds kept) and the access time
// to now.
int SetFileTime(const Westring& name, const TimeStamp& t);

// The name exists (a dangling symbolic link counts).
bool FileExists(const Westring& name);
// A character or block device, a named pipe or a socket (links followed).
bool IsDevice(const Westring& name);
// The target of the symbolic link, whatever its length; empty when name is
// not a link.
Westring GetLinkTarget(const Westring& name);

// "rwxr-xr-x": owner, group, others; "s"/"s"/"t" in the execute places for
// set-user-id, set-group-id and sticky, upper case without the execute bit.
Westring UnixMode2Str(unsigned mode);
