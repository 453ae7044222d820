// CReadOnlyOverride: makes a read-only file writable for its owner for a
// while (saving over it) and puts the permissions back afterwards.
#pragma once

#include <sys/types.h>

#include "core/westring.h"

class CReadOnlyOverride {
public:
    CReadOnlyOverride() = default;
    CReadOnlyOverride(const CReadOnlyOverride&) = delete;
    CReadOnlyOverride& operator=(const CReadOnlyOverride&) = delete;
    // Restores the permissions if they are still overridden.
    ~CReadOnlyOverride();

    // Remembers path and its permission bits and adds owner write
    // permission.  EACCES when the owner may write already (there is
    // nothing to override), else 0 or the system error.
    int Override(const Westring& path);
    // Puts the saved permission bits back, if Override changed them.
    int Release();

    bool Active() const { return active_; }

private:
    Westring path_;
    bool active_ = false;
    mode_t saved_ = 0;
};
