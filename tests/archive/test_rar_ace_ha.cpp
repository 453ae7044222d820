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
// 5 << 30 = 5368709120. Kept to its low 32 bits it would read as 1 GiB, so a size that lost its
// high half shows up as a wrong value.
constexpr std::uint64_t FiveGiB = 5ull << 30;

// What a reader found, as the fields a test compares.
struct Item {
    std::string path;  // directory/name, or the directory for a directory item
    std::int64_t size, packed, seconds;
    std::uint32_t nanoseconds, mode, owner, group;
    unsigned attributes;
};

// One reader's return value, its listing in index order, and every message it reported.
struct Listing {
    int result = 0;
    std::vector<Item> items;
    std::vector<std::string> messages;
    // Linear search returning the first item with the path, or nullptr. Tests turn a nullptr into
    // a failed ASSERT before using the item.
    const Item* find(const std::string& path) const {
        for (const Item& i : items)
            if (i.path == path)
                return &i;
        return nullptr;
    }
};

// Runs one reader directly on the bytes through a MemoryInput, without the format detection of
// read_bytes, so result is the reader's own return value. Reported messages are collected, not
// shown, and items are copied in the listing's index order.
Listing list(const std::string& bytes, Reader reader, std::function<bool()> broken_off = nullptr) {
    MemoryInput input(bytes.data(), bytes.size());
    ArchiveListing listing;
    ArchiveReading reading(input, listing, L"/tmp/archive");
    Listing out;
    reading.report = [&](const Westring& message) { out.messages.push_back(utf8(message)); };
    // Without a broken_off argument, the reading keeps whatever the ArchiveReading starts with.
    if (broken_off)
        reading.broken_off = broken_off;
    out.result = reader(reading);
    for (int i = 0; i < listing.count(); ++i) {
        const ArchiveEntry& e = listing.at(i);
        const std::string directory = utf8(Westring(e.directory)), name = utf8(Westring(e.name));
        // A directory item has an empty name and a top-level file an empty directory, so a slash
        // goes between them only when both are set. docs + "" gives docs; docs + readme.txt gives
        // docs/readme.txt.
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
    // The tests rely on these sizes: readme is 14 bytes, c.bin 300 and the umlaut name 5. The
    // directories a and a/b are never members; only a/b/c.bin implies them.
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

// Each format must give exactly the four members as items; the implied a and a/b are not items,
// though the panel walk shows them. Bit 0x10 of the attributes marks the directory, and packed
// equals size here.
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
        // Both 0x81 read through code page 850 and the UTF-8 bytes written for RAR 5 must give the
        // same ü.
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

// The member has six bytes of data and a 5 GiB size, so packed 6 shows that the packed and full
// sizes are read from separate fields. HA is not among these cases.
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

// Each field is the 8-bit name, then a zero byte and the encoded form; with no zero byte the field
// is UTF-8. 850 is the code page for the 8-bit name, so 0x81 gives ü where the encoded form is
// empty or gives nothing.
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
        {"a lone surrogate keeps the bytes UTF-8 would give it", std::string("a\0\x00\x80\x00\xd8", 6),
         "\xed\xa0\x80"},
        {"a copy stops at the 8-bit name's end", std::string("ab\0\x00\xc0\x7f", 6), "ab"},
    };
    for (const Case& c : cases) {
        const Westring name =
            DecodeRarUnicodeName(reinterpret_cast<const unsigned char*>(c.field.data()), c.field.size(), 850);
        EXPECT_EQ(utf8(name), c.name) << c.what;
    }
}

// Three members. A Unix one with owner and group ids, where 70000 needs more than 16 bits. A Unix
// one with nanoseconds and no ids, whose owner stays 0. A Windows one, whose attributes are kept
// while mode stays 0.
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

// 1700000001 is odd, which the two-second DOS time cannot hold, and 987654300 needs fractions of a
// second. Both must come from the extended time.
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

// Both forms stop before any item, with -1, no items and one message. The RAR 5 archive has no
// members to list at all.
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
    // first holds 100 of 250 bytes and goes on in the next volume; middle is a copy that also
    // continues from the one before. Each must list the whole size of 250 and its own packed 100.
    // The 40 bytes after the end block must not be read as more members.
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
    // A line starting with five dashes toggles inside. Inside, lines shorter than 2 are skipped,
    // the first character of a name line is dropped, and the next line's leading number completes
    // the pair. Sorting lets the extractor's order differ from ours.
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
            // std::stoll skips leading blanks and stops at the first non-digit. It throws if the
            // line does not start with a number, which fails the test.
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
    // Before the RAR 5 build, the fifth member also gets wide.txt as its 8-bit name.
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
        // Five items: the four common members, with plain.txt, plus wide.txt. The docs directory
        // is among them.
        EXPECT_EQ(expected.size(), 5u) << file;
    }
}

// Every format cut short at every byte: what is listed is the members
// before the cut, in order, silently; only a cut before the archive's own
// header's first bytes (or, for HA, before its first member's data)
// leaves no archive.
TEST(HandmadeDamage, ArchivesCutShortListTheMembersBeforeTheCut) {
    // For RAR 5, the 8-byte signature alone already counts as an archive. For RAR 4, the 7-byte
    // marker and the first 7 bytes of the main block are needed, so a cut at 13 gives -1 and a cut
    // at 14 gives 0.
    struct Case {
        const char* format;
        std::string bytes;
        Reader reader;
        std::size_t archive_from;  // the shortest cut that is still an archive
    } cases[] = {
        {"rar4", rar4_archive(common_members()), read_rar, 7 + 7},
        {"rar5", rar5_archive(common_members("\xc3\xbc")), read_rar, 8},
        {"ace", ace_archive(common_members()), read_ace, 4 + 27},
        {"ha", ha_archive(common_members()), read_ha, 4 + 17 + 1 + 5 + 4},
    };
    for (const Case& c : cases) {
        const std::vector<Item> whole = list(c.bytes, c.reader).items;
        std::size_t listed_before = 0;
        // Every cut from 0 to the full size is tried, both ends included. The full length must
        // list all of whole, which the final check needs.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            const Listing l = list(c.bytes.substr(0, cut), c.reader);
            EXPECT_EQ(l.result, cut >= c.archive_from ? 0 : -1) << c.format << " cut at " << cut;
            EXPECT_TRUE(l.messages.empty()) << c.format << " cut at " << cut;
            // Each listing must be a prefix of the whole one, and the count never drops as the cut
            // moves on. So a member is either listed as in the whole archive or not at all.
            ASSERT_LE(l.items.size(), whole.size()) << c.format;
            for (std::size_t i = 0; i < l.items.size(); ++i)
                EXPECT_EQ(l.items[i].path, whole[i].path) << c.format << " cut at " << cut;
            EXPECT_GE(l.items.size(), listed_before) << c.format << " cut at " << cut;
            listed_before = l.items.size();
        }
        EXPECT_EQ(listed_before, whole.size()) << c.format;
    }
}

// A listing that ended without a message after count items, the last
// one last.
void expect_silent_end(const Listing& l, std::size_t count, const std::string& last, const char* what) {
    EXPECT_EQ(l.result, 0) << what;
    EXPECT_TRUE(l.messages.empty()) << what;
    // ASSERT comes before back(), so an empty list never reaches it.
    ASSERT_EQ(l.items.size(), count) << what;
    EXPECT_EQ(l.items.back().path, last) << what;
}

// A packed size that reaches past the end lists its member and ends there.
TEST(HandmadeDamage, APackedSizePastTheEndEndsTheListingAfterItsMember) {
    std::vector<HandMember> members = common_members();
    // 0xFFFFFFF0 in the 32-bit field lies past the end of every archive here; RAR 5 gets 2^62 - 1.
    members[1].packed = 0xFFFFFFF0u;
    std::vector<HandMember> members5 = common_members("\xc3\xbc");
    members5[1].packed = ~std::uint64_t(0) >> 2;
    // Only the high half of the size reaches past the end: the next block
    // is not found by the low half alone.
    std::vector<HandMember> high_half = common_members();
    // 2^32 + 14 has a low half of 14, readme's real data size. A reader that used only the low
    // half would find the next block and list more than two items.
    high_half[1].packed = (std::uint64_t(1) << 32) + high_half[1].data.size();
    struct Case {
        const char* format;
        std::string bytes;
        Reader reader;
    } cases[] = {
        {"rar4", rar4_archive(members), read_rar},  {"rar4 high half", rar4_archive(high_half), read_rar},
        {"rar5", rar5_archive(members5), read_rar}, {"ace", ace_archive(members), read_ace},
        {"ha", ha_archive(members), read_ha},
    };
    for (const Case& c : cases)
        expect_silent_end(list(c.bytes, c.reader), 2, "docs/readme.txt", c.format);
}

// The file block of one member, for patching: it follows the 7-byte
// marker and the 13-byte main block.
constexpr std::size_t Rar4FileBlock = 7 + 13;

std::string with_rar4_crc(std::string bytes, std::size_t block, std::size_t size) {
    // CRC-32 of the block after its first two bytes, over size - 2 bytes. Its low 16 bits are
    // stored little-endian in those two bytes. For one.txt, size is 32 + 7 = 39.
    const std::uint32_t crc = crc32_of(bytes.substr(block + 2, size - 2));
    bytes[block] = char(crc & 0xFF);
    bytes[block + 1] = char(crc >> 8 & 0xFF);
    return bytes;
}

// Two members of one byte each, the second one to damage.
std::vector<HandMember> one_and_two() {
    std::vector<HandMember> members(2);
    members[0].name = "one.txt";
    members[1].name = "two.txt";
    members[0].data = members[1].data = "1";
    return members;
}

TEST(HandmadeDamage, BrokenRarHeadersGiveTheRarMessage) {
    const std::vector<HandMember> members = one_and_two();
    const HandMember &one = members[0], &two = members[1];
    const std::string good = rar4_archive(members);
    const std::size_t one_size = 32 + one.name.size();
    // 20 bytes of marker and main block, 39 for one.txt's block and 1 data byte put the second
    // block at 60. two.txt has the same name length, so one_size also fits its block.
    const std::size_t second = Rar4FileBlock + one_size + 1;
    // The patch goes at an offset in the whole archive. The last argument recomputes the second
    // block's CRC, so only the patched field is wrong.
    auto patched = [&](std::size_t at, std::string bytes_at, bool fix_crc) {
        std::string bytes = good;
        bytes.replace(at, bytes_at.size(), bytes_at);
        return fix_crc ? with_rar4_crc(bytes, second, one_size) : bytes;
    };
    // A RAR 5 file header whose name reaches past the header.
    ByteWriter long_name;
    long_name.number(2).number(0).number(0).number(5).number(0).number(0).number(0).number(200).text("short");
    ByteWriter main5;
    main5.number(1).number(0).number(0);
    // The 8-byte signature, then a main header; rar5_one adds one.txt's file header.
    const std::string rar5_start = std::string("Rar!\x1a\x07\x01\0", 8) + rar5_header(main5);
    const std::string rar5_one = rar5_start + rar5_file_header(one);
    std::string rar5_bad_crc = rar5_one + rar5_file_header(two);
    rar5_bad_crc[rar5_one.size() + 6] ^= 1;
    const int Rar = int(ArchiveType::Rar);
    // Offsets into the second block: 5–6 hold its header size, 26–27 its name size, and 33 falls
    // in the name two.txt, which starts after the 32 fixed bytes. A size out of range gives -1 and
    // no items, while a wrong CRC keeps the type and one.txt.
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::size_t items;
    } cases[] = {
        {"rar4 header size below 7", patched(second + 5, std::string("\x06\x00", 2), false), -1, 0},
        {"rar4 file header above 8192 bytes", patched(second + 5, std::string("\x01\x21", 2), false), -1, 0},
        {"rar4 name past its header", patched(second + 26, std::string("\xff\x00", 2), true), -1, 0},
        {"rar4 header CRC wrong", patched(second + 33, "X", false), Rar, 1},
        {"rar5 header size 0", rar5_one + std::string("\0\0\0\0\0", 5), -1, 0},
        {"rar5 header size above 2 MiB", rar5_one + std::string("\0\0\0\0\x81\x80\x80\x01", 8), -1, 0},
        {"rar5 header CRC wrong", rar5_bad_crc, Rar, 1},
        {"rar5 name past its header", rar5_one + rar5_header(long_name), Rar, 1},
    };
    for (const Case& c : cases) {
        const ReadResult l = read_bytes(c.bytes);
        EXPECT_EQ(l.result, c.result) << c.what;
        EXPECT_EQ(l.items.size(), c.items) << c.what;
        // Every case gives the same message, whether the archive is dropped or one.txt is kept.
        EXPECT_EQ(l.messages, std::vector<std::string>{"Error in RAR header"}) << c.what;
    }
}

// Unlike RAR, each broken ACE or HA header ends the listing after one.txt with result 0 and no
// message. The offsets place each patch in the second member's header.
TEST(HandmadeDamage, BrokenAceAndHaHeadersEndTheListingSilently) {
    const std::vector<HandMember> members = one_and_two();
    const std::string ace = ace_archive(members);
    const std::size_t ace_second = 4 + 27 + 4 + 35 + 7 + 1;
    const std::string ha = ha_archive(members);
    const std::size_t ha_second = 4 + 17 + 1 + 8 + 4 + 1;
    auto patched = [](std::string bytes, std::size_t at, const std::string& bytes_at) {
        return bytes.replace(at, bytes_at.size(), bytes_at);
    };
    struct Case {
        const char* what;
        std::string bytes;
        Reader reader;
    } cases[] = {
        {"ace header CRC wrong", patched(ace, ace_second + 10, "X"), read_ace},
        {"ace header above 8188 bytes", patched(ace, ace_second + 2, std::string("\xfd\x1f", 2)), read_ace},
        {"ha version 3", patched(ha, ha_second, "\x30"), read_ha},
        {"ha unknown method", patched(ha, ha_second, "\x23"), read_ha},
        {"ha path without its zero", ha.substr(0, ha_second + 17) + std::string(400, 'p'), read_ha},
    };
    for (const Case& c : cases)
        expect_silent_end(list(c.bytes, c.reader), 1, "one.txt", c.what);
}

// Self-extracting programs carry RAR and ACE archives after their code;
// the search stops at the window of each format.
TEST(HandmadeArchives, SelfExtractingProgramsAreSearched) {
    // program puts the archive at 5002. far_program puts it at 0x20002 = 131074, just past 128
    // KiB, and the ACE case at 0x10002 = 65538, just past 64 KiB. The two far archives must not be
    // found.
    const std::string program = "MZ" + std::string(5000, '\x90');
    const std::string far_program = "MZ" + std::string(0x20000, '\x90');
    struct Case {
        const char* what;
        std::string bytes;
        int type;
    } cases[] = {
        {"rar4", program + rar4_archive(common_members()), int(ArchiveType::Rar)},
        {"rar5", program + rar5_archive(common_members("\xc3\xbc")), int(ArchiveType::Rar)},
        {"ace", program + ace_archive(common_members()), int(ArchiveType::Ace)},
        {"rar4 beyond 128 KiB", far_program + rar4_archive(common_members()), -1},
        {"ace beyond 64 KiB", "MZ" + std::string(0x10000, '\x90') + ace_archive(common_members()), -1},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_EQ(r.result, c.type) << c.what;
        EXPECT_EQ(r.items.size(), c.type < 0 ? 0u : 4u) << c.what;
    }
}

TEST(HandmadeArchives, ABreakStopsTheReading) {
    int asked = 0;
    // Answers true from its second call on; asked counts how often the reader asked.
    auto break_at_second = [&] { return ++asked >= 2; };
    for (Reader reader : {read_rar, read_ace, read_ha}) {
        // The builder is chosen by comparing the function pointer with each reader.
        const std::string bytes = reader == read_rar   ? rar4_archive(common_members())
                                  : reader == read_ace ? ace_archive(common_members())
                                                       : ha_archive(common_members());
        asked = 0;
        // Exactly 2 asks shows the reader stops at the first true answer and returns -1.
        EXPECT_EQ(list(bytes, reader, break_at_second).result, -1);
        EXPECT_EQ(asked, 2);
    }
}

TEST(HandmadeArchives, TextThatStartsLikeAnArchiveIsNone) {
    // Each text starts with bytes a format may open with but is no archive. None may list an item
    // or report anything.
    for (const std::string& text :
         {std::string("HAPPY birthday"), std::string("HA\x01\x00!") + std::string(40, 'x'),
          std::string("HA\x00\x00\x00"), std::string("Rar! is a word"),
          std::string("xxxxxxx**ACE**") + std::string(30, ' ')}) {
        const ReadResult r = read_bytes(text);
        EXPECT_EQ(r.result, -1) << text;
        EXPECT_TRUE(r.messages.empty()) << text;
    }
}

// Through the file and the panel protocol, as Enter on the archive does.
TEST(HandmadeArchives, ArchiveFilesShowTheirTreeLevelByLevel) {
    ArchiveScratch dir;
    struct Case {
        const char* file;
        std::string bytes;
        const char* type;
    } cases[] = {
        {"x.rar", rar4_archive(common_members()), "RAR"},
        {"y.rar", rar5_archive(common_members("\xc3\xbc")), "RAR"},
        {"z.ace", ace_archive(common_members()), "ACE"},
        {"w.ha", ha_archive(common_members()), "HA"},
    };
    // The walk lists the root's files, then its directories, then the deeper levels. a and a/b
    // appear although only c.bin implies them.
    for (const Case& c : cases) {
        write_file(dir / c.file, c.bytes);
        QuietArchive quiet(dir / c.file);
        EXPECT_TRUE(quiet.messages.empty()) << c.file;
        EXPECT_EQ(utf8(Westring(quiet.archive.GetArchTypeName())), c.type);
        EXPECT_EQ(walk(quiet.archive),
                  (std::vector<std::string>{"f gr\u00fcn.txt 5", "d a/", "d docs/", "d a/b/",
                                            "f a/b/c.bin 300", "f docs/readme.txt 14"}))
            << c.file;
    }
}

// The file count of HA has 16 bits: an archive of more members wraps it,
// so the list goes on to the end of the file.
TEST(HandmadeArchives, HaListsMoreMembersThanItsCountHolds) {
    // 65537 wraps the 16-bit count to 1, so a reader that trusted the count would stop after one
    // member.
    std::vector<HandMember> members(65537);
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i].name = std::to_string(i);
    const Listing l = list(ha_archive(members), read_ha);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.items.size(), members.size());
}

// Comments, ACLs and the like travel in service blocks laid out like
// files: they are skipped, not listed.
TEST(Rar, ServiceBlocksAreNotListed) {
    HandMember comment;
    comment.name = "CMT";
    comment.data = "a comment";
    std::string service4 = rar4_file_block(comment);
    // Byte 2, after the two CRC bytes, becomes 0x7a, which makes the block a service block. Its
    // CRC is then recomputed over the 35-byte block, so nothing else is wrong with it.
    service4[2] = '\x7a';
    service4 = with_rar4_crc(service4, 0, 32 + comment.name.size());
    const std::string four = rar4_archive(common_members());
    const std::size_t first_file = Rar4FileBlock;
    ByteWriter service5;
    // A RAR 5 service header, type 3, whose data is the comment's text.
    service5.number(3)
        .number(0x2)
        .number(comment.data.size())
        .number(0)
        .number(comment.data.size())
        .number(0);
    service5.number(0).number(0).number(comment.name.size()).text(comment.name);
    const std::string five = rar5_archive(common_members("\xc3\xbc"));
    // The 8-byte signature plus the main header as rar5_archive writes it. The service block goes
    // right after it, before the first file.
    const std::size_t main_end = 8 + rar5_header(ByteWriter().number(1).number(0).number(0)).size();
    // In both archives the service block sits before the first member; there must still be four
    // items and no CMT.
    for (const std::string& bytes :
         {four.substr(0, first_file) + service4 + four.substr(first_file),
          five.substr(0, main_end) + rar5_header(service5) + comment.data + five.substr(main_end)}) {
        const Listing l = list(bytes, read_rar);
        EXPECT_EQ(l.result, 0);
        EXPECT_TRUE(l.messages.empty());
        EXPECT_EQ(l.items.size(), 4u);
        EXPECT_EQ(l.find("CMT"), nullptr);
    }
}

}  // namespace
