// Where a copy or move reads and writes: a name inside an open directory.
//
// Working relative to open directories means a directory that another
// process swaps for a symbolic link while a tree is being copied is never
// followed out of the tree: every name below the first level is opened
// with the link left as it is.
#pragma once

#include <string>

#include "core/westring.h"

struct FilePlace {
    int dir = -1;      // the directory holding the name (not owned)
    std::string name;  // the name there, as the system spells it
    Westring path;     // the full path, for messages and descriptions

    // The place of name inside the open directory at path.
    static FilePlace Inside(int dir, const Westring& directory_path, const std::string& name);
};

// The directory of a path, opened (links in it followed, as the user
// named it) for as long as this lives, and the place of the path's last
// component in it.
class OpenedPlace {
public:
    OpenedPlace() = default;
    OpenedPlace(const OpenedPlace&) = delete;
    OpenedPlace& operator=(const OpenedPlace&) = delete;
    ~OpenedPlace();

    // 0 or the error of opening the directory.
    int Open(const Westring& path);
    const FilePlace& place() const { return place_; }

private:
    FilePlace place_;
};
