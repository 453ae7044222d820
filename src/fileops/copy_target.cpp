/*
 * Turns a typed copy target into a final path and answers questions about places: whether two
 * directories share a file system, whether one lies below another, and a path's volume prefix.
 * editname strips trailing slashes, handles "/" and wildcard patterns, and then stats the target
 * to choose between the target itself and the target plus the source's name. IsBelow opens the
 * first directory and hands it to IsBelowAt, which climbs ".." by descriptor and compares device
 * and inode at each level.
 */
#include "fileops/copy_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cwchar>
#include <cwctype>

#include "core/editname.h"
#include "panels/panel.h"

namespace {

bool has_wildcards(const Westring& name) { return name.chr(L'*') >= 0 || name.chr(L'?') >= 0; }

bool status_of(const Westring& path, struct stat& st) { return stat(path.ToUTF8().c_str(), &st) == 0; }

bool same_node(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Westring join(const Westring& directory, const Westring& name) {
    if (directory.empty() || directory[directory.strlen() - 1] != L'/')
        return directory + L"/" + name;
    return directory + name;
}

}  // namespace

void editname(const Westring& source, const Westring& target, Westring& result) {
    const Westring source_name = source.filename();
    Westring t = target;
    bool slash_removed = false;
    // The loop keeps one character, so "///" ends as "/". For example, target "/tmp/" with source
    // "/home/a" becomes t "/tmp" with slash_removed set, and the result is "/tmp/a".
    while (t.strlen() > 1 && t[t.strlen() - 1] == L'/') {
        t = t.chop(1);
        slash_removed = true;
    }
    if (t.strlen() == 1 && t[0] == L'/') {
        result = join(t, source_name);
        return;
    }
    const Westring last = t.filename();
    if (has_wildcards(last)) {
        const int slash = t.rchr(L'/');
        const Westring renamed = DosEditName(source_name, last);
        result = slash < 0 ? renamed : join(slash == 0 ? Westring(L"/") : t.left(slash), renamed);
        return;
    }
    struct stat target_status {};
    struct stat source_status {};
    // The target is examined through stat, so a link to a directory counts as one. The source uses
    // lstat, so a source symlink is compared by its own node.
    const bool directory = status_of(t, target_status) && S_ISDIR(target_status.st_mode);
    const bool is_source = directory && lstat(source.ToUTF8().c_str(), &source_status) == 0 &&
                           same_node(source_status, target_status);
    const bool same_name = std::wcscmp(last.c_str(), source_name.c_str()) == 0;
    if (!slash_removed && (!directory || is_source || same_name))
        result = t;
    else
        result = join(t, source_name);
}

bool SameFS(const PANEL& panel, const Westring& target) {
    struct stat a {};
    struct stat b {};
    Westring directory = target.path();
    // A bare name has no directory part, so it falls back to "/" when it starts with a slash and
    // to "." otherwise.
    if (directory.empty())
        directory = target[0] == L'/' ? Westring(L"/") : Westring(L".");
    if (!status_of(panel.path, a) || !status_of(directory, b))
        return true;
    return a.st_dev == b.st_dev;
}

bool IsBelowAt(int dir, const struct stat& b) {
    // The walk works on a duplicate, so closing each level never closes the caller's dir.
    int current = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (current < 0)
        return false;
    bool below = false;
    struct stat st {};
    while (fstat(current, &st) == 0) {
        if (same_node(st, b)) {
            below = true;
            break;
        }
        const int parent = openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat parent_status {};
        if (parent < 0 || fstat(parent, &parent_status) != 0 || same_node(parent_status, st)) {
            if (parent >= 0)
                close(parent);
            break;  // "/" is its own parent
        }
        close(current);
        current = parent;
    }
    close(current);
    return below;
}

bool IsBelow(const Westring& a, const Westring& b) {
    struct stat b_status {};
    if (!status_of(b, b_status))
        return false;
    const int dir = open(a.ToUTF8().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool below = IsBelowAt(dir, b_status);
    close(dir);
    return below;
}

Westring DetermineVolume(const Westring& path) {
    // A drive prefix such as "C:" is the letter and colon only.
    if (path.strlen() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0])))
        return path.left(2);
    if (path.strlen() > 2 && path[0] == L'/' && path[1] == L'/') {
        // For "//srv/pub/a", the text after "//" is "srv/pub/a", so host_end is 3. rest is "pub/a"
        // and share_end is 3, so left(9) gives "//srv/pub". With no "/" after the share, the whole
        // path is returned. An empty host ("///x") gives no prefix.
        const int host_end = Westring(path.c_str() + 2).chr(L'/');
        if (host_end > 0) {
            const Westring rest = Westring(path.c_str() + 3 + host_end);
            const int share_end = rest.chr(L'/');
            return path.left(3 + host_end + (share_end < 0 ? rest.strlen() : share_end));
        }
    }
    return Westring();
}
