/*
 * Override saves a path's permission bits and adds owner write permission. Release restores the
 * bits only while the override is active, and it runs again from the destructor and before each
 * new Override.
 */
#include "core/readonlyoverride.h"

#include <sys/stat.h>

#include <cerrno>

CReadOnlyOverride::~CReadOnlyOverride() { Release(); }

int CReadOnlyOverride::Override(const Westring& path) {
    Release();
    path_ = path;
    Estring utf8 = path.ToUTF8();
    struct stat st;
    if (stat(utf8.c_str(), &st) != 0)
        return errno;
    saved_ = st.st_mode & 07777;
    if (saved_ & S_IWUSR)
        return EACCES;
    if (chmod(utf8.c_str(), saved_ | S_IWUSR) != 0)
        return errno;
    active_ = true;
    return 0;
}

int CReadOnlyOverride::Release() {
    if (!active_)
        return 0;
    // Cleared before chmod, so a failed restore is not tried again by the destructor.
    active_ = false;
    if (chmod(path_.ToUTF8().c_str(), saved_) != 0)
        return errno;
    return 0;
}
