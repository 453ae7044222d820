/*
 * Tests the 7z reader against archives made by the 7z command-line tool and against file lists
 * assembled here byte by byte. Before each fixture test, SetUp builds a small source tree with a
 * fixed file time, and make packs it with the given 7z switches and returns the archive bytes.
 * read_bytes and walk then report the items as strings, which are compared with expected lists.
 * container wraps a hand-made list in the 32-byte start header with its CRCs, and list_number
 * encodes the list's variable-length numbers. Together they let tests feed damaged, huge or
 * hostile lists that the tool would never write.
 */
#include <lzma.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "archive_fixture.h"

namespace {

// Seconds since the Unix epoch, passed to touch -d @ so the listed file times are known in
// advance.
constexpr long long Mtime = 1709769600;
// The single message that every damaged or hostile case below must give.
const std::string Damaged = "7-Zip corrupt, cannot read file list";

class SevenZipFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The files hold 8, 5 and 1 bytes, which the panel test sums to 14. The emoji name needs a
        // UTF-16 surrogate pair, and the empty directory exists only through mkdir.
        ASSERT_TRUE(dir.sh(
            "mkdir -p src/a/b src/empty && printf hello > src/a/b/c.txt && printf 12345678 > src/top.bin"
            " && printf x > 'src/\xF0\x9F\x98\x80.txt' && touch -d @" +
            std::to_string(Mtime) + " src/a/b/c.txt src/top.bin 'src/\xF0\x9F\x98\x80.txt'"));
    }
    std::string make(const std::string& name, const std::string& options) {
        // Runs inside src so stored paths are relative. It uses EXPECT, since gtest's ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(dir.sh("cd src && 7z a -bd " + options + " ../" + name +
                           " a top.bin empty '\xF0\x9F\x98\x80.txt'"))
            << name;
        return read_file(dir / name);
    }
    ArchiveScratch dir;
};

TEST_F(SevenZipFixture, PackedAndPlainFileListsGiveTheSameItems) {
    const std::string t = std::to_string(Mtime);
    // Stored directories carry the time they were made; files the one set.
    const std::vector<std::string> files = {"|top.bin|8|-1|" + t + "|32",
                                            "|\xF0\x9F\x98\x80.txt|1|-1|" + t + "|32",
                                            "a/b|c.txt|5|-1|" + t + "|32"};
    // Default settings, a plain list (-mhc=off), a BCJ filter and non-solid LZMA must all give the
    // same items.
    for (const char* options : {"", "-mhc=off", "-m0=lzma2 -mf=BCJ", "-m0=lzma -mhc=on -ms=off"}) {
        const ReadResult r = read_bytes(make("t.7z", options));
        EXPECT_EQ(r.result, int(ArchiveType::SevenZip)) << options;
        EXPECT_TRUE(r.messages.empty()) << options;
        std::vector<std::string> listed_files, listed_directories;
        // Items ending in attribute 16 count as directories. Everything from the first "||" on is
        // cut before comparing.
        for (const std::string& item : r.items)
            (item.ends_with("|16") ? listed_directories : listed_files)
                .push_back(item.substr(0, item.find("||")));
        EXPECT_EQ(listed_files, files) << options;
        EXPECT_EQ(listed_directories, (std::vector<std::string>{"a", "a/b", "empty"})) << options;
        // Removed because 7z a adds to an existing archive instead of making a fresh one for the
        // next pass.
        ASSERT_TRUE(dir.sh("rm t.7z"));
    }
}

TEST_F(SevenZipFixture, ThePanelWalksTheTree) {
    make("t.7z", "");
    QuietArchive quiet(dir / "t.7z");
    ASSERT_FALSE(quiet.archive.in_error());
    EXPECT_STREQ(quiet.archive.GetArchTypeName(), L"7ZIP");
    EXPECT_EQ(walk(quiet.archive), (std::vector<std::string>{"f top.bin 8", "f \xF0\x9F\x98\x80.txt 1",
                                                             "d a/", "d empty/", "d a/b/", "f a/b/c.txt 5"}));
    std::int64_t size = 0, packed = 0;
    quiet.archive.GetTotals(size, packed);
    // 8 + 1 + 5 bytes of the three files.
    EXPECT_EQ(size, 14);
    EXPECT_EQ(packed, 0);
}

TEST_F(SevenZipFixture, AnEncryptedFileListIsRefusedWithAMessage) {
    const ReadResult r = read_bytes(make("e.7z", "-pSecret -mhe=on"));
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.messages, std::vector<std::string>{"7-Zip file list packed with an unknown method in"});
}

TEST_F(SevenZipFixture, DamageGivesTheMessageAndNoItems) {
    const std::string good = make("t.7z", "");
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string bad_start_crc = good, bad_list = good, far_list = good;
    // Byte 8 is the first byte of the start header's CRC, after 6 signature bytes and 2 version
    // bytes, as container lays them out.
    bad_start_crc[8] ^= 1;
    // Three bytes from the end falls inside the file list, which sits last in the archive.
    bad_list[good.size() - 3] ^= 1;
    far_list[12 + 5] = 1;  // the list's offset beyond 1 TiB
    const Case cases[] = {
        {"signature header only", good.substr(0, 32)},
        {"cut inside the packed list", good.substr(0, good.size() - 10)},
        {"cut before the last byte", good.substr(0, good.size() - 1)},
        {"start header CRC wrong", bad_start_crc},
        {"file list CRC wrong", bad_list},
        {"file list offset beyond the file", far_list},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_EQ(r.result, -1) << c.what;
        EXPECT_EQ(r.messages, std::vector<std::string>{Damaged}) << c.what;
    }
}

// A 7z file around a plain or packed file list written byte by byte.
std::string container(const std::string& list) {
    auto crc = [](const std::string& bytes) {
        const std::uint32_t c =
            lzma_crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
        // The CRC is stored little-endian, low byte first.
        return std::string{char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
    };
    std::string tail(8, '\0');  // the list follows at once
    std::string size(8, '\0');
    for (int i = 0; i < 8; ++i)
        size[std::size_t(i)] = char(std::uint64_t(list.size()) >> (8 * i));
    // tail is the 20 bytes covered by the start CRC: list offset 0, the list's size and the list's
    // CRC.
    tail += size + crc(list);
    return std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8) + crc(tail) + tail + list;
}

TEST(SevenZipBytes, UtfSixteenNamesCombinePairsAndKeepLoneSurrogates) {
    // Two files without data: "a", a lone high surrogate, "b"; and a pair.
    const std::string names(
        "\x00"
        "a\x00\x00\xD8"
        "b\x00\x00\x00"
        "\x3D\xD8\x00\xDE\x00\x00",
        15);
    // Same layout as the list built in the next test: 2 files, two one-byte bit vectors 0xC0 with
    // the top bit set for each file, then the 15 name bytes and two closing zeros. The names are
    // 'a', 0xD800, 'b' and the pair 0xD83D 0xDE00, which combines to U+1F600.
    const std::string list = std::string("\x01\x05\x02\x0E\x01\xC0\x0F\x01\xC0\x11", 10) +
                             char(names.size()) + names + std::string("\x00\x00", 2);
    const ReadResult r = read_bytes(container(list));
    ASSERT_EQ(r.result, int(ArchiveType::SevenZip));
    // The lone unit gives the three bytes UTF-8 would have for it.
    EXPECT_EQ(r.items, (std::vector<std::string>{"|a\xED\xA0\x80"
                                                 "b|0|-1|none|0",
                                                 "|\xF0\x9F\x98\x80|0|-1|none|0"}));
}

// A number of the file list: as many leading one bits in the first byte as
// bytes follow, the high bits of the value in the rest of it.
std::string list_number(std::uint64_t value) {
    int follow = 0;
    // Counts the bytes that must follow the first one. Example: 12000 = 0x2EE0 passes at 0 (12000
    // >= 128) but stops at 1 (0x2E = 46 < 64), so one byte follows.
    while (follow < 8 && value >> (8 * follow) >= (std::uint64_t(1) << (7 - follow)))
        ++follow;
    // Sets follow leading one bits, giving 0x00, 0x80, 0xC0 and so on up to 0xFF for 8.
    std::string out(1, char((0xFF00 >> follow) & 0xFF));
    // At 8 the first byte has no room left, so all eight following bytes carry the value. For
    // 12000 this gives 0x80 | 0x2E = 0xAE, then 0xE0.
    if (follow < 8)
        out[0] = char(out[0] | char(value >> (8 * follow)));
    for (int i = 0; i < follow; ++i)
        out += char(value >> (8 * i));
    return out;
}

TEST(SevenZipBytes, NamesFarMoreThanOnePieceOfTheListAllListInOrder) {
    // Files without data, with names of some 2.5 MB of UTF-16 together:
    // the reader copies them out of the list in pieces of a MiB.
    constexpr int Files = 12000;
    const std::string tail(90, 'x');
    // The zero byte placed before the names, as in the list of the test above.
    std::string names(1, '\0');
    std::vector<std::string> expected;
    for (int i = 0; i < Files; ++i) {
        char name[120];
        // Each name is 7 + 5 + 1 + 90 = 103 characters, which fits in 120. With its terminator it
        // takes 208 UTF-16 bytes, so the whole run is 2,496,001 bytes.
        std::snprintf(name, sizeof name, "member_%05d_%s", i, tail.c_str());
        for (const char* c = name; *c; ++c)
            names += std::string{*c, '\0'};
        // The two-byte zero that ends each name.
        names += std::string(2, '\0');
        expected.push_back("|" + std::string(name) + "|0|-1|none|0");
    }
    // One bit per file, rounded up: 12000 files need 1500 bytes, all set, used for both bit
    // vectors.
    const std::string all_set((Files + 7) / 8, '\xFF');
    const std::string list = std::string("\x01\x05", 2) + list_number(Files) + "\x0E" +
                             list_number(all_set.size()) + all_set + "\x0F" + list_number(all_set.size()) +
                             all_set + "\x11" + list_number(names.size()) + names +
                             std::string("\x00\x00", 2);
    const ReadResult r = read_bytes(container(list));
    ASSERT_EQ(r.result, int(ArchiveType::SevenZip));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.items, expected);
}

TEST(SevenZipBytes, HostileListsEndWithTheMessage) {
    // A packed list whose packed stream is the list itself, through the
    // copy method: it unpacks to itself for ever.
    std::string self("\x17\x06\x00\x01\x09\x00\x00\x07\x0B\x01\x00\x01\x01\x00\x0C\x00\x00\x00", 18);
    // Both size fields are set to the list's own length, 18, so the packed stream covers exactly
    // the list.
    self[5] = self[15] = char(self.size());
    struct Case {
        const char* what;
        std::string list;
    } cases[] = {
        {"a list that unpacks to itself", self},
        {"a file count beyond the bytes",
         std::string("\x01\x05\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F\x00\x00", 13)},
        {"a name without its end", std::string("\x01\x05\x01\x0E\x01\x80\x11\x04\x00\x61\x00\x62", 12)},
        {"a property longer than the list", std::string("\x01\x05\x01\x19\x7F\x00\x00", 7)},
        {"a file beyond the streams", std::string("\x01\x05\x01\x00\x00", 5)},
        {"a folder of 2^60 coders",
         std::string("\x01\x04\x07\x0B\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x0F", 15)},
        {"an unknown property", std::string("\x01\x33\x00", 3)},
    };
    // Every case must end with the one damage message and no partial items.
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(container(c.list));
        EXPECT_EQ(r.result, -1) << c.what;
        EXPECT_EQ(r.messages, std::vector<std::string>{Damaged}) << c.what;
        EXPECT_TRUE(r.items.empty()) << c.what;
    }
}

}  // namespace
