// Changing permissions, owner and group of entries (File Attributes).
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "core/westring.h"

struct PANEL;

// The permission cells of the dialog by row (user, group, other) and
// column (read, write, execute, special: set-user-id, set-group-id,
// sticky).  0 clears the bit, 2 sets it; 1 sets it for a single entry and
// keeps each entry's own bit when several are changed.
struct AttributeCells {
    char cell[3][4] = {};
};

struct AttributeChange {
    AttributeCells cells;
    bool several = false;
    std::int64_t owner = -1;  // -1 keeps each entry's owner
    std::int64_t group = -1;
};

// The cells as the dialog starts them for one entry of this mode.
AttributeCells cells_of_mode(mode_t mode);
// The permission bits the change gives an entry that has mode.
mode_t changed_mode(mode_t mode, const AttributeChange& change);

// Applies the change to the path (UTF-8) once: the system error number,
// or 0.  A symbolic link gets the new owner and group itself and keeps its
// mode (links have none of their own); it is never followed.
int set_entry_attributes(const char* path, const AttributeChange& change);
// set_entry_attributes, retrying through fs_error.  1 when the user
// cancelled.
int change_entry_attributes(const Westring& path, const AttributeChange& change);

// File Attributes on the tagged entries or the current one.
void file_attrib(PANEL* panel);
