// RAR (both header formats), ACE and HA, read from archives built byte by
// byte (handmade_archives.h), since no free archiver writes them.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "archive/member_names.h"
#include "archive_fixture.h"
#include "handmade_archives.h"

namespace {

using Reader = int (*)(ArchiveReading&);
constexpr std::uint64_t FiveGiB = 5ull << 30;

// What a reader found, as the fields a test compares.
struct Item {
    std::string path;  // directory/name, or the directory for a directory item
    std::int64_t size, packed, seconds;
    std::uint32_t nanoseconds, mode, owner, group;
    unsigned attributes;
};

struct Listing {
    int result = 0;
    std::vector<Item> items;
    std::vector<std::string> messages;
    const Item* find(const std::string& path) const {
        for (const Item& i : items)
            if (i.path == path)
                return &i;
        return nullptr;
    }
};

Listing list(const std::string& bytes, Reader reader, std::function<bool()> broken_off = nullptr) {
    MemoryInput input(bytes.data(), bytes.size());
    ArchiveListing listing;
    ArchiveReading reading(input, listing, L"/tmp/archive");
    Listing out;
    reading.report = [&](const Westring& message) { out.messages.push_back(utf8(message)); };
    if (broken_off)
        reading.broken_off = broken_off;
    out.result = reader(reading);
    for (int i = 0; i < listing.count(); ++i) {
        const ArchiveEntry& e = listing.at(i);
        const std::string directory = utf8(Westring(e.directory)), name = utf8(Westring(e.name));
        out.items.push_back({directory.empty() || name.empty() ? directory + name : directory + "/" + name,
                             e.size, e.packed, e.time.seconds, e.time.nanoseconds, e.mode, e.owner, e.group,
                             e.attributes});
    }
    return out;
}

// The members every format can hold: a stored directory, a file in it, a
// file whose directories are only derived, and a name with u with
// diaeresis as the format stores it: 0x81 in the OEM code page 850, or
// UTF-8 where the format says so.
std::vector<HandMember> common_members(const char* u_umlaut = "\x81") {
    std::vector<HandMember> m(4);
    m[0].name = "docs";
    m[0].directory = true;
    m[1].name = "docs/readme.txt";
    m[1].data = "read me first\n";
    m[1].mtime = 1709769600;
    m[2].name = "a/b/c.bin";
    m[2].data = std::string(300, 'c');
    m[2].mtime = 1600000000;
    m[3].name = std::string("gr") + u_umlaut + "n.txt";
    m[3].data = "green";
    return m;
}

TEST(HandmadeArchives, EachFormatListsNamesDirectoriesSizesAndTimes) {
    struct Case {
        const char* format;
        std::string bytes;
        Reader reader;
        int type;
    } cases[] = {
        {"rar4", rar4_archive(common_members()), read_rar, int(ArchiveType::Rar)},
        {"rar5", rar5_archive(common_members("\xc3\xbc")), read_rar, int(ArchiveType::Rar)},
        {"ace", ace_archive(common_members()), read_ace, int(ArchiveType::Ace)},
        {"ha", ha_archive(common_members()), read_ha, int(ArchiveType::Ha)},
    };
    for (const Case& c : cases) {
        const Listing l = list(c.bytes, c.reader);
        ASSERT_EQ(l.result, 0) << c.format;
        EXPECT_TRUE(l.messages.empty()) << c.format;
        ASSERT_EQ(l.items.size(), 4u) << c.format;
        const Item* docs = l.find("docs");
        const Item* readme = l.find("docs/readme.txt");
        const Item* deep = l.find("a/b/c.bin");
        const Item* oem = l.find("gr\u00fcn.txt");
        ASSERT_TRUE(docs && readme && deep && oem) << c.format;
        EXPECT_EQ(docs->attributes & 0x10, 0x10u) << c.format;
        EXPECT_EQ(readme->attributes & 0x10, 0u) << c.format;
        EXPECT_EQ(readme->size, 14) << c.format;
        EXPECT_EQ(readme->packed, 14) << c.format;
        EXPECT_EQ(readme->seconds, 1709769600) << c.format;
        EXPECT_EQ(deep->size, 300) << c.format;
        EXPECT_EQ(deep->seconds, 1600000000) << c.format;
        EXPECT_EQ(oem->size, 5) << c.format;
        // The reader order finds the format from the bytes alone.
        const ReadResult whole = read_bytes(c.bytes);
        EXPECT_EQ(whole.result, c.type) << c.format;
    }
}

TEST(HandmadeArchives, SizesAbove4GiBAreKeptWhereTheFormatHoldsThem) {
    HandMember big;
    big.name = "disk.img";
    big.data = "packed";
    big.size = FiveGiB;
    struct Case {
        const char* format;
        std::string bytes;
        Reader reader;
    } cases[] = {
        {"rar4", rar4_archive({big}), read_rar},
        {"rar5", rar5_archive({big}), read_rar},
        {"ace", ace_archive({big}), read_ace},
    };
    for (const Case& c : cases) {
        const Listing l = list(c.bytes, c.reader);
        ASSERT_EQ(l.items.size(), 1u) << c.format;
        EXPECT_EQ(l.items[0].size, std::int64_t(FiveGiB)) << c.format;
        EXPECT_EQ(l.items[0].packed, 6) << c.format;
    }
}

TEST(RarNames, Rar4UnicodeAndUtf8NamesDecode) {
    HandMember wide;
    wide.wide = u"\u65e5\U0001F600.txt";  // a surrogate pair combines
    HandMember utf8_name;
    utf8_name.name = "caf\xc3\xa9.txt";
    utf8_name.unicode_flag = true;
    const std::string bytes = rar4_archive({wide});
    Listing l = list(bytes, read_rar);
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items[0].path, "\u65e5\U0001F600.txt");
    // Flagged Unicode without the zero byte: the field is UTF-8.
    l = list(rar4_archive({utf8_name}), read_rar);
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items[0].path, "caf\u00e9.txt");
}

TEST(RarNames, EveryCodeOfTheCompactWideFormDecodes) {
    struct Case {
        const char* what;
        std::string field;
        const char* name;
    } cases[] = {
        {"no zero: UTF-8", "d\xc3\xa9j\xc3\xa0", "d\u00e9j\u00e0"},
        {"zero, nothing after: the 8-bit name", std::string("ab\x81", 3) + '\0', "ab\u00fc"},
        // High byte 04; flag 00 01 10 11 -> 'A', 04xx, a 16-bit value, then a copy.
        {"codes 0, 1, 2 and an uncorrected copy",
         std::string("ABCDEFG\0\x04\x1b"
                     "A\x10\x3b\x26\x01",
                     15),
         "A\u0410\u263bDEF"},
        // A corrected copy: (byte + correction) & FF in the high byte's page.
        {"a corrected copy", std::string("\x10\x11\x12\0\x04\xc0\x81\x20", 8), "\u0430\u0431\u0432"},
        {"an encoded form that gives nothing leaves the 8-bit name", std::string("xy\0\x00\x80", 5), "xy"},
        {"a copy stops at the 8-bit name's end", std::string("ab\0\x00\xc0\x7f", 6), "ab"},
    };
    for (const Case& c : cases) {
        const Westring name =
            DecodeRarUnicodeName(reinterpret_cast<const unsigned char*>(c.field.data()), c.field.size(), 850);
        EXPECT_EQ(utf8(name), c.name) << c.what;
    }
}

TEST(Rar5, TimesOwnersAndHostsComeFromTheExtraArea) {
    std::vector<HandMember> m(3);
    m[0].name = "unix-whole";
    m[0].unix_host = true;
    m[0].attributes = 0100644;
    m[0].mtime = 1700000001;
    m[0].with_ids = true;
    m[0].owner = 70000;
    m[0].group = 1234;
    m[1].name = "unix-nano";
    m[1].unix_host = true;
    m[1].attributes = 0100600;
    m[1].mtime = 1700000002;
    m[1].nanoseconds = 123456789;
    m[2].name = "windows";
    m[2].attributes = 0x21;  // read-only, archive
    m[2].mtime = 1700000003;
    m[2].nanoseconds = 500000000;
    const Listing l = list(rar5_archive(m), read_rar);
    ASSERT_EQ(l.items.size(), 3u);
    const Item* whole = l.find("unix-whole");
    const Item* nano = l.find("unix-nano");
    const Item* windows = l.find("windows");
    ASSERT_TRUE(whole && nano && windows);
    EXPECT_EQ(whole->seconds, 1700000001);
    EXPECT_EQ(whole->mode, 0100644u);
    EXPECT_EQ(whole->owner, 70000u);
    EXPECT_EQ(whole->group, 1234u);
    EXPECT_EQ(nano->seconds, 1700000002);
    EXPECT_EQ(nano->nanoseconds, 123456789u);
    EXPECT_EQ(nano->owner, 0u);
    EXPECT_EQ(windows->seconds, 1700000003);
    EXPECT_EQ(windows->nanoseconds, 500000000u);
    EXPECT_EQ(windows->attributes, 0x21u);
    EXPECT_EQ(windows->mode, 0u);
}

TEST(Rar4, TheExtendedTimeGivesOddSecondsAndFractions) {
    HandMember m;
    m.name = "t";
    m.mtime = 1700000001;
    m.nanoseconds = 987654300;
    const Listing l = list(rar4_archive({m}), read_rar);
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items[0].seconds, 1700000001);
    EXPECT_EQ(l.items[0].nanoseconds, 987654300u);
}

TEST(Rar, EncryptedHeadersAreReportedAndNotListed) {
    Rar4Options locked;
    locked.main_flags = 0x0080;
    Rar5Options locked5;
    locked5.encrypted = true;
    for (const std::string& bytes : {rar4_archive(common_members(), locked), rar5_archive({}, locked5)}) {
        const Listing l = list(bytes, read_rar);
        EXPECT_EQ(l.result, -1);
        EXPECT_TRUE(l.items.empty());
        EXPECT_EQ(l.messages, std::vector<std::string>{"RAR headers encrypted, cannot read file list"});
    }
}

// A volume of a set: its member goes on in the next volume, the end block
// says another follows, and whatever lies after the end is not read.
TEST(HandmadeArchives, VolumesListTheirPiecesOfMembers) {
    HandMember first;
    first.name = "movie.avi";
    first.data = std::string(100, 'm');
    first.size = 250;
    first.split_after = true;
    HandMember middle = first;
    middle.split_before = true;
    Rar4Options volume4;
    volume4.main_flags = 0x0001 | 0x0100;
    volume4.end_flags = 0x0001;
    Rar5Options volume5;
    volume5.archive_flags = 0x0001;
    volume5.end_flags = 0x0001;
    const std::string after_end(40, '\x74');
    struct Case {
        const char* what;
        std::string bytes;
        Reader reader;
    } cases[] = {
        {"rar4 first", rar4_archive({first}, volume4) + after_end, read_rar},
        {"rar4 middle", rar4_archive({middle}, volume4) + after_end, read_rar},
        {"rar5 first", rar5_archive({first}, volume5) + after_end, read_rar},
        {"rar5 middle", rar5_archive({middle}, volume5) + after_end, read_rar},
        {"ace middle", ace_archive({middle}, 0x0100 | 0x0800), read_ace},
    };
    for (const Case& c : cases) {
        const Listing l = list(c.bytes, c.reader);
        EXPECT_EQ(l.result, 0) << c.what;
        EXPECT_TRUE(l.messages.empty()) << c.what;
        ASSERT_EQ(l.items.size(), 1u) << c.what;
        EXPECT_EQ(l.items[0].size, 250) << c.what;
        EXPECT_EQ(l.items[0].packed, 100) << c.what;
    }
}

}  // namespace

namespace {

// The names and sizes the free extractor lists, "name size" each: a name
// line, then a line that starts with the size, between two rules.
std::vector<std::string> extractor_listing(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    std::string line, name;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.starts_with("-----")) {
            inside = !inside;
            continue;
        }
        if (!inside || line.size() < 2)
            continue;
        if (name.empty()) {
            name = line.substr(1);
        } else {
            out.push_back(name + " " + std::to_string(std::stoll(line)));
            name.clear();
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A free extractor reads the handmade RAR archives as we do.  (It shows
// names beyond ASCII only in a locale it does not set up, so the Unicode
// name here is ASCII; the encoding is the same.)
TEST(HandmadeArchives, TheFreeRarExtractorListsTheSameMembers) {
    ArchiveScratch dir;
    HandMember wide;
    wide.wide = u"wide.txt";
    std::vector<HandMember> members = common_members();
    members[3].name = "plain.txt";
    members.push_back(wide);
    write_file(dir / "four.rar", rar4_archive(members));
    members[4].name = "wide.txt";
    write_file(dir / "five.rar", rar5_archive(members));
    for (const char* file : {"four.rar", "five.rar"}) {
        ASSERT_TRUE(dir.sh(std::string("unrar-free -t ") + file + " > " + file + ".txt 2>&1")) << file;
        const Listing ours = list(read_file(dir / file), read_rar);
        std::vector<std::string> expected;
        for (const Item& i : ours.items)
            expected.push_back(i.path + " " + std::to_string(i.size));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(extractor_listing(read_file(dir / (std::string(file) + ".txt"))), expected) << file;
        EXPECT_EQ(expected.size(), 5u) << file;
    }
}

}  // namespace
