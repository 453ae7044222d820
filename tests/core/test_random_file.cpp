/*
 * Exercises RandomFile, a block-cached reader whose helper reads the next or previous block ahead,
 * against scratch files of known bytes. The tests cover single bytes at block and file edges,
 * read-ahead in both directions, and files that grow or are truncated while open. They also cover
 * read and gets, which file types open accepts, close and reopen, discarding buffers, and read
 * errors from /proc/self/mem, where each offset is a memory address.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "core/oserror.h"
#include "core/random_file.h"
#include "support/scratch_dir.h"

namespace {

constexpr int B = RandomFile::BlockSize;

// Bytes that differ from block to block and from their neighbours, so that a
// byte served from the wrong block or the wrong place shows.
std::string Pattern(std::int64_t size) {
    // Byte i is (7i + i/B) mod 251, so bytes within a block step by 7 and each block shifts by one
    // more. Byte 0 is 0, byte 1 is 7, and byte B is (7B + 1) mod 251.
    std::string s(std::size_t(size), '\0');
    for (std::int64_t i = 0; i < size; ++i)
        s[std::size_t(i)] = char((i * 7 + i / B) % 251);
    return s;
}

// The cast through unsigned char yields 0..255, the range GetChar returns for data, so no byte can
// be mistaken for its -1.
int ByteOf(const std::string& s, std::int64_t i) { return static_cast<unsigned char>(s[std::size_t(i)]); }

class RandomFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    std::string Make(const std::string& bytes, const std::string& name = "f") {
        return dir.Write(name, bytes);
    }
    // The temporary stream is flushed and closed at the end of the statement, so the bytes are in
    // the file before the next read.
    static void Append(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }

    ScratchDir dir{"qv-random-file"};
};

TEST_F(RandomFileTest, GetCharAtTheEdgesOfTheFileAndOfItsBlocks) {
    const std::int64_t size = 3 * B + 100;
    const std::string bytes = Pattern(size);
    RandomFile f;
    ASSERT_EQ(f.open(Make(bytes).c_str()), 0);
    EXPECT_EQ(f.fileSize, size);
    // Visited in this order, so that every case also meets a cache that the
    // one before it left behind.
    const std::int64_t offsets[] = {-1,       INT64_MIN, 0,         B - 1,     B,  size - 1, size,
                                    size + B, B - 1,     2 * B - 1, 2 * B,     -B, 1,        size - 1,
                                    3 * B,    3 * B - 1, -1,        INT64_MAX, 0};
    for (std::int64_t offset : offsets) {
        // Negative offsets, including INT64_MIN, and any offset at or past the size must give -1,
        // and none of them may change fileSize.
        int expected = offset >= 0 && offset < size ? ByteOf(bytes, offset) : -1;
        EXPECT_EQ(f.GetChar(offset), expected) << "offset " << offset;
    }
    EXPECT_EQ(f.fileSize, size);
    EXPECT_FALSE(f.Unreadable(size));
}

TEST_F(RandomFileTest, ReadingForwardsHasTheFollowingBlockReadAhead) {
    const std::string bytes = Pattern(4 * B);
    RandomFile f;
    ASSERT_EQ(f.open(Make(bytes).c_str()), 0);
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(f.GetChar(std::int64_t(block) * B + 3), ByteOf(bytes, block * B + 3));
        // After block k is read, the pending read-ahead starts at (k + 1) * B. The next pass is
        // served from it, so the hit count equals the block index and reaches 3 after block 3.
        EXPECT_EQ(f.WaitReadAhead(), std::int64_t(block + 1) * B) << "after block " << block;
        EXPECT_EQ(f.ReadAheadHits(), block);
    }
    // Every byte of a block handed over is the file's.
    for (std::int64_t i = 3 * B; i < 4 * B; ++i)
        ASSERT_EQ(f.GetChar(i), ByteOf(bytes, i)) << i;
    EXPECT_EQ(f.ReadAheadHits(), 3);
}

TEST_F(RandomFileTest, ReadingBackwardsHasThePrecedingBlockReadAhead) {
    const std::string bytes = Pattern(4 * B);
    RandomFile f;
    ASSERT_EQ(f.open(Make(bytes).c_str()), 0);
    EXPECT_EQ(f.GetChar(3 * B + 9), ByteOf(bytes, 3 * B + 9));
    f.WaitReadAhead();
    EXPECT_EQ(f.GetChar(2 * B + 9), ByteOf(bytes, 2 * B + 9));
    // Stepping down from block 3 to block 2 turns the read-ahead backwards, to block 1 at offset
    // B. Reading block 1 from top to bottom uses it once.
    EXPECT_EQ(f.WaitReadAhead(), B);
    for (std::int64_t i = 2 * B - 1; i >= B; --i)
        ASSERT_EQ(f.GetChar(i), ByteOf(bytes, i)) << i;
    EXPECT_EQ(f.ReadAheadHits(), 1);
    EXPECT_EQ(f.WaitReadAhead(), 0);
    EXPECT_EQ(f.GetChar(5), ByteOf(bytes, 5));
    EXPECT_EQ(f.ReadAheadHits(), 2);
    // The first block has nothing before it.
    EXPECT_EQ(f.WaitReadAhead(), -1);
}

TEST_F(RandomFileTest, AGrowingFileShowsItsNewBytes) {
    // One file ends inside a block, one exactly at a block's end.
    for (std::int64_t size : {std::int64_t(10), std::int64_t(B)}) {
        const std::string path = Make(Pattern(size));
        RandomFile f;
        ASSERT_EQ(f.open(path.c_str()), 0);
        EXPECT_EQ(f.GetChar(size - 1), ByteOf(Pattern(size), size - 1));
        // The old end gives -1 now, yet after the append the same offset must give 'X' and
        // fileSize must grow by 2. The B case puts the new bytes in a fresh block.
        EXPECT_EQ(f.GetChar(size), -1);
        Append(path, "XY");
        EXPECT_EQ(f.GetChar(size), 'X') << size;
        EXPECT_EQ(f.GetChar(size + 1), 'Y');
        EXPECT_EQ(f.fileSize, size + 2);
        EXPECT_EQ(f.GetChar(size + 2), -1);
    }
}

TEST_F(RandomFileTest, AFileCutShortShowsNothingOfItsOldBytes) {
    enum class Notice { ReadAtOldEnd, RefreshSize, GetBlock };
    for (Notice notice : {Notice::ReadAtOldEnd, Notice::RefreshSize, Notice::GetBlock}) {
        SCOPED_TRACE(int(notice));
        const std::int64_t size = 3 * B;
        const std::string path = Make(Pattern(size));
        RandomFile f;
        ASSERT_EQ(f.open(path.c_str()), 0);
        for (std::int64_t at : {std::int64_t(0), std::int64_t(B), 2 * std::int64_t(B)})
            ASSERT_GE(f.GetChar(at + 5), 0);
        ASSERT_EQ(f.setptr(2 * B), 0);
        // Rotated by truncation, with a little new text.
        write_file(path, std::string(100, 'n'));
        switch (notice) {
        case Notice::ReadAtOldEnd:
            EXPECT_EQ(f.GetChar(size), -1);
            break;
        case Notice::RefreshSize:
            EXPECT_EQ(f.RefreshSize(), 100);
            break;
        case Notice::GetBlock: {
            char buffer[200];
            int length = sizeof buffer;
            // The 200-byte request asks for more than exists, and only the 50 bytes from offset 50
            // to the new end at 100 come back.
            EXPECT_EQ(f.GetBlock(50, buffer, length), 0);
            EXPECT_EQ(length, 50);
            break;
        }
        }
        // However the shrink was noticed, the size drops to 100 and the pointer is pulled back
        // from 2B to it. The cached blocks at B and 2B are no longer served, and block 0 is read
        // again with the new bytes.
        EXPECT_EQ(f.fileSize, 100);
        EXPECT_EQ(f.getptr(), 100);
        EXPECT_EQ(f.GetChar(2 * B + 5), -1);
        EXPECT_EQ(f.GetChar(B + 5), -1);
        EXPECT_EQ(f.GetChar(5), 'n');
        EXPECT_EQ(f.GetChar(100), -1);
    }
}

TEST_F(RandomFileTest, SequentialReadsAcrossBlocks) {
    const std::int64_t size = 2 * B + 7;
    const std::string bytes = Pattern(size);
    RandomFile f;
    ASSERT_EQ(f.open(Make(bytes).c_str()), 0);
    ASSERT_EQ(f.setptr(B - 3), 0);
    std::string got(B, '\0');
    int count = 0;
    EXPECT_EQ(f.read(got.data(), B, &count), 0);
    EXPECT_EQ(count, B);
    EXPECT_EQ(got, bytes.substr(B - 3, B));
    EXPECT_EQ(f.read(got.data(), B, &count), 0);
    // Starting 3 bytes before the end of block 0, the first read spans into block 1. The second
    // gets the rest, 2B + 7 - (2B - 3) = 10 bytes, and a third gives EndOfFile with a count of 0.
    EXPECT_EQ(count, 10);
    EXPECT_EQ(f.getptr(), size);
    EXPECT_EQ(f.read(got.data(), B, &count), StdFile::EndOfFile);
    EXPECT_EQ(count, 0);
}

TEST_F(RandomFileTest, GetsSplitsLinesAndNeverWritesPastItsBuffer) {
    RandomFile f;
    // The length 15 keeps the NUL byte in the string and leaves the trailing \r out, so the file
    // ends with "x", NUL, "y".
    ASSERT_EQ(f.open(Make(std::string("ab\r\n\ncdefgh\nx\0y\r", 15)).c_str()), 0);
    struct Case {
        int size;
        const char* line;
        int rc;
    };
    // A line longer than size - 1 comes back in pieces, so "cdefgh" at size 4 gives "cde" then
    // "fgh". "\r\n", "\n" and the NUL after "x" each end a line. The final "y" without a newline
    // still returns 0, and only the call after it returns -1.
    const Case cases[] = {
        {8, "ab", 0}, {8, "", 0},  {4, "cde", 0}, {4, "fgh", 0},
        {4, "", 0},   {4, "x", 0}, {4, "y", 0},   {4, "", -1},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(f.gets(buffer, c.size), c.rc) << c.line;
        EXPECT_STREQ(buffer, c.line);
        for (std::size_t i = std::size_t(c.size); i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "written past " << c.size;
    }
    char one[1] = {'#'};
    // A size of 0 leaves no room for the terminator and is refused without touching the buffer.
    EXPECT_EQ(f.gets(one, 0), EINVAL);
    EXPECT_EQ(one[0], '#');
}

TEST_F(RandomFileTest, OnlyRegularFilesUnlessAskedAndNoOpenWaits) {
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int mode;
        int rc;
    };
    // Without AnyFileType, FIFOs, directories and devices get ErrorNotRegularFile. With it the
    // FIFO and /dev/null open, and GetChar(0) still gives -1 because neither holds data.
    const Case cases[] = {
        {fifo, StdFile::Read, ErrorNotRegularFile},
        {dir.path(), StdFile::Read, ErrorNotRegularFile},
        {"/dev/null", StdFile::Read, ErrorNotRegularFile},
        {dir / "missing", StdFile::Read, ENOENT},
        // A FIFO without a writer would block an ordinary open for ever.
        {fifo, StdFile::Read | RandomFile::AnyFileType, 0},
        {"/dev/null", StdFile::Read | RandomFile::AnyFileType, 0},
    };
    for (const Case& c : cases) {
        RandomFile f;
        EXPECT_EQ(f.open(c.path.c_str(), c.mode), c.rc) << c.path;
        EXPECT_EQ(f.isopen(), c.rc == 0);
        EXPECT_EQ(f.GetChar(0), -1);
    }
}

TEST_F(RandomFileTest, ClosingJoinsTheHelperAndTheFileOpensAgain) {
    const std::string bytes = Pattern(3 * B);
    const std::string path = Make(bytes);
    RandomFile f;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(f.open(path.c_str()), 0);
        // Closed while the helper may be reading the next block.
        EXPECT_EQ(f.GetChar(B - 1), ByteOf(bytes, B - 1));
        EXPECT_EQ(f.close(), 0);
        EXPECT_EQ(f.GetChar(B - 1), -1);
    }
    ASSERT_EQ(f.open(path.c_str()), 0);
    EXPECT_EQ(f.GetChar(0), ByteOf(bytes, 0));
    // After the earlier closes, a fresh open still reads block 1 ahead and serves the next read
    // from it.
    EXPECT_EQ(f.WaitReadAhead(), B);
    EXPECT_EQ(f.GetChar(B), ByteOf(bytes, B));
    EXPECT_EQ(f.ReadAheadHits(), 1);
}

TEST_F(RandomFileTest, DiscardedBuffersAreReadAgain) {
    const std::string path = Make(Pattern(2 * B));
    RandomFile f;
    ASSERT_EQ(f.open(path.c_str()), 0);
    ASSERT_GE(f.GetChar(0), 0);
    f.WaitReadAhead();
    write_file(path, std::string(2 * B, 'z'));
    // Dropping the cache, including the block already read ahead, is what makes both reads see the
    // rewritten 'z' bytes.
    f.DiscardBuffers();
    EXPECT_EQ(f.GetChar(0), 'z');
    EXPECT_EQ(f.GetChar(B), 'z');
}

// The kernel refuses to read /proc/self/mem where nothing is mapped: a real
// EIO at an offset of our choice.
TEST(RandomFileErrors, ReadErrorsAreUnreadableNeverData) {
    RandomFile f;
    ASSERT_EQ(f.open("/proc/self/mem"), 0);
    EXPECT_EQ(f.GetChar(0), -1);
    EXPECT_EQ(f.error(), EIO);
    char buffer[16];
    int length = sizeof buffer;
    EXPECT_EQ(f.GetBlock(0, buffer, length), EIO);
    EXPECT_EQ(length, 0);
    const std::int64_t toReadAt = f.getptr();
    EXPECT_EQ(f.read(buffer, 16, &length), EIO);
    EXPECT_EQ(f.getptr(), toReadAt);

    // Three blocks of memory with the middle one unmapped.
    const std::size_t span = 5 * B;
    char* region =
        static_cast<char*>(mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(region, MAP_FAILED);
    char* base =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(region) + B - 1) & ~std::uintptr_t(B - 1));
    std::memset(base, 'a', B);
    std::memset(base + 2 * B, 'c', B);
    ASSERT_EQ(munmap(base + B, B), 0);
    ASSERT_EQ(munmap(base + 3 * B, B), 0);
    const auto at = [&](std::int64_t i) { return std::int64_t(reinterpret_cast<std::uintptr_t>(base)) + i; };

    // The last block read raises the size past the hole.
    EXPECT_EQ(f.GetChar(at(2 * B)), 'c');
    // Reading block 2 sets the size to its end, so block 3 lies past the size while block 1 is a
    // hole inside it.
    EXPECT_EQ(f.fileSize, at(3 * B));
    EXPECT_EQ(f.GetChar(at(B - 1)), 'a');
    EXPECT_EQ(f.ErrorAt(at(B - 1)), 0);
    EXPECT_EQ(f.GetChar(at(B + 5)), -1);
    EXPECT_EQ(f.ErrorAt(at(B + 5)), EIO);
    EXPECT_TRUE(f.Unreadable(at(B)));
    const unsigned char* data = nullptr;
    int spanLength = 0;
    // On an error no pointer is handed out, but the length still covers the rest of the block, B -
    // 5 bytes.
    EXPECT_EQ(f.GetSpan(at(B + 5), data, spanLength), EIO);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(spanLength, B - 5);
    EXPECT_EQ(f.GetSpan(at(2 * B + 5), data, spanLength), 0);
    EXPECT_EQ(spanLength, B - 5);
    EXPECT_EQ(data[0], 'c');
    // Past the size a failed read is the end, as for any file.
    EXPECT_EQ(f.GetChar(at(3 * B)), -1);
    EXPECT_FALSE(f.Unreadable(at(3 * B)));

    ASSERT_EQ(f.setptr(at(B - 2)), 0);
    char line[8];
    EXPECT_EQ(f.gets(line, sizeof line), EIO);
    EXPECT_STREQ(line, "aa");
    f.close();
    munmap(region, span);
}

}  // namespace
