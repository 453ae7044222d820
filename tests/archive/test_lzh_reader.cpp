/*
 * Checks the LZH reader on archives made by lha at header levels 0, 1 and 2, and on level 2 and 3
 * members built byte by byte, where the extended headers can be chosen and single bytes patched.
 * Each built member is a fixed header followed by stored data, with its name and directory carried
 * only in extended headers. read_lzh reads these directly, while read_bytes also finds the format.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "archive_fixture.h"

namespace {

constexpr long long Mtime = 1709769600;

// Least significant byte first: le(0x1234, 2) gives 34 12, and bits beyond 8 * bytes are dropped.
std::string le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
    return out;
}

// A level 2 or 3 member written byte by byte: the header, its extended
// headers (type and data each, the size of each standing before it), then
// the data stored.
std::string member(int level, const std::vector<std::pair<char, std::string>>& extensions,
                   const std::string& data) {
    const std::size_t width = level == 3 ? 4 : 2;
    // An extension's size counts its type byte, its data and the next size field. Past the last
    // extension the size is 0, and that 0 ends the chain. For {1, "ok"} at level 2 the size is 1 +
    // 2 + 2 = 5.
    auto size_of = [&](std::size_t i) {
        return i < extensions.size() ? 1 + extensions[i].second.size() + width : 0;
    };
    // The fixed part, by offset: bytes 0–1 are set below, 2–6 hold the method, 7–14 two copies of
    // the data size, 15–18 the time and 20 the level. The first size field follows at 24 for level
    // 2 and at 28 for level 3.
    std::string header = std::string(2, '\0') + "-lh0-" + le(data.size(), 4) + le(data.size(), 4) +
                         le(Mtime, 4) + " " + char(level) + le(0, 2) + "U";
    if (level == 3)
        header += le(0, 4);  // the whole header's size, set below
    header += le(size_of(0), int(width));
    for (std::size_t i = 0; i < extensions.size(); ++i)
        header += extensions[i].first + extensions[i].second + le(size_of(i + 1), int(width));
    if (level == 3) {
        // Level 3 keeps 4 in the first two bytes and the whole header's length in the four bytes
        // at 24. Level 2 has its length in the first two bytes.
        header.replace(0, 2, le(4, 2));
        header.replace(24, 4, le(header.size(), 4));
    } else {
        header.replace(0, 2, le(header.size(), 2));
    }
    return header + data;
}

TEST(LzhArchives, EveryHeaderLevelListsTheSameTree) {
    ArchiveScratch dir;
    ASSERT_TRUE(dir.sh(
        "mkdir -p src/a/b && printf hello > src/a/b/c.txt && printf 12345678 > src/top.bin && touch -d @" +
        std::to_string(Mtime) + " src/a/b/c.txt src/top.bin"));
    for (const char* level : {"0", "1", "2"}) {
        const std::string name = std::string("h") + level + ".lzh";
        ASSERT_TRUE(dir.sh("cd src && TZ=UTC lha a" + std::string(level) + " ../" + name + " top.bin a"))
            << level;
        const ReadResult r = read_bytes(read_file(dir / name));
        EXPECT_EQ(r.result, int(ArchiveType::Lharc)) << level;
        EXPECT_TRUE(r.messages.empty()) << level;
        std::vector<std::string> files;
        // Items whose last field is 16 or 48 are dropped, and the last field is cut from the rest,
        // so only directory|name|size|packed|seconds of the two files is compared.
        for (const std::string& item : r.items)
            if (!item.ends_with("|16") && !item.ends_with("|48"))
                files.push_back(item.substr(0, item.rfind('|')));
        EXPECT_EQ(files, (std::vector<std::string>{"|top.bin|8|8|" + std::to_string(Mtime),
                                                   "a/b|c.txt|5|5|" + std::to_string(Mtime)}))
            << level;
        QuietArchive quiet(dir / name);
        EXPECT_STREQ(quiet.archive.GetArchTypeName(), L"LHARC");
        EXPECT_EQ(walk(quiet.archive),
                  (std::vector<std::string>{"f top.bin 8", "d a/", "d a/b/", "f a/b/c.txt 5"}))
            << level;
    }
    // Inside a self-extracting program.
    ASSERT_TRUE(dir.sh("printf 'MZ\\220\\0xxxxxxxx-lh-' > sfx && cat h1.lzh >> sfx"));
    // Four items means h1.lzh was found past the bytes before it, which hold a false method
    // string.
    EXPECT_EQ(read_bytes(read_file(dir / "sfx")).items.size(), 4u);
    // A damaged header ends the listing after what came before it.
    std::string bytes = read_file(dir / "h1.lzh");
    // Searching from 10 passes the first member's method at offset 2, so the flipped bit lies in
    // the second member's header. Only the first item stays, and one message is given.
    bytes[bytes.find("-lh", 10) + 8] ^= 1;
    const ReadResult r = read_bytes(bytes);
    EXPECT_EQ(r.result, int(ArchiveType::Lharc));
    EXPECT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.messages, std::vector<std::string>{"LZH header damaged in"});
}

TEST(LzhArchives, LevelsTwoAndThreeTakeNamesFromExtendedHeaders) {
    // The name comes from extension 1 and the directory from extension 2, where 0xFF separates
    // parts and is listed as "/". The third member, with extension 2 before 1 and no data, is not
    // listed. The final zero byte ends the archive. top.bin is listed first although it is the
    // second member.
    const std::string archive = member(3,
                                       {{1, "c.txt"},
                                        {2,
                                         "a\xFF"
                                         "b\xFF"},
                                        {0x50, le(0100640, 2)}},
                                       "hello") +
                                member(2, {{1, "top.bin"}}, "12345678") +
                                member(2, {{2, "EAS"}, {1, "ea.1"}}, "") + std::string(1, '\0');
    // read_lzh returns 0 on success; read_bytes would return the type instead.
    const ReadResult r = read_bytes(archive, read_lzh);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.messages.empty());
    const std::string t = std::to_string(Mtime);
    EXPECT_EQ(r.items, (std::vector<std::string>{"|top.bin|8|8|" + t + "|0", "a/b|c.txt|5|5|" + t + "|0"}));
}

TEST(LzhArchives, UnknownLevelsAndBadExtensionChainsAreNeverListed) {
    const std::string good = member(2, {{1, "ok"}}, "");
    std::string level4 = good, chain_past_end = good, chain_too_short = good;
    // Offset 20 is the level byte. Bytes 24–25 are the first extension's size at level 2: here
    // either 0x70 = 112, more than the header holds, or 2, less than the type byte and the two
    // size bytes need. Cutting at 24 ends the header before its chain.
    level4[20] = 4;
    chain_past_end[24] = char(0x70);  // the first extension reaches past the header
    chain_too_short[24] = 2;          // an extension smaller than its own size field
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t items;
    } cases[] = {
        {"level 4 alone", level4, 0},
        {"level 4 after a good one", good + level4, 1},
        {"chain past the header", chain_past_end, 0},
        {"chain of a too short extension", chain_too_short, 0},
        {"truncated header", good.substr(0, 24), 0},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes, read_lzh);
        EXPECT_EQ(r.result, c.items ? 0 : -1) << c.what;
        EXPECT_EQ(r.items.size(), c.items) << c.what;
    }
}

}  // namespace
