/*
 * Derives the attribute word of a listed name from its status and name, and wraps stat, chmod,
 * utimensat, readlink and getuid for wide names passed to the system as UTF-8. GetFileAttr and
 * SetFileAttr both judge read-only through FileAttributes, so reading and changing it follow one
 * rule. Failures come back as errno values.
 */
#include "core/fileattr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qv {

RealIds RealIds::OfProcess() { return RealIds{getuid(), getgid()}; }

namespace {

// Wide and UTF-8 names alike: "." is one byte in UTF-8.
template <typename Char>
unsigned AttributesOf(const Char* name, const struct stat& st, bool isLink, bool brokenLink,
                      const RealIds& ids) {
    unsigned attr = 0;
    // Only mode bits against the real ids count, with no exception for root: a 0444 file owned by
    // uid 0 is read-only for root too.
    bool writable = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid == ids.gid) ||
                    ((st.st_mode & S_IWUSR) && st.st_uid == ids.uid);
    if (!writable)
        attr |= FileAttrReadOnly;
    // Both ".x" and "." itself are hidden; only ".." escapes, through the name[1] and name[2]
    // test.
    if (name[0] == '.' && !(name[1] == '.' && name[2] == 0))
        attr |= FileAttrHidden;
    if (S_ISDIR(st.st_mode))
        attr |= FileAttrDirectory;
    if (isLink)
        attr |= FileAttrLink;
    if (brokenLink)
        attr |= FileAttrBrokenLink;
    return attr;
}

}  // namespace

unsigned FileAttributes(const Westring& name, const struct stat& st, bool isLink, bool brokenLink) {
    return AttributesOf(name.c_str(), st, isLink, brokenLink, RealIds::OfProcess());
}

unsigned FileAttributes(const char* name, const struct stat& st, bool isLink, bool brokenLink,
                        const RealIds& ids) {
    return AttributesOf(name, st, isLink, brokenLink, ids);
}

}  // namespace qv

int GetFileAttr(const Westring& name, unsigned& attr) {
    Estring path = name.ToUTF8();
    struct stat st;
    // lstat finds out whether name is a link. A link takes its target's status, and a failing stat
    // marks it broken while its own status stays.
    if (lstat(path.c_str(), &st) != 0)
        return errno;
    bool isLink = S_ISLNK(st.st_mode);
    bool broken = false;
    if (isLink) {
        struct stat target;
        if (stat(path.c_str(), &target) == 0)
            st = target;
        else
            broken = true;
    }
    attr = qv::FileAttributes(name.filename(), st, isLink, broken);
    return 0;
}

int SetFileAttr(const Westring& name, unsigned attr) {
    Estring path = name.ToUTF8();
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno;
    mode_t mode = st.st_mode & 07777;
    mode_t wanted;
    // Mode 0644 asked to be read-only becomes 0444; 0444 asked to be writable becomes 0644; a file
    // already writable keeps its mode.
    if (attr & qv::FileAttrReadOnly)
        wanted = mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (qv::FileAttributes(name.filename(), st, false, false) & qv::FileAttrReadOnly)
        wanted = mode | S_IWUSR;
    else
        wanted = mode;
    if (wanted != mode && chmod(path.c_str(), wanted) != 0)
        return errno;
    return 0;
}

int GetFileTime(const Westring& name, TimeStamp& t) {
    struct stat st;
    if (stat(name.ToUTF8().c_str(), &st) != 0)
        return errno;
    t = TimeStamp(st.st_mtim);
    return 0;
}

int SetFileTime(const Westring& name, const TimeStamp& t) {
    // UTIME_NOW in the first entry's tv_nsec sets the access time to now and ignores its seconds.
    timespec times[2] = {{0, UTIME_NOW}, t.ToTimespec()};
    if (utimensat(AT_FDCWD, name.ToUTF8().c_str(), times, 0) != 0)
        return errno;
    return 0;
}

bool FileExists(const Westring& name) {
    struct stat st;
    return !name.empty() && lstat(name.ToUTF8().c_str(), &st) == 0;
}

bool IsDevice(const Westring& name) {
    struct stat st;
    if (stat(name.ToUTF8().c_str(), &st) != 0)
        return false;
    return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

Westring GetLinkTarget(const Westring& name) {
    Estring path = name.ToUTF8();
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return Westring();
        // readlink neither ends the text with a zero nor reports that it cut it, so a result that
        // fills the buffer is read again. A 256-byte target is retried with 512 bytes.
        if (std::size_t(n) < buffer.size()) {
            Westring target;
            target.FromUTF8(buffer.data(), std::size_t(n));
            return target;
        }
        // Possibly cut: try again with room to spare.
        buffer.resize(buffer.size() * 2);
    }
}

Westring UnixMode2Str(unsigned mode) {
    wchar_t s[10];
    const unsigned special[3] = {S_ISUID, S_ISGID, S_ISVTX};
    const wchar_t setLetter[3] = {L's', L's', L't'};
    for (int who = 0; who < 3; ++who) {
        unsigned bits = mode >> (6 - 3 * who);
        wchar_t* t = s + 3 * who;
        t[0] = (bits & 4) ? L'r' : L'-';
        t[1] = (bits & 2) ? L'w' : L'-';
        bool exec = bits & 1;
        if (mode & special[who])
            t[2] = exec ? setLetter[who] : wchar_t(setLetter[who] - L'a' + L'A');
        else
            t[2] = exec ? L'x' : L'-';
    }
    s[9] = 0;
    return Westring(s);
}
