/*
 * Builds a real ARJ archive of two files, one of them two directories deep, with fixed times. The
 * tests check what the reader makes of its bytes and of patched or cut copies: the items listed,
 * the panel's walk, archives found after program bytes, and where damage stops the listing.
 * Offsets for patching come from searching the saved bytes for Id.
 */
#include <string>
#include <vector>

#include "archive_fixture.h"

namespace {

constexpr long long Mtime = 1709769600;

class ArjFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.sh(
            "mkdir -p src/a/b && printf hello > src/a/b/c.txt && printf 12345678 > src/top.bin && "
            "touch -d @" +
            std::to_string(Mtime) + " src/a/b/c.txt src/top.bin && cd src && arj a ../t.arj -r -a1 '*'"));
        archive = read_file(dir / "t.arj");
    }
    // Where the headers of the first and of the last member begin (the
    // archiver writes them in the order it walks the directory).
    std::size_t first_member() const { return archive.find(Id, 4); }
    // find starts at 4 to skip the Id at offset 0 that opens the main header, so it returns the
    // first member's header. rfind starts at size - 5, so an Id in the last four bytes is ignored
    // and the last member's header is found.
    std::size_t last_member() const { return archive.rfind(Id, archive.size() - 5); }
    const std::string Id = std::string("\x60\xEA", 2);
    ArchiveScratch dir;
    std::string archive;
};

TEST_F(ArjFixture, ListsTheTreeWithUnixTimes) {
    const ReadResult r = read_bytes(archive);
    ASSERT_EQ(r.result, int(ArchiveType::Arj));
    EXPECT_TRUE(r.messages.empty());
    const std::string t = std::to_string(Mtime);
    std::vector<std::string> files;
    // Items ending in |16 are dropped. What stays is directory|name|size|packed|seconds|last field
    // for the two files.
    for (const std::string& item : r.items)
        if (!item.ends_with("|16"))
            files.push_back(item);
    EXPECT_EQ(files, (std::vector<std::string>{"|top.bin|8|8|" + t + "|0", "a/b|c.txt|5|5|" + t + "|0"}));
    QuietArchive quiet(dir / "t.arj");
    EXPECT_STREQ(quiet.archive.GetArchTypeName(), L"ARJ");
    EXPECT_EQ(walk(quiet.archive),
              (std::vector<std::string>{"f top.bin 8", "d a/", "d a/b/", "f a/b/c.txt 5"}));
}

TEST_F(ArjFixture, SelfExtractingProgramsListTheirFiles) {
    // The archiver's own self-extractor, and a program whose bytes hold a
    // false header id before the archive.
    ASSERT_TRUE(
        dir.sh("cd src && arj a -je ../x.exe top.bin && printf 'MZ\\0\\0\\140\\352\\50\\0' > ../mz && cat "
               "../t.arj >> ../mz"));
    EXPECT_EQ(read_bytes(read_file(dir / "x.exe")).items,
              (std::vector<std::string>{"|top.bin|8|8|1709769600|0"}));
    EXPECT_EQ(read_bytes(read_file(dir / "mz")).items.size(), 4u);
}

TEST_F(ArjFixture, DamageEndsTheListingWhereItIs) {
    std::string bad_crc = archive, huge_header = archive;
    // One flipped bit 12 bytes into the last header fails its check. The three items before it
    // stay listed and the message is given.
    bad_crc[last_member() + 12] ^= 1;
    // Byte 3 is the high byte of the basic header's size, so the size becomes at least 0x3000,
    // 12288 bytes. With that size the bytes are not taken as an archive at all.
    huge_header[first_member() + 3] = char(0x30);  // basic header of 12 KiB
    const std::size_t main_end = first_member();
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::size_t items;
        std::vector<std::string> messages;
    } cases[] = {
        {"header CRC wrong", bad_crc, int(ArchiveType::Arj), 3, {"ARJ header damaged in"}},
        {"cut in a member header",
         archive.substr(0, last_member() + 20),
         int(ArchiveType::Arj),
         3,
         {"ARJ header damaged in"}},
        {"a basic header longer than any", huge_header, -1, 0, {}},
        {"the main header alone", archive.substr(0, main_end), -1, 0, {}},
        {"cut in the main header", archive.substr(0, 20), -1, 0, {}},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.items.size(), c.items) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
    }
}

}  // namespace
