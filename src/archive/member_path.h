// A stored member path made safe to show and to extract: "\" becomes "/",
// a leading "/" or drive letter goes, "." and empty components go.  A ".."
// component could lead outside the directory an archiver extracts into, so
// it is shown as U+2025 (two dot leader) and the member marked, so that no
// operation ever extracts it.
#pragma once

#include "core/westring.h"

constexpr wchar_t ShownParentComponent = 0x2025;

struct MemberPath {
    Westring path;             // "/"-separated, no leading or trailing "/"
    bool dot_slash = false;    // the stored path began with "./" or was "."
    bool leaves_tree = false;  // it held a ".." component
    bool absolute = false;     // it began with "/" or a drive letter
};

MemberPath clean_member_path(const Westring& stored);
