// One line of the kernel's mount table, in either of its two forms:
// /proc/self/mountinfo ("36 35 98:0 / /mnt rw - ext4 /dev/sda1 rw") or
// the older /proc/self/mounts ("/dev/sda1 /mnt ext4 rw 0 0").  Blanks and
// other special bytes in the names come octal-escaped ("\040").
#pragma once

#include <string>

#include "core/westring.h"

struct MountTableLine {
    Westring device;
    Westring mountpoint;
    Westring fstype;
};

// False for a line that is in neither form.
bool ParseMountTableLine(const std::string& line, MountTableLine& out);
