/*
 * Builds tar, gzip and bzip2 files with the system's own tools, damages copies of them byte by
 * byte, and checks what read_bytes returns for each. Without a reader argument read_bytes is
 * expected to give the detected ArchiveType or -1; with read_tar or read_gzip it is expected to
 * give 0 on success. Each item is a '|'-separated line that begins with directory, name and size,
 * and the tests match either its whole text or a prefix.
 */
#include <cstdio>
#include <string>

#include "archive_fixture.h"

namespace {

constexpr long long Mtime = 1709769600;

// Source tree of a nested 5-byte file, an 8-byte file, and a 2-byte file whose path is longer than
// a tar header's 100-byte name field; only the first two get Mtime.
class TarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            dir.sh("mkdir -p src/a/b && printf hello > src/a/b/c.txt && printf 12345678 > src/top.bin && "
                   "mkdir -p src/" +
                   long_dir + " && printf xy > src/" + long_dir + "/" + long_file + " && touch -d @" +
                   std::to_string(Mtime) + " src/a/b/c.txt src/top.bin"));
    }
    // 121 characters, which fit ustar's 155-byte prefix field while the 94-character file name
    // fits its 100-byte name field, so ustar can store the path too.
    std::string long_dir = std::string(60, 'd') + "/" + std::string(60, 'e');
    std::string long_file = std::string(90, 'f') + ".txt";
    ArchiveScratch dir;
};

TEST_F(TarFixture, GnuAndPosixArchivesListLongNamesSizesAndTimes) {
    for (const char* format : {"gnu", "posix", "ustar"}) {
        const std::string name = std::string(format) + ".tar";
        ASSERT_TRUE(dir.sh("cd src && tar --format=" + std::string(format) + " -cf ../" + name +
                           " a top.bin " + std::string(60, 'd')))
            << format;
        const ReadResult r = read_bytes(read_file(dir / name));
        ASSERT_EQ(r.result, int(ArchiveType::Tar)) << format;
        EXPECT_TRUE(r.messages.empty()) << format;
        // Matched by prefix only, since the long file's time was never fixed.
        const std::string full = long_dir + "|" + long_file + "|2|1024|";
        bool long_found = false, file_found = false;
        for (const std::string& item : r.items) {
            long_found |= item.starts_with(full);
            file_found |= item == "a/b|c.txt|5|1024|" + std::to_string(Mtime) + "|0";
        }
        EXPECT_TRUE(long_found) << format;
        EXPECT_TRUE(file_found) << format;
    }
}

TEST_F(TarFixture, ABadChecksumEndsTheListingWithAMessage) {
    ASSERT_TRUE(dir.sh("cd src && tar --format=gnu -cf ../t.tar top.bin a"));
    std::string bytes = read_file(dir / "t.tar");
    // The second header (after top.bin's one block of data) is damaged.
    bytes[1024 + 10] ^= 1;
    const ReadResult r = read_bytes(bytes);
    EXPECT_EQ(r.result, int(ArchiveType::Tar));
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].substr(0, 9), "|top.bin|");
    EXPECT_EQ(r.messages, std::vector<std::string>{"TAR header checksum wrong in"});
}

TEST_F(TarFixture, TruncatedArchivesListWhatTheyHold) {
    ASSERT_TRUE(dir.sh("cd src && tar --format=gnu -cf ../t.tar top.bin a " + std::string(60, 'd')));
    const std::string bytes = read_file(dir / "t.tar");
    // 512 keeps top.bin's header without its data, 700 keeps part of its data, and 1536 keeps the
    // next whole header as well.
    for (std::size_t cut : {std::size_t(512), std::size_t(700), std::size_t(1536), bytes.size() / 2}) {
        const ReadResult r = read_bytes(bytes.substr(0, cut), read_tar);
        EXPECT_EQ(r.result, 0) << cut;
        EXPECT_FALSE(r.items.empty()) << cut;
    }
}

// Sets the header at offset's octal size field and its checksum.
void set_size(std::string& bytes, std::size_t header, const std::string& octal) {
    bytes.replace(header + 124, 12, octal + std::string(12 - octal.size(), '\0'));
    // The checksum counts its own field as eight spaces, so the field is blanked before summing.
    bytes.replace(header + 148, 8, std::string(8, ' '));
    unsigned sum = 0;
    for (std::size_t i = 0; i < 512; ++i)
        sum += static_cast<unsigned char>(bytes[header + i]);
    char field[8];
    // The largest sum, 512 × 255 = 130560, is octal 377000, which is six digits; the seventh byte
    // copied is snprintf's NUL and the eighth stays a space.
    std::snprintf(field, sizeof field, "%06o", sum);
    bytes.replace(header + 148, 7, std::string(field, 7));
}

TEST_F(TarFixture, ALongNameClaimingMoreThanTheFileHoldsEndsTheListing) {
    ASSERT_TRUE(dir.sh("cd src && tar --format=gnu -cf ../t.tar top.bin " + std::string(60, 'd')));
    const std::string bytes = read_file(dir / "t.tar");
    // The first long name: after top.bin and the directory whose name fits.
    std::size_t long_header = 0;
    while (long_header < bytes.size() && bytes.compare(long_header, 13, "././@LongLink") != 0)
        long_header += 512;
    ASSERT_LT(long_header, bytes.size());
    // Octal 170000 claims 61440 bytes and 77777777777 claims 8589934591, both past the one block
    // kept after the long-name header; 1000 claims exactly that 512-byte block, but no entry
    // header follows it.
    for (const char* size : {"00000170000", "77777777777", "00000001000"}) {
        std::string damaged = bytes.substr(0, long_header + 1024);
        set_size(damaged, long_header, size);
        const ReadResult r = read_bytes(damaged, read_tar);
        EXPECT_EQ(r.result, 0) << size;
        ASSERT_EQ(r.items.size(), 2u) << size;
        EXPECT_TRUE(r.items[0].starts_with("|top.bin|8|")) << size;
    }
}

TEST(SingleFile, DamagedGzipAndBzip2FilesAreNotListed) {
    ArchiveScratch dir;
    ASSERT_TRUE(
        dir.sh("printf 'some text here' > data.txt && gzip -c data.txt > d.gz && bzip2 -c data.txt > "
               "d.bz2 && : | bzip2 > empty.bz2"));
    const std::string gz = read_file(dir / "d.gz");
    // Byte 3 holds the gzip flags: 4 announces an extra field whose 2-byte length follows the
    // 10-byte header, here 0xFFFF; 8 announces a NUL-ended name, and 2000 bytes never end it.
    std::string long_extra = gz, endless_name = gz.substr(0, 10) + std::string(2000, 'n');
    long_extra[3] = 4;  // an extra field whose length runs past the end
    long_extra.insert(10, "\xFF\xFF", 2);
    endless_name[3] = 8;
    const std::string bz2 = read_file(dir / "d.bz2");
    // gzip -c stores the source name, so 10 + 9 + 7 is the header, data.txt with its NUL, and 7
    // bytes, one short of the 8-byte trailer; bzip2 is rejected at level 0 and accepted once the
    // 6-byte block magic follows the 4-byte header.
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"gzip header cut", gz.substr(0, 6), -1},
        {"gzip header alone", gz.substr(0, 10), -1},
        {"gzip too short for its trailer", gz.substr(0, 10 + 9 + 7), -1},
        {"gzip extra field past the end", long_extra, -1},
        {"gzip name without its end", endless_name, -1},
        {"gzip intact", gz, int(ArchiveType::Gzip)},
        {"BZh and text", "BZh, a text that starts like bzip2", -1},
        {"bzip2 magic alone", bz2.substr(0, 4), -1},
        {"bzip2 level out of range", "BZh0" + bz2.substr(4), -1},
        {"bzip2 cut after its first block magic", bz2.substr(0, 10), int(ArchiveType::Bzip2)},
        {"bzip2 of nothing", read_file(dir / "empty.bz2"), int(ArchiveType::Bzip2)},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.items.size(), c.result < 0 ? 0u : 1u) << c.what;
    }
}

TEST(SingleFile, GzipAndBzip2NameTheirOneFile) {
    ArchiveScratch dir;
    ASSERT_TRUE(
        dir.sh("printf 'some text here' > data.txt && touch -d @1709769600 data.txt && "
               "gzip -c data.txt > stored.gz && gzip -n -c data.txt > pack.tgz && "
               "gzip -n -c data.txt > x.txt.gz && bzip2 -c data.txt > y.txt.bz2 && cp y.txt.bz2 z.tbz"));
    // x.txt.gz and pack.tgz were made with -n and store no name, so the name comes from the
    // archive's own path, with .gz dropped or .tgz turned into .tar; bzip2 records no size, hence
    // -1.
    struct Case {
        const char* file;
        const char* item;
        int type;
    } cases[] = {
        {"stored.gz", "|data.txt|14|", int(ArchiveType::Gzip)},
        {"pack.tgz", "|pack.tar|14|", int(ArchiveType::Gzip)},
        {"x.txt.gz", "|x.txt|14|", int(ArchiveType::Gzip)},
        {"y.txt.bz2", "|y.txt|-1|", int(ArchiveType::Bzip2)},
        {"z.tbz", "|z.tar|-1|", int(ArchiveType::Bzip2)},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(read_file(dir / c.file), nullptr, Westring((dir / c.file).c_str()));
        EXPECT_EQ(r.result, c.type) << c.file;
        ASSERT_EQ(r.items.size(), 1u) << c.file;
        EXPECT_TRUE(r.items[0].starts_with(c.item)) << c.file << ": " << r.items[0];
    }
    // A stored name carries no directory; the stored time is kept.
    const ReadResult stored = read_bytes(read_file(dir / "stored.gz"), read_gzip);
    EXPECT_TRUE(stored.items[0].ends_with("|1709769600|0")) << stored.items[0];
}

TEST(SingleFile, NoReaderAcceptsOtherFiles) {
    for (const std::string& bytes : {std::string("plain text, no archive"), std::string(),
                                     std::string(1024, '\0'), std::string("\x1f\x8b"), std::string("BZ")}) {
        const ReadResult r = read_bytes(bytes);
        EXPECT_EQ(r.result, -1);
        EXPECT_TRUE(r.messages.empty());
    }
}

}  // namespace
