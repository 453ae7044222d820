/*
 * Turns one lstat of the name into the labelled rows of the file-information window, so a link
 * describes itself. The caller's FileInfoFormat decides how the size and the link target look.
 * Owner and group names come from the user database, with plain numbers when it has none.
 */
#include "core/fileinfo.h"

#include <sys/stat.h>

#include "core/fileattr.h"
#include "core/strutil.h"
#include "core/timestamp.h"
#include "core/userdb.h"

namespace {

Westring Ascii(const Estring& text) { return Westring(text); }

// The cast to unsigned long long keeps "%llu" right for any 64-bit count.
Westring Decimal(std::uint64_t n) { return Ascii(esprintf("%llu", static_cast<unsigned long long>(n))); }

const wchar_t* TypeName(mode_t mode) {
    if (S_ISFIFO(mode))
        return L"Named Pipe (FIFO)";
    if (S_ISCHR(mode))
        return L"Character device";
    if (S_ISDIR(mode))
        return L"Directory";
    if (S_ISBLK(mode))
        return L"Block device";
    if (S_ISREG(mode))
        return L"Regular file";
    if (S_ISLNK(mode))
        return L"Symbolic Link";
    if (S_ISSOCK(mode))
        return L"Socket";
    return L"Unknown";
}

Westring Owner(uid_t uid) {
    Westring name = qv::UserName(uid);
    if (name.empty())
        return Decimal(uid);
    // A uid with a name reads "name(uid)", followed by " - " and the full name when the database
    // has one.
    Westring text = name + L"(" + Decimal(uid) + L")";
    Westring full = qv::UserFullName(uid);
    if (!full.empty())
        text += L" - " + full;
    return text;
}

Westring Group(gid_t gid) {
    Westring name = qv::GroupName(gid);
    return name.empty() ? Decimal(gid) : name + L"(" + Decimal(gid) + L")";
}

}  // namespace

bool GetFileInfo(const Westring& name, CFileInfoItems& items, const qv::FileInfoFormat& format) {
    struct stat st;
    if (lstat(name.ToUTF8().c_str(), &st) != 0)
        return false;
    std::uint64_t size = std::uint64_t(st.st_size);
    items.Add(L"Size", format.size ? format.size(size) : Decimal(size));
    items.Add(L"Access Time", Ascii(TimeStamp(st.st_atim).ToString()));
    items.Add(L"Modified Time", Ascii(TimeStamp(st.st_mtim).ToString()));
    items.Add(L"Changed Time", Ascii(TimeStamp(st.st_ctim).ToString()));
    items.Add(L"Mode", UnixMode2Str(st.st_mode));
    items.Add(L"Hard Links", Decimal(st.st_nlink));
    items.Add(L"Type", TypeName(st.st_mode));
    if (S_ISLNK(st.st_mode)) {
        Westring target = GetLinkTarget(name);
        // The cut counts wide characters and is made after the whole target has been read.
        if (format.targetWidth > 0)
            target = target.left(format.targetWidth);
        items.Add(L"Target", target);
    }
    items.Add(L"Owner", Owner(st.st_uid));
    items.Add(L"Group", Group(st.st_gid));
    return true;
}
