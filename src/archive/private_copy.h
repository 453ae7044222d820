// Running an archiver that rewrites an archive on a link to it in a
// private directory beside it, for archivers that leave the old archive
// as "<name>.bak" next to the new one (Debian's lha): the backup, and
// whatever else it writes there, stays in the private directory, and the
// new archive replaces the old one by a rename only when the archiver
// succeeded.
#pragma once

#include <functional>

#include "core/westring.h"

// Runs run with the path of the private link (where the archive does not
// exist yet, a path where it is to be made): its status, or -1 after a
// message when the directory, the link or the final rename failed.  The
// archive keeps its mode.
int RunOnPrivateCopy(const Westring& archive, const std::function<int(const Westring& copy)>& run);
