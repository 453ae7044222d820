/*
 * Answers questions about users and groups from the password and group databases, using the
 * reentrant lookups, each with its own buffer that LookUp grows as needed. Names are decoded from
 * UTF-8. The id-to-text forms fall back to the decimal number, and the text-to-id forms fall back
 * to reading the name as a number. SearchGroups caches the process's group list on its first call,
 * and MyPermissions uses it to choose the owner, group or other triplet of a mode.
 */
#include "core/userdb.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "core/strutil.h"

namespace {

// Runs one of the reentrant lookups with a buffer that grows until the
// record fits.  Returns the record or null.
template <typename Record, typename Lookup>
Record* LookUp(Record& record, std::vector<char>& buffer, Lookup lookup) {
    // The buffer starts at 1024 bytes and is multiplied by four on each ERANGE (1024, 4096, 16384
    // and so on) until the record fits. Once it reaches 1 << 24 bytes, a further ERANGE gives
    // null.
    buffer.resize(1024);
    for (;;) {
        Record* found = nullptr;
        int rc = lookup(&record, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        // A lookup that succeeds but finds no entry leaves found null, so a missing record and an
        // error both come back as null.
        return rc == 0 ? found : nullptr;
    }
}

Westring Decode(const char* utf8) {
    Westring s;
    s.FromUTF8(utf8);
    return s;
}

Westring Decimal(std::uint64_t n) {
    return Decode(esprintf("%llu", static_cast<unsigned long long>(n)).c_str());
}

// The value of an all-digits name, or -1.
std::int64_t Number(const Estring& name) {
    const char* s = name.c_str();
    // Ten digits still fit in int64 without overflow while the loop runs. The accepted range ends
    // at UINT_MAX - 1: "4294967294" passes and "4294967295" gives -1.
    if (*s == 0 || name.strlen() > 10)
        return -1;
    std::int64_t n = 0;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9')
            return -1;
        n = n * 10 + (*s - '0');
    }
    return n <= std::int64_t(UINT_MAX) - 1 ? n : -1;
}

passwd* FindUser(uid_t uid, passwd& pw, std::vector<char>& buffer) {
    return LookUp(pw, buffer, [uid](passwd* r, char* b, std::size_t n, passwd** out) {
        return getpwuid_r(uid, r, b, n, out);
    });
}

group* FindGroup(gid_t gid, group& gr, std::vector<char>& buffer) {
    return LookUp(gr, buffer, [gid](group* r, char* b, std::size_t n, group** out) {
        return getgrgid_r(gid, r, b, n, out);
    });
}

// The id in the record a lookup by name finds, else the name read as a
// number (-1 when it is none).
template <typename Record, typename ByName, typename Id>
std::int64_t IdByName(const Westring& name, ByName by_name, Id Record::*id) {
    Estring utf8 = name.ToUTF8();
    Record record;
    std::vector<char> buffer;
    Record* found = LookUp(record, buffer, [&utf8, by_name](Record* r, char* b, std::size_t n, Record** out) {
        return by_name(utf8.c_str(), r, b, n, out);
    });
    // A name found in the database gives its id, even when the name is all digits. "1000" with no
    // such name gives 1000, and "abc" with no such name gives -1.
    return found ? std::int64_t(found->*id) : Number(utf8);
}

}  // namespace

namespace qv {

Westring UserName(uid_t uid) {
    passwd pw;
    std::vector<char> buffer;
    passwd* found = FindUser(uid, pw, buffer);
    return found ? Decode(found->pw_name) : Westring();
}

Westring GroupName(gid_t gid) {
    group gr;
    std::vector<char> buffer;
    group* found = FindGroup(gid, gr, buffer);
    return found ? Decode(found->gr_name) : Westring();
}

}  // namespace qv

Westring UID2Str(uid_t uid) {
    Westring name = qv::UserName(uid);
    return name.empty() ? Decimal(uid) : name;
}

Westring GID2Str(gid_t gid) {
    Westring name = qv::GroupName(gid);
    return name.empty() ? Decimal(gid) : name;
}

namespace qv {

Westring UserFullName(uid_t uid) {
    passwd pw;
    std::vector<char> buffer;
    passwd* found = FindUser(uid, pw, buffer);
    if (!found || !found->pw_gecos)
        return Westring();
    Westring gecos = Decode(found->pw_gecos);
    int comma = gecos.chr(L',');
    // Only the text before the first comma is kept; a field with no comma comes back whole.
    return comma < 0 ? gecos : gecos.left(comma);
}

}  // namespace qv

std::int64_t Str2UID(const Westring& name) { return IdByName<passwd>(name, getpwnam_r, &passwd::pw_uid); }

std::int64_t Str2GID(const Westring& name) { return IdByName<group>(name, getgrnam_r, &group::gr_gid); }

namespace {

std::vector<gid_t> ReadGroups() {
    std::vector<gid_t> groups;
    int n = getgroups(0, nullptr);
    if (n > 0) {
        groups.resize(n);
        n = getgroups(n, groups.data());
        // A failed second call (negative count) leaves the list empty instead of resizing to a
        // negative size. Taking the second count also covers a group set that changed between the
        // two calls.
        groups.resize(n > 0 ? n : 0);
    }
    // The effective group grants group access as much as any supplementary
    // one, and the kernel does not always list it among them.
    groups.push_back(getegid());
    return groups;
}

}  // namespace

bool SearchGroups(gid_t gid) {
    static std::once_flag once;
    static std::vector<gid_t> groups;
    // call_once lets exactly one caller fill the list while other threads wait, so the static
    // vector is read only once it is complete. Later changes to the process's groups are not seen.
    std::call_once(once, [] { groups = ReadGroups(); });
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

int MyPermissions(unsigned mode, uid_t owner, gid_t group) {
    // The first class that matches decides. An owner is judged only by the owner bits, even when
    // the group or other bits grant more. Example: mode 0604 gives 6 to the owner, 0 to a group
    // member and 4 to anyone else.
    if (owner == geteuid())
        return (mode >> 6) & 7;
    if (SearchGroups(group))
        return (mode >> 3) & 7;
    return mode & 7;
}
