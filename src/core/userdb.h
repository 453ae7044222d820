// Users and groups: names from the system's databases, and which
// permission triplet of a file applies to this process.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "core/westring.h"

// The user's or group's name, or the number in decimal when it has none.
Westring UID2Str(uid_t uid);
Westring GID2Str(gid_t gid);
namespace qv {
// The user's name, or the empty string when it has none.
Westring UserName(uid_t uid);
Westring GroupName(gid_t gid);
// The first comma-separated part of the user's full-name (GECOS) field;
// empty when there is none.
Westring UserFullName(uid_t uid);
}  // namespace qv

// The id of the named user or group; a name that is all decimal digits and
// no user's (group's) name is taken as the number itself.  -1 when
// neither.
std::int64_t Str2UID(const Westring& name);
std::int64_t Str2GID(const Westring& name);

// gid is the process's effective group or one of its supplementary groups
// (read once, on the first call).
bool SearchGroups(gid_t gid);

// The permission bits (read 4, write 2, execute 1) of mode that apply to
// this process: the owner's when the effective user owns the file, else the
// group's when SearchGroups(group), else the others'.
int MyPermissions(unsigned mode, uid_t owner, gid_t group);
