// What a read of a directory lists: every name whose status can be taken,
// with the fields that status gives, in each of the ten orders.  The
// orders of the mixed directory are worked out by hand from the rules of
// the order (class first, then the key, then the name with case never
// deciding and "_" before every other character, the exact name on a
// tie), and large directories are checked name by name against a plain
// readdir and fstatat walk, so a faster reader has to list exactly what a
// simple one would.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwchar>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/casefold.h"
#include "panel_test_support.h"
#include "panels/directory.h"
#include "panels/read_panel.h"
#include "support/unprivileged.h"
#include "test_layers.h"

using qv::AttrDanglingLink;
using qv::AttrDirectory;
using qv::AttrHidden;
using qv::AttrLink;
using qv::AttrReadOnly;
using qv::EntryFields;
using qv::is_dotdot;
using qv::reset_panels;
using qv::SearchAllocate;
using qv::SearchPanel;
using qv::sort_class_of;
using qv::SortCount;
using qv::SortExtension;
using qv::SortName;
using qv::SortReverse;
using qv::SortSize;
using qv::SortTime;
using qv::SortUnsorted;

namespace {

// ---- The mixed directory.

enum class Kind { File, Directory, Link };

struct Node {
    const char* name;
    Kind kind;
    long long size;      // files
    std::time_t mtime;   // files and directories; a dangling link its own
    mode_t permissions;  // files and directories
    const char* target;  // links
};

// Case, extensions (none, several dots, a trailing dot), underscores,
// hidden files and directories, links to a file, to a directory and to
// nothing, and a file and a directory nobody may read or enter.
const Node mixed[] = {
    {"Docs", Kind::Directory, 0, 105, 0755, nullptr},
    {"src", Kind::Directory, 0, 107, 0755, nullptr},
    {".git", Kind::Directory, 0, 106, 0755, nullptr},
    {"sealed", Kind::Directory, 0, 104, 0000, nullptr},
    {"to_src", Kind::Link, 0, 0, 0, "src"},
    {".profile", Kind::File, 50, 150, 0644, nullptr},
    {".Xdefaults", Kind::File, 70, 170, 0644, nullptr},
    {"b.txt", Kind::File, 300, 130, 0644, nullptr},
    {"README", Kind::File, 200, 140, 0644, nullptr},
    {"readme", Kind::File, 10, 141, 0644, nullptr},
    {"a.c", Kind::File, 100, 120, 0644, nullptr},
    {"C.h", Kind::File, 100, 120, 0644, nullptr},
    {"a_b", Kind::File, 5, 115, 0644, nullptr},
    {"archive.tar.gz", Kind::File, 4096, 160, 0644, nullptr},
    {"trailing.", Kind::File, 1, 175, 0644, nullptr},
    {"noext", Kind::File, 2, 180, 0644, nullptr},
    {"éclair.TXT", Kind::File, 20, 185, 0644, nullptr},
    {"locked", Kind::File, 3, 190, 0000, nullptr},
    {"to_b", Kind::Link, 0, 0, 0, "b.txt"},
    {"dangling", Kind::Link, 0, 195, 0, "missing-target"},
    // Alike for longer than any key kept for sorting; equal sizes and times.
    {"longname_common_prefix_a", Kind::File, 400, 176, 0644, nullptr},
    {"LONGNAME_COMMON_PREFIX_B", Kind::File, 400, 176, 0644, nullptr},
    // Upper cases beyond Latin-1 (U+0178), Cyrillic, and a script without case.
    {"ÿ_end", Kind::File, 700, 101, 0644, nullptr},
    {"снимок.jpg", Kind::File, 500, 102, 0644, nullptr},
    {"写真", Kind::File, 600, 103, 0644, nullptr},
};

void build(const ScratchTree& dir, const Node& node) {
    const std::string path = dir / node.name;
    switch (node.kind) {
    case Kind::File:
        dir.file(node.name, node.size, node.mtime);
        break;
    case Kind::Directory:
        dir.dir(node.name, node.mtime);
        break;
    case Kind::Link:
        dir.link(node.name, node.target);
        if (node.mtime != 0)
            dir.touch(node.name, node.mtime);
        return;
    }
    chmod(path.c_str(), node.permissions);
}

// Gives back the permissions taken away, so that the directory can be
// removed by anybody.
void unseal(const ScratchTree& dir) { chmod((dir / "sealed").c_str(), 0755); }

// ---- The reference: a plain walk of the directory and the fields each
// name's status gives by definition.

struct Listed {
    std::wstring name;
    EntryFields fields;
};

std::wstring decoded(const char* utf8) {
    Westring w;
    w.FromUTF8(utf8);
    return w.c_str();
}

// The fields of one listed name: its own status, or its target's for a
// symbolic link whose target exists.  Nothing when its status cannot be
// taken.
std::optional<EntryFields> fields_by_definition(int dir_fd, const char* name) {
    struct stat st;
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    std::uint16_t attributes = 0;
    if (S_ISLNK(st.st_mode)) {
        attributes |= AttrLink;
        struct stat target;
        if (fstatat(dir_fd, name, &target, 0) == 0)
            st = target;
        else
            attributes |= AttrDanglingLink;
    }
    if (S_ISDIR(st.st_mode))
        attributes |= AttrDirectory;
    if (name[0] == '.' && std::string(name) != "..")
        attributes |= AttrHidden;
    const bool writable = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid == getgid()) ||
                          ((st.st_mode & S_IWUSR) && st.st_uid == getuid());
    if (!writable)
        attributes |= AttrReadOnly;
    EntryFields f;
    f.attributes = attributes;
    f.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    f.time = TimeStamp(st.st_mtim);
    f.owner = st.st_uid;
    f.group = st.st_gid;
    f.mode = st.st_mode;
    return f;
}

// Every name of the directory in the order readdir gives them, "." and
// ".." included, with its fields.
std::vector<Listed> walk(const std::string& path) {
    std::vector<Listed> out;
    DIR* d = opendir(path.c_str());
    if (d == nullptr)
        return out;
    while (const dirent* de = readdir(d))
        if (std::optional<EntryFields> f = fields_by_definition(dirfd(d), de->d_name))
            out.push_back({decoded(de->d_name), *f});
    closedir(d);
    return out;
}

// The fields a read fills from the status, as one text for comparing.
std::string status_fields(const EntryFields& f) {
    std::ostringstream s;
    s << "attributes " << std::hex << f.attributes << std::dec << " size " << f.size << " time "
      << f.time.seconds << "." << f.time.nanoseconds << " mode " << std::oct << f.mode << std::dec
      << " owner " << f.owner << " group " << f.group;
    return s.str();
}

// ---- The order by definition, for listings too large to write down.

long long name_rank(wchar_t c) {
    if (c == 0)
        return 0;
    const wchar_t upper = CUnicodeCaseFold::Get().toupper(c);
    return upper == L'_' ? 1 : 2 + static_cast<long long>(upper);
}

int name_order(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        const long long ra = name_rank(*a);
        const long long rb = name_rank(*b);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        if (ra == 0)
            return 0;
    }
}

const wchar_t* extension(const wchar_t* name) {
    const wchar_t* dot = std::wcsrchr(name, L'.');
    return dot ? dot + 1 : name + std::wcslen(name);
}

// Negative when a comes first in order sortby (0 to 3, 5 to 8).
int order_by_definition(const entry& a, const entry& b, int sortby) {
    if (a.sort_class != b.sort_class)
        return a.sort_class < b.sort_class ? -1 : 1;
    int c = 0;
    switch (sortby % SortReverse) {
    case SortExtension:
        c = name_order(extension(a.name()), extension(b.name()));
        break;
    case SortTime:
        c = a.time == b.time ? 0 : (a.time > b.time ? -1 : 1);
        break;
    case SortSize:
        c = a.size == b.size ? 0 : (a.size > b.size ? -1 : 1);
        break;
    }
    if (c == 0)
        c = name_order(a.name(), b.name());
    if (c == 0)
        c = std::wcscmp(a.name(), b.name());
    return sortby < SortReverse ? c : -c;
}

// ---- Many names: mixed case, "_", several extensions, a few
// directories, links (some dangling) and hidden names, with sizes and
// times that often tie.

struct Generated {
    std::string name;
    long long size;  // files; -1 for directories and links
};

std::vector<Generated> generate(const ScratchTree& dir, int count) {
    // Latin, with and without case, "_", and characters whose ranks take
    // more than one byte of a sort key (U+0178 and Cyrillic upper cases).
    static const char* const words[] = {"Alpha", "alpha", "beta", "BETA", "_under", "x_",
                                        "Zeta",  "ñandu", "ÿy",   "data", "снег"};
    constexpr int word_count = static_cast<int>(std::size(words));
    static const char* const extensions[] = {"", ".txt", ".TXT", ".c", ".tar.gz"};
    std::vector<Generated> made;
    for (int i = 0; i < count; ++i) {
        std::string name = std::string(i % 40 == 3 ? "." : "") + words[i % word_count] +
                           std::to_string(i / word_count) + extensions[i % 5];
        const std::time_t mtime = 1700000000 + i % 13;
        if (i % 50 == 0) {
            dir.dir(name, mtime);
            made.push_back({name, -1});
        } else if (i % 50 == 1) {
            dir.link(name, i % 100 == 1 ? "missing" : made.back().name);
            made.push_back({name, -1});
        } else {
            dir.file(name, (i % 7) * 512, mtime);
            made.push_back({name, (i % 7) * 512});
        }
    }
    return made;
}

// ---- Fixture.

class Listing : public ::testing::Test {
protected:
    TestLayers layers_;
    void SetUp() override {
        standard_screen_config();
        reset_panels();
        config.Hidden = true;
    }
    void TearDown() override {
        break_status = 0;
        reset_panels();
    }

    PANEL& read(const Westring& path, int sortby) {
        PANEL& p = panel_base[0];
        p.path = path;
        p.sort_order = sortby;
        read_panel(&p);
        p.shown_directory = p.path;
        return p;
    }

    // The panel lists exactly the walk's names but ".", each once, with
    // the fields the walk found.
    void expect_listing_matches_walk(const PANEL& p, const std::vector<Listed>& walked) {
        std::map<std::wstring, std::string> expected;
        for (const Listed& l : walked)
            if (l.name != L".")
                expected[l.name] = status_fields(l.fields);
        ASSERT_EQ(static_cast<std::size_t>(p.count), expected.size());
        for (int i = 0; i < p.count; ++i) {
            const entry* e = p.entries[i];
            const auto found = expected.find(e->name());
            ASSERT_NE(found, expected.end()) << "listed twice or never there: " << utf8(e->name());
            if (!e->is_parent()) {
                EXPECT_EQ(status_fields(*e), found->second) << utf8(e->name());
            }
            expected.erase(found);
        }
    }

    ScratchTree dir;
};

// ---- The mixed directory, order by order.

TEST_F(Listing, EveryOrderOfTheMixedDirectory) {
    for (const Node& node : mixed)
        build(dir, node);
    std::wstring listing_order;
    for (const Listed& l : walk(dir.path()))
        if (l.name != L"." && l.name != L"..")
            listing_order += L" " + l.name;

    struct Case {
        int sortby;
        std::wstring names;
    };
    const Case cases[] = {
        {0,
         L".. .git Docs sealed src to_src .profile .Xdefaults a_b a.c archive.tar.gz b.txt C.h dangling "
         L"locked longname_common_prefix_a LONGNAME_COMMON_PREFIX_B noext README readme to_b trailing. "
         L"éclair.TXT ÿ_end снимок.jpg 写真"},
        // No extension first; ties by name, "TXT" and "txt" being one extension.
        {1,
         L".. Docs sealed src to_src .git .profile .Xdefaults a_b dangling locked longname_common_prefix_a "
         L"LONGNAME_COMMON_PREFIX_B noext README readme to_b trailing. ÿ_end 写真 a.c archive.tar.gz C.h "
         L"снимок.jpg b.txt éclair.TXT"},
        // The latest first; a link has its target's time, a dangling one its own.
        {2,
         L".. src to_src .git Docs sealed .Xdefaults .profile dangling locked éclair.TXT noext "
         L"longname_common_prefix_a LONGNAME_COMMON_PREFIX_B trailing. archive.tar.gz readme README b.txt "
         L"to_b a.c C.h a_b 写真 снимок.jpg ÿ_end"},
        // The largest first; directories all have size 0, so by name.
        {3,
         L".. .git Docs sealed src to_src .Xdefaults .profile archive.tar.gz ÿ_end 写真 снимок.jpg "
         L"longname_common_prefix_a LONGNAME_COMMON_PREFIX_B b.txt to_b README a.c C.h éclair.TXT dangling "
         L"readme a_b locked noext trailing."},
        {4, L".." + listing_order},
        // Reversed within each class; ".." and the class order stay.
        {5,
         L".. to_src src sealed Docs .git .Xdefaults .profile 写真 снимок.jpg ÿ_end éclair.TXT trailing. "
         L"to_b "
         L"readme README noext LONGNAME_COMMON_PREFIX_B longname_common_prefix_a locked dangling C.h b.txt "
         L"archive.tar.gz a.c a_b"},
        {6,
         L".. .git to_src src sealed Docs .Xdefaults .profile éclair.TXT b.txt снимок.jpg C.h archive.tar.gz "
         L"a.c 写真 ÿ_end trailing. to_b readme README noext LONGNAME_COMMON_PREFIX_B "
         L"longname_common_prefix_a "
         L"locked dangling a_b"},
        {7,
         L".. sealed Docs .git to_src src .profile .Xdefaults ÿ_end снимок.jpg 写真 a_b C.h a.c to_b b.txt "
         L"README readme archive.tar.gz trailing. LONGNAME_COMMON_PREFIX_B longname_common_prefix_a noext "
         L"éclair.TXT locked dangling"},
        {8,
         L".. to_src src sealed Docs .git .profile .Xdefaults trailing. noext locked a_b readme dangling "
         L"éclair.TXT C.h a.c README to_b b.txt LONGNAME_COMMON_PREFIX_B longname_common_prefix_a снимок.jpg "
         L"写真 ÿ_end archive.tar.gz"},
        {9, L".." + listing_order},
    };
    for (const Case& c : cases) {
        const PANEL& p = read(dir.wpath(), c.sortby);
        EXPECT_EQ(names_of(p), c.names) << "sort order " << c.sortby;
    }
    unseal(dir);
}

TEST_F(Listing, FieldsOfTheMixedDirectory) {
    for (const Node& node : mixed)
        build(dir, node);
    const PANEL& p = read(dir.wpath(), SortName);

    struct Case {
        const wchar_t* name;
        std::uint16_t attributes;
        std::uint64_t size;
        std::int64_t seconds;
        mode_t type;
        mode_t permissions;
    };
    const std::uint16_t Dir = AttrDirectory;
    const Case cases[] = {
        {L"Docs", Dir, 0, 105, S_IFDIR, 0755},
        {L".git", Dir | AttrHidden, 0, 106, S_IFDIR, 0755},
        {L"sealed", Dir | AttrReadOnly, 0, 104, S_IFDIR, 0000},
        {L"to_src", Dir | AttrLink, 0, 107, S_IFDIR, 0755},
        {L".profile", AttrHidden, 50, 150, S_IFREG, 0644},
        {L"a.c", 0, 100, 120, S_IFREG, 0644},
        {L"locked", AttrReadOnly, 3, 190, S_IFREG, 0000},
        {L"to_b", AttrLink, 300, 130, S_IFREG, 0644},
        // Its own status: the length of the target's name, its own time.
        {L"dangling", AttrLink | AttrDanglingLink, 14, 195, S_IFLNK, 0777},
    };
    for (const Case& c : cases) {
        const int i = index_of(p, c.name);
        ASSERT_GE(i, 0) << utf8(c.name);
        const entry& e = *p.entries[i];
        // Files made with mode 0644 keep it whatever the umask takes away
        // from the group and others, so only the owner's bits are sure.
        const mode_t sure = S_IFMT | S_IRWXU;
        EXPECT_EQ(e.attributes, c.attributes) << utf8(c.name);
        EXPECT_EQ(e.size, c.size) << utf8(c.name);
        EXPECT_EQ(e.time, TimeStamp(c.seconds, 0)) << utf8(c.name);
        EXPECT_EQ(e.mode & sure, (c.type | c.permissions) & sure) << utf8(c.name);
        EXPECT_EQ(e.owner, getuid()) << utf8(c.name);
        EXPECT_EQ(e.group, getgid()) << utf8(c.name);
        EXPECT_FALSE(e.tagged || e.was_tagged || e.size_known) << utf8(c.name);
        EXPECT_EQ(e.match_position, -1) << utf8(c.name);
    }
    unseal(dir);
}

// ---- Large directories.

TEST_F(Listing, ALargeDirectoryEnumeratesAsAPlainWalkDoes) {
    generate(dir, 3000);
    const std::vector<Listed> walked = walk(dir.path());

    // Left half way, then read again from the start with the same object.
    Directory d(dir.wpath());
    entry* e = nullptr;
    int code = d.FindFirst(L"*", SearchPanel & ~SearchAllocate, &e);
    for (int i = 0; code == 0 && i < 1000; ++i)
        code = d.FindNext(&e);
    ASSERT_EQ(code, 0);

    std::size_t i = 0;
    code = d.FindFirst(L"*", SearchPanel & ~SearchAllocate, &e);
    for (; code == 0; code = d.FindNext(&e), ++i) {
        ASSERT_LT(i, walked.size()) << "more names than the directory has";
        ASSERT_EQ(std::wstring(e->name()), walked[i].name) << "name " << i;
        // The parent is the shared temporary directory: others change it.
        if (!is_dotdot(e->name())) {
            EXPECT_EQ(status_fields(*e), status_fields(walked[i].fields)) << utf8(e->name());
        }
        EXPECT_EQ(e->sort_class, sort_class_of(e->name(), e->attributes));
    }
    EXPECT_EQ(code, ErrorNoMoreFiles);
    EXPECT_EQ(i, walked.size());
    EXPECT_EQ(d.FindNext(&e), ErrorNoMoreFiles);
}

TEST_F(Listing, ALargeDirectoryInEveryOrder) {
    generate(dir, 3000);
    const std::vector<Listed> walked = walk(dir.path());
    for (int sortby = 0; sortby < SortCount; ++sortby) {
        SCOPED_TRACE("sort order " + std::to_string(sortby));
        const PANEL& p = read(dir.wpath(), sortby);
        expect_listing_matches_walk(p, walked);
        ASSERT_TRUE(p.entries[0]->is_parent());
        if (sortby % SortReverse == SortUnsorted) {
            int at = 1;
            for (const Listed& l : walked) {
                if (l.name != L"." && l.name != L"..") {
                    EXPECT_EQ(std::wstring(p.entries[at++]->name()), l.name);
                }
            }
            continue;
        }
        for (int k = 1; k < p.count; ++k)
            ASSERT_LT(order_by_definition(*p.entries[k - 1], *p.entries[k], sortby), 0)
                << utf8(p.entries[k - 1]->name()) << " before " << utf8(p.entries[k]->name());
    }
}

// ---- Names whose status cannot be taken, and directories that change
// while they are read.

TEST_F(Listing, NamesWhoseStatusCannotBeTakenAreLeftOut) {
    // Readable but not searchable: readdir gives the names, fstatat fails
    // on every one.  Small and large, since a large one is read ahead.
    chmod(dir.path().c_str(), 0755);
    dir.dir("few");
    dir.dir("many");
    for (int i = 0; i < 5; ++i)
        dir.file("few/f" + std::to_string(i));
    for (int i = 0; i < 2000; ++i)
        dir.file("many/f" + std::to_string(i));
    chmod((dir / "few").c_str(), 0444);
    chmod((dir / "many").c_str(), 0444);

    const int result = AsUnprivilegedUser([&] {
        int failed = 0;
        for (const char* sub : {"few", "many"}) {
            ++failed;
            PANEL& p = read(Westring((dir / sub).c_str()), SortName);
            // Only the made-up parent: all fields 0 but the directory bit.
            if (names_of(p) != L".." || p.read_error != 0 || p.entries[0]->time != TimeStamp())
                return failed;
        }
        return 0;
    });
    chmod((dir / "few").c_str(), 0755);
    chmod((dir / "many").c_str(), 0755);
    EXPECT_EQ(result, 0) << "listing " << (result == 1 ? "few" : "many") << " (or the child failed)";
}

}  // namespace
