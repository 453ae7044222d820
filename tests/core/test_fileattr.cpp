/*
 * Checks the file attribute helpers against real files in a scratch directory and against
 * hand-built stat records. Covered are mode strings, attribute bits worked out from mode,
 * ownership and name, reading and changing read-only status and times, existence and device
 * checks, link targets, directory listing, the labelled file info list and the temporary read-only
 * override. Names pass through Westring and back to UTF-8, so several tests also check that bytes
 * which are not valid UTF-8 survive the round trip. Most calls return 0 on success or an errno
 * value.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "core/direnum.h"
#include "core/fileattr.h"
#include "core/fileinfo.h"
#include "core/nls.h"
#include "core/oserror.h"
#include "core/readonlyoverride.h"
#include "support/scratch_dir.h"

using qv::DirEntryInfo;
using qv::DirEnumerator;
using qv::FileAttrBrokenLink;
using qv::FileAttrDirectory;
using qv::FileAttrHidden;
using qv::FileAttributes;
using qv::FileAttrLink;
using qv::FileAttrReadOnly;
using qv::FileInfoFormat;
using qv::FileInfoItem;
using qv::RealIds;

namespace {

// Builds a Westring from UTF-8 bytes. Narrow converts back, which lets tests compare names as
// plain bytes.
Westring W(const std::string& utf8) { return Westring(utf8.c_str()); }

std::string Narrow(const Westring& w) { return w.ToUTF8().c_str(); }

struct ModeCase {
    unsigned mode;
    const char* text;
};

TEST(UnixMode2Str, Table) {
    // Set-uid, set-gid and sticky show as s, s and t over an execute bit and as S, S and T without
    // one.
    const ModeCase cases[] = {
        {0755, "rwxr-xr-x"},           {0644, "rw-r--r--"},  {0000, "---------"},  {0777, "rwxrwxrwx"},
        {04755, "rwsr-xr-x"},          {04655, "rwSr-xr-x"}, {02755, "rwxr-sr-x"}, {02745, "rwxr-Sr-x"},
        {01777, "rwxrwxrwt"},          {01644, "rw-r--r-T"}, {07000, "--S--S--T"}, {07777, "rwsrwsrwt"},
        {S_IFDIR | 0700, "rwx------"},  // type bits do not show
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(Narrow(UnixMode2Str(c.mode)), c.text) << std::oct << c.mode;
}

struct AttrCase {
    const char* what;
    const wchar_t* name;
    unsigned mode;
    bool ownedByUs;
    bool groupIsOurs;
    bool isLink, broken;
    unsigned attr;
};

TEST(FileAttributes, Table) {
    // The ids one past the process's own stand for a foreign user and group.
    uid_t other = getuid() + 1;
    gid_t otherGroup = getgid() + 1;
    // Read-only means the process has no write bit that applies to it: owner write on its own
    // files, group write when the group is its own, and the other bit for anybody. Names starting
    // with a dot are hidden, except "..". A link takes its target's type, and a broken link keeps
    // the link's own mode.
    const AttrCase cases[] = {
        {"own writable file", L"f", S_IFREG | 0644, true, false, false, false, 0},
        {"own file without write", L"f", S_IFREG | 0444, true, false, false, false, FileAttrReadOnly},
        {"foreign file, owner write only", L"f", S_IFREG | 0644, false, false, false, false,
         FileAttrReadOnly},
        {"foreign file, group write, our group", L"f", S_IFREG | 0664, false, true, false, false, 0},
        {"foreign file, group write, other group", L"f", S_IFREG | 0664, false, false, false, false,
         FileAttrReadOnly},
        {"anybody may write", L"f", S_IFREG | 0602, false, false, false, false, 0},
        {"hidden", L".profile", S_IFREG | 0644, true, false, false, false, FileAttrHidden},
        {"dot-dot is not hidden", L"..", S_IFDIR | 0755, true, false, false, false, FileAttrDirectory},
        {"dot is hidden", L".", S_IFDIR | 0755, true, false, false, false,
         FileAttrHidden | FileAttrDirectory},
        {"link to directory", L"l", S_IFDIR | 0755, true, false, true, false,
         FileAttrDirectory | FileAttrLink},
        {"broken link", L"l", S_IFLNK | 0777, true, false, true, true, FileAttrLink | FileAttrBrokenLink},
    };
    for (const AttrCase& c : cases) {
        struct stat st {};
        st.st_mode = c.mode;
        st.st_uid = c.ownedByUs ? getuid() : other;
        st.st_gid = c.groupIsOurs ? getgid() : otherGroup;
        EXPECT_EQ(FileAttributes(c.name, st, c.isLink, c.broken), c.attr) << c.what;
        // The UTF-8 overload takes explicit ids, here those of the process, and must agree with
        // the wide-name overload.
        EXPECT_EQ(FileAttributes(Narrow(c.name).c_str(), st, c.isLink, c.broken, RealIds::OfProcess()),
                  c.attr)
            << c.what << " (UTF-8 name)";
    }
}

TEST(FileAttr, ReadsAndChangesReadOnly) {
    ScratchDir dir;
    std::string file = dir.Write("file", "x");
    chmod(file.c_str(), 0444);
    unsigned attr = 0;
    ASSERT_EQ(GetFileAttr(W(file), attr), 0);
    EXPECT_EQ(attr, unsigned(FileAttrReadOnly));

    // Clearing read-only gives back owner write only, so 0444 becomes 0644, with no group or other
    // write.
    EXPECT_EQ(SetFileAttr(W(file), 0), 0);  // clearing read-only: owner may write
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(GetFileAttr(W(file), attr), 0);
    EXPECT_EQ(attr, 0u);

    chmod(file.c_str(), 0666);
    // Setting read-only takes write away from owner, group and other, so 0666 becomes 0444.
    EXPECT_EQ(SetFileAttr(W(file), FileAttrReadOnly), 0);  // every write bit goes
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    EXPECT_EQ(GetFileAttr(W(dir / "missing"), attr), ENOENT);
    EXPECT_EQ(SetFileAttr(W(dir / "missing"), 0), ENOENT);

    std::string dangling = dir / ".dangling";
    ASSERT_EQ(symlink("nowhere", dangling.c_str()), 0);
    // The dangling link is reported as the link itself rather than as a failure, and its leading
    // dot makes it hidden as well.
    ASSERT_EQ(GetFileAttr(W(dangling), attr), 0);
    EXPECT_EQ(attr, unsigned(FileAttrHidden | FileAttrLink | FileAttrBrokenLink));
}

TEST(FileTime, SetAndGetKeepNanoseconds) {
    ScratchDir dir;
    std::string file = dir.Write("file", "x");
    // The nanoseconds are nonzero so that a conversion that dropped them would show.
    TimeStamp wanted(1234567890, 987654321);
    ASSERT_EQ(SetFileTime(W(file), wanted), 0);
    TimeStamp got;
    ASSERT_EQ(GetFileTime(W(file), got), 0);
    EXPECT_EQ(got, wanted);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // Access time is not the wanted stamp but the current time, so it is later than a fixed past
    // instant.
    EXPECT_GT(st.st_atim.tv_sec, 1600000000);  // access time set to now
    EXPECT_EQ(SetFileTime(W(dir / "missing"), wanted), ENOENT);
    EXPECT_EQ(GetFileTime(W(dir / "missing"), got), ENOENT);
}

TEST(FileExists, NamesLinksAndDevices) {
    ScratchDir dir;
    std::string file = dir.Write("file", "x");
    std::string dangling = dir / "dangling";
    ASSERT_EQ(symlink("nowhere", dangling.c_str()), 0);
    std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_TRUE(FileExists(W(file)));
    // A dangling link counts as existing, because the name itself is there.
    EXPECT_TRUE(FileExists(W(dangling)));
    EXPECT_FALSE(FileExists(W(dir / "missing")));
    // An empty name never exists.
    EXPECT_FALSE(FileExists(Westring()));
    // "\" is an ordinary character of a name built by the program.
    std::string backslash = dir.Write("a\\b", "");
    EXPECT_TRUE(FileExists(W(backslash)));
    EXPECT_FALSE(FileExists(W(dir / "a/b")));

    // Character devices and FIFOs both count as devices; a regular file, a directory and a
    // dangling link do not.
    EXPECT_TRUE(IsDevice(L"/dev/null"));
    EXPECT_TRUE(IsDevice(W(fifo)));
    EXPECT_FALSE(IsDevice(W(file)));
    EXPECT_FALSE(IsDevice(W(dir.path())));
    EXPECT_FALSE(IsDevice(W(dangling)));
}

TEST(GetLinkTarget, AnyLengthAndAnyBytes) {
    ScratchDir dir;
    std::string longTarget;
    // The target is over 3000 bytes and must be read back whole.
    while (longTarget.size() < 3000)
        longTarget += "/component-of-a-long-path";
    std::string link = dir / "long";
    ASSERT_EQ(symlink(longTarget.c_str(), link.c_str()), 0);
    EXPECT_EQ(Narrow(GetLinkTarget(W(link))), longTarget);

    std::string oddTarget = "caf\xe9\xff";  // not UTF-8: must round-trip
    std::string odd = dir / "odd";
    ASSERT_EQ(symlink(oddTarget.c_str(), odd.c_str()), 0);
    EXPECT_EQ(Narrow(GetLinkTarget(W(odd))), oddTarget);

    // A plain file and a missing name both give an empty target rather than an error.
    EXPECT_TRUE(GetLinkTarget(W(dir.Write("plain", ""))).empty());
    EXPECT_TRUE(GetLinkTarget(W(dir / "missing")).empty());
}

TEST(DirEnumerator, ListsEveryNameWithItsStatus) {
    ScratchDir dir;
    dir.Write("file", "12345");
    dir.Write(".hidden", "");
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub", (dir / "tosub").c_str()), 0);
    ASSERT_EQ(symlink("file", (dir / "tofile").c_str()), 0);
    ASSERT_EQ(symlink("gone", (dir / "broken").c_str()), 0);
    // This name is not valid UTF-8, so the listing must hand it back byte for byte.
    std::string oddName = "n\xff";
    dir.Write(oddName, "");

    DirEnumerator e;
    ASSERT_EQ(e.Open(W(dir.path())), 0);
    std::map<std::string, DirEntryInfo> seen;
    DirEntryInfo info;
    int rc;
    while ((rc = e.Next(info)) == 0)
        seen[info.name] = info;
    EXPECT_EQ(rc, ErrorNoMoreFiles);
    // Once the listing is exhausted, Next keeps returning ErrorNoMoreFiles.
    EXPECT_EQ(e.Next(info), ErrorNoMoreFiles);

    // Seven created names plus "." and ".." make nine.
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen["."].attributes, unsigned(FileAttrHidden | FileAttrDirectory));
    EXPECT_EQ(seen[".."].attributes & FileAttrDirectory, unsigned(FileAttrDirectory));
    EXPECT_EQ(seen["file"].st.st_size, 5);
    EXPECT_EQ(seen["file"].attributes, 0u);
    EXPECT_EQ(seen[".hidden"].attributes, unsigned(FileAttrHidden));
    EXPECT_EQ(seen["sub"].attributes, unsigned(FileAttrDirectory));
    EXPECT_EQ(seen["tosub"].attributes, unsigned(FileAttrDirectory | FileAttrLink));
    EXPECT_TRUE(seen["tosub"].isLink);
    EXPECT_EQ(seen["tofile"].st.st_size, 5);  // the target's status
    EXPECT_EQ(seen["broken"].attributes, unsigned(FileAttrLink | FileAttrBrokenLink));
    EXPECT_TRUE(S_ISLNK(seen["broken"].st.st_mode));  // its own status
    ASSERT_EQ(seen.count(oddName), 1u);               // an undecodable name comes back byte for byte
    struct stat st;
    EXPECT_EQ(lstat((dir.path() + "/" + oddName).c_str(), &st), 0);

    DirEnumerator missing;
    // A failed Open leaves the enumerator closed, so Next returns EBADF, and opening a regular
    // file gives ENOTDIR.
    EXPECT_EQ(missing.Open(W(dir / "missing")), ENOENT);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Next(info), EBADF);
    EXPECT_EQ(missing.Open(W(dir / "file")), ENOTDIR);
}

// Maps each label to its value so tests can look items up by label.
std::map<std::string, std::string> Items(const CFileInfoItems& items) {
    std::map<std::string, std::string> out;
    for (const FileInfoItem* i : items)
        out[Narrow(i->label)] = Narrow(i->value);
    return out;
}

TEST(GetFileInfo, LabelsInOrderAndValues) {
    ScratchDir dir;
    std::string file = dir.Write("file", "1234567");
    chmod(file.c_str(), 0640);
    TimeStamp when(1700000000, 500000000);
    SetFileTime(W(file), when);

    CFileInfoItems items;
    FileInfoFormat format;
    // The formatter wraps the number in angle brackets to show it was the one used.
    format.size = [](std::uint64_t n) { return Westring((L"<" + std::to_wstring(n) + L">").c_str()); };
    ASSERT_TRUE(GetFileInfo(W(file), items, format));
    std::vector<std::string> labels;
    for (const FileInfoItem* i : items)
        labels.push_back(Narrow(i->label));
    // Items come in this fixed order, and a regular file has no Target item.
    EXPECT_EQ(labels, (std::vector<std::string>{"Size", "Access Time", "Modified Time", "Changed Time",
                                                "Mode", "Hard Links", "Type", "Owner", "Group"}));
    auto values = Items(items);
    EXPECT_EQ(values["Size"], "<7>");
    EXPECT_EQ(values["Modified Time"], TimeStamp(when).ToString().c_str());
    EXPECT_EQ(values["Mode"], "rw-r-----");
    // A newly written file has exactly one hard link.
    EXPECT_EQ(values["Hard Links"], "1");
    EXPECT_EQ(values["Type"], "Regular file");

    CFileInfoItems none;
    EXPECT_FALSE(GetFileInfo(W(dir / "missing"), none));
    // A failed lookup adds no items.
    EXPECT_EQ(none.Count(), 0);
}

TEST(GetFileInfo, TypesTargetsAndOwners) {
    ScratchDir dir;
    std::string link = dir / "link";
    ASSERT_EQ(symlink("some/long/target", link.c_str()), 0);
    std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    CFileInfoItems items;
    FileInfoFormat format;
    // A targetWidth of 9 cuts the target to its first nine characters.
    format.targetWidth = 9;
    ASSERT_TRUE(GetFileInfo(W(link), items, format));  // the link itself, not followed
    auto values = Items(items);
    EXPECT_EQ(values["Type"], "Symbolic Link");
    EXPECT_EQ(values["Target"], "some/long");
    // The link's own size is the length of its target, 16 bytes for "some/long/target".
    EXPECT_EQ(values["Size"], "16");  // plain digits without a formatter

    CFileInfoItems fifoItems;
    ASSERT_TRUE(GetFileInfo(W(fifo), fifoItems));
    EXPECT_EQ(Items(fifoItems)["Type"], "Named Pipe (FIFO)");
    EXPECT_EQ(Items(fifoItems).count("Target"), 0u);

    CFileInfoItems dirItems;
    ASSERT_TRUE(GetFileInfo(W(dir.path()), dirItems));
    EXPECT_EQ(Items(dirItems)["Type"], "Directory");

    CFileInfoItems dev;
    ASSERT_TRUE(GetFileInfo(L"/dev/null", dev));
    EXPECT_EQ(Items(dev)["Type"], "Character device");
    // Owner and group are compared only when running as root, where /dev/null's ids are known.
    if (getuid() == 0) {
        // root's full-name field is "root" on Debian.
        EXPECT_EQ(Items(dev)["Owner"].rfind("root(0)", 0), 0u);
        EXPECT_EQ(Items(dev)["Group"], "root(0)");
    }

    // Ids without a name show as the bare number.
    std::string orphan = dir.Write("orphan", "");
    // chown to foreign ids needs privilege, so when it fails this check is skipped.
    if (chown(orphan.c_str(), 3999999, 3999998) == 0) {
        CFileInfoItems o;
        ASSERT_TRUE(GetFileInfo(W(orphan), o));
        EXPECT_EQ(Items(o)["Owner"], "3999999");
        EXPECT_EQ(Items(o)["Group"], "3999998");
    }
}

TEST(CReadOnlyOverride, MakesWritableAndRestores) {
    ScratchDir dir;
    std::string file = dir.Write("ro", "x");
    chmod(file.c_str(), 0444);
    struct stat st;
    {
        CReadOnlyOverride o;
        // Override adds owner write, turning 0444 into 0644, and Release puts the saved mode back.
        ASSERT_EQ(o.Override(W(file)), 0);
        EXPECT_TRUE(o.Active());
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        EXPECT_EQ(o.Release(), 0);
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
        EXPECT_EQ(o.Release(), 0);  // nothing left to restore

        // The override is left active so that the destructor's restore is tested.
        ASSERT_EQ(o.Override(W(file)), 0);
    }  // the destructor restores
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    chmod(file.c_str(), 0640);
    CReadOnlyOverride writable;
    // A file the owner can already write gives EACCES, and the override stays inactive.
    EXPECT_EQ(writable.Override(W(file)), EACCES);  // nothing to override
    EXPECT_FALSE(writable.Active());
    CReadOnlyOverride missing;
    EXPECT_EQ(missing.Override(W(dir / "missing")), ENOENT);
}

}  // namespace
