/*
 * Builds ZIP files with the zip tool, and by hand for sizes and damage the tool cannot produce,
 * then reads them through read_bytes with read_zip, through read_bytes' type detection, and
 * through QuietArchive. Items from read_bytes are '|'-separated lines of directory, name, size and
 * packed size, then the time; walk gives one line per entry with directories spelled out.
 * one_entry_zip builds a local signature, one central directory entry and an end record, which the
 * damage tests then alter at fixed offsets.
 */
#include <cstdint>
#include <string>

#include "archive_fixture.h"

namespace {

// 2024-03-07 00:00:00 UTC; the Info-ZIP time field keeps it exactly.
constexpr long long Mtime = 1709769600;

class ZipFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.sh(
            "mkdir -p src/a/b src/empty && printf hello > src/a/b/c.txt && printf 12345678 > src/top.bin"
            " && touch -d @" +
            std::to_string(Mtime) + " src/a/b/c.txt src/top.bin"));
    }
    // Runs zip from inside src so stored paths begin below it, and returns the archive's path.
    std::string zip(const std::string& name, const std::string& options, const std::string& files) {
        EXPECT_TRUE(dir.sh("cd src && zip -q " + options + " ../" + name + " " + files));
        return dir / name;
    }
    ArchiveScratch dir;
};

TEST_F(ZipFixture, ListsTheTreeWithDirectoriesDerivedFromPaths) {
    // -D stores no directory entries, so the two directories walk reports can only come from
    // c.txt's path.
    const std::string archive = zip("t.zip", "-r -D", "a top.bin");
    const ReadResult r = read_bytes(read_file(archive), read_zip);
    ASSERT_EQ(r.result, 0);
    EXPECT_TRUE(r.messages.empty());
    // Names, sizes and exact times; no directory is stored (-D).
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0], "|top.bin|8|8|" + std::to_string(Mtime) + "|0");
    EXPECT_EQ(r.items[1].substr(0, 14), "a/b|c.txt|5|5|");

    QuietArchive quiet(archive);
    ASSERT_FALSE(quiet.archive.in_error());
    EXPECT_STREQ(quiet.archive.GetArchTypeName(), L"ZIP");
    EXPECT_EQ(walk(quiet.archive),
              (std::vector<std::string>{"f top.bin 8", "d a/", "d a/b/", "f a/b/c.txt 5"}));
    entry* e = nullptr;
    EXPECT_EQ(quiet.archive.FindFirst(L"a/x", &e), -1);
    EXPECT_EQ(quiet.archive.FindFirst(L"top.bin", &e), -1);
    std::int64_t size = 0, packed = 0;
    quiet.archive.GetTotals(size, packed);
    // The real sizes of the two files, 8 + 5.
    EXPECT_EQ(size, 13);
}

TEST_F(ZipFixture, StoredDirectoriesAreListedOnceWithTheirOwnTime) {
    const std::string archive = zip("d.zip", "-r", "a empty");
    QuietArchive quiet(archive);
    // Here the directories are stored entries, and a/ still appears once even though c.txt's path
    // names it too.
    EXPECT_EQ(walk(quiet.archive), (std::vector<std::string>{"d a/", "d empty/", "d a/b/", "f a/b/c.txt 5"}));
}

TEST_F(ZipFixture, SelfExtractingProgramsListTheirFiles) {
    zip("plain.zip", "", "top.bin");
    // As made (offsets from the archive's start) and adjusted with zip -A.
    ASSERT_TRUE(
        dir.sh("cat /usr/bin/unzipsfx plain.zip > sfx && cp sfx sfx-adjusted && zip -q -A sfx-adjusted"));
    for (const char* name : {"sfx", "sfx-adjusted"}) {
        const ReadResult r = read_bytes(read_file(dir / name));
        EXPECT_EQ(r.result, int(ArchiveType::Zip)) << name;
        ASSERT_EQ(r.items.size(), 1u) << name;
        EXPECT_EQ(r.items[0].substr(0, 11), "|top.bin|8|") << name;
    }
    // The program alone is no archive and says nothing.
    const ReadResult alone = read_bytes(read_file("/usr/bin/unzipsfx"));
    EXPECT_EQ(alone.result, -1);
    EXPECT_TRUE(alone.messages.empty());
}

TEST_F(ZipFixture, CommentsUpToTheLargestTheFieldHoldsAreRead) {
    // 65535 is the most a 16-bit comment length holds; head and tr make that many x characters,
    // and zip -z takes them from standard input as the comment.
    for (int length : {65516, 65517, 65535}) {
        const std::string name = "c" + std::to_string(length) + ".zip";
        zip(name, "", "top.bin");
        ASSERT_TRUE(
            dir.sh("head -c " + std::to_string(length) + " /dev/zero | tr '\\0' x | zip -q -z " + name));
        const ReadResult r = read_bytes(read_file(dir / name), read_zip);
        EXPECT_EQ(r.result, 0) << length;
        EXPECT_EQ(r.items.size(), 1u) << length;
    }
}

TEST_F(ZipFixture, Zip64RecordsFromTheArchiver) {
    const std::string archive = zip("z64.zip", "-fz -r -D", "a top.bin");
    const ReadResult r = read_bytes(read_file(archive), read_zip);
    ASSERT_EQ(r.result, 0);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].substr(0, 13), "|top.bin|8|8|");
    EXPECT_EQ(r.items[1].substr(0, 14), "a/b|c.txt|5|5|");
}

// A central directory of one entry built by hand, for sizes the archiver
// would take minutes to write.
std::string u16(unsigned v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; }
// Little-endian, as ZIP stores its fields.
std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
std::string u64(std::uint64_t v) { return u32(std::uint32_t(v)) + u32(std::uint32_t(v >> 32)); }

std::string one_entry_zip(std::uint32_t packed, std::uint32_t size, const std::string& extra,
                          const std::string& name = "big.iso") {
    // Central header fields in order: made-by and needed versions, flags, method, time, date, CRC,
    // packed and real size, name and extra lengths, comment length, disk, both attributes, and
    // local header offset, then the name and extra.
    std::string central = "PK\x01\x02" + u16(0x031E) + u16(45) + u16(0) + u16(0) + u16(0) + u16(0x5821) +
                          u32(0) + u32(packed) + u32(size) + u16(unsigned(name.size())) +
                          u16(unsigned(extra.size())) + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) + name +
                          extra;
    // 22 bytes: disk numbers, one entry on this disk and one in all, the directory's size and
    // offset, and no comment.
    std::string end = "PK\x05\x06" + u16(0) + u16(0) + u16(1) + u16(1) + u32(std::uint32_t(central.size())) +
                      u32(0) + u16(0);
    // A local header's signature first, as archives begin.
    return "PK\x03\x04" + central + end;
}

TEST(ZipSizes, Zip64FieldsReplaceExactlyTheFieldsThatAreFull) {
    const std::uint64_t big = 5'000'000'000ULL;
    // Only the size is full: the field holds it alone.
    ReadResult r = read_bytes(one_entry_zip(1234, 0xFFFFFFFF, u16(1) + u16(8) + u64(big)), read_zip);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].substr(0, 25), "|big.iso|5000000000|1234|");
    // Both full: size first, then packed size.
    r = read_bytes(one_entry_zip(0xFFFFFFFF, 0xFFFFFFFF, u16(1) + u16(16) + u64(big) + u64(big - 7)),
                   read_zip);
    ASSERT_EQ(r.items.size(), 1u);
    // big - 7 = 4999999993 is read as the packed size, so the size comes first.
    EXPECT_EQ(r.items[0].substr(0, 31), "|big.iso|5000000000|4999999993|");
    // A field shorter than it claims is given up, the entry kept.
    r = read_bytes(one_entry_zip(1, 0xFFFFFFFF, u16(1) + u16(40) + u64(big)), read_zip);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.items.size(), 1u);
}

TEST(ZipSizes, NamesAreCleanedAndParentStepsMarked) {
    const ReadResult r = read_bytes(one_entry_zip(1, 1, "", "/../x\\..\\./y.txt"), read_zip);
    ASSERT_EQ(r.items.size(), 1u);
    // The leading slash and the '.' step are dropped, backslashes become slashes, and each '..'
    // becomes one three-byte UTF-8 character, leaving that character, x and that character as the
    // directory and y.txt as the name.
    EXPECT_EQ(r.items[0].substr(0, 16), "\xE2\x80\xA5/x/\xE2\x80\xA5|y.txt|");
    EXPECT_EQ(r.items[0].substr(r.items[0].size() - 8), "|outside");
}

TEST(ZipDamage, BrokenArchivesGiveTheirMessageAndNeverReadOutside) {
    const std::string good = one_entry_zip(5, 5, "", "f.txt");
    // The built archive has no comment, so its end record is the last 22 bytes.
    const std::size_t end = good.size() - 22;
    std::string wrong_signature = good;
    // Byte 6 is inside the central signature, which follows the 4-byte local one.
    wrong_signature[4 + 2] = 9;
    std::string offset_past_end = good;
    // End + 16 is the directory offset field.
    offset_past_end.replace(end + 16, 4, u32(0x7FFFFFF0));
    std::string name_past_end = good;
    // 28 bytes into the central header is the name length; 0x1F00 = 7936 runs past the directory.
    name_past_end.replace(4 + 28, 2, u16(0x1F00));
    std::string long_name = one_entry_zip(5, 5, "", std::string(9000, 'n'));
    std::string comment_too_short = good;
    // End + 20 is the comment length; it claims 3 bytes and none follow.
    comment_too_short.replace(end + 20, 2, u16(3));
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no end record", good.substr(0, end), "Central directory not found in"},
        {"cut inside the end record", good.substr(0, good.size() - 3), "Central directory not found in"},
        {"comment length past the end", comment_too_short, "Central directory not found in"},
        {"wrong central signature", wrong_signature, "ZIP corrupt, bad central directory"},
        {"directory offset past the end", offset_past_end, "ZIP corrupt, nonsense header read"},
        {"name past the directory", name_past_end, "ZIP corrupt, cannot read file list"},
        {"name of 8192 bytes or more", long_name, "ZIP corrupt, cannot read file list"},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes, read_zip);
        EXPECT_EQ(r.result, -1) << c.what;
        EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.what;
    }
}

}  // namespace
