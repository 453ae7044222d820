// Reading an archive file through RandomFileInput's window: every pattern
// the readers use (headers one after another, jumps over data, scans
// backwards from the end, large pieces) must give the file's own bytes,
// and nothing past its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_input.h"
#include "core/random_file.h"
#include "support/scratch_dir.h"

namespace {

constexpr std::int64_t Window = std::int64_t(RandomFileInput::WindowSize);
constexpr std::int64_t Jump = std::int64_t(RandomFileInput::JumpSize);

// Bytes that differ from their neighbours at every distance a wrong
// window offset could give.
std::string pattern(std::size_t n) {
    std::string bytes(n, '\0');
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    return bytes;
}

struct Read {
    std::int64_t offset;
    std::size_t n;
};

class ArchiveInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        path = dir.path() + "/archive";
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_EQ(file.open(path.c_str()), 0);
    }

    // Each read in turn on one input, against the file's bytes.
    void expect_reads(RandomFileInput& input, const std::vector<Read>& reads, const char* what) {
        for (const Read& r : reads) {
            std::string got(r.n, '\0');
            ASSERT_TRUE(input.read(r.offset, got.data(), r.n)) << what << " at " << r.offset << " n " << r.n;
            ASSERT_EQ(got, bytes.substr(std::size_t(r.offset), r.n))
                << what << " at " << r.offset << " n " << r.n;
        }
    }

    const std::int64_t size = 3 * Window + 1234;
    const std::string bytes = pattern(std::size_t(size));
    ScratchDir dir{"qv-archive-input"};
    std::string path;
    RandomFile file;
};

TEST_F(ArchiveInputTest, EveryPatternOfReadsGivesTheFilesBytes) {
    std::vector<Read> headers, odd, jumps, backwards;
    for (std::int64_t at = 0; at + 512 <= size; at += 1024)
        headers.push_back({at, 512});
    for (std::int64_t at = 3; at + 300 <= size; at += 701)
        odd.push_back({at, 300});
    for (std::int64_t at = 7; at + 64 <= size; at += Jump + 4097)
        jumps.push_back({at, 64});
    for (std::int64_t at = size - 22; at >= 0; at -= 997)
        backwards.push_back({at, 22});
    const std::vector<Read> edges = {
        {0, 1},
        {size - 1, 1},
        {Window - 1, 2},
        {5, std::size_t(Jump) + 1},
        {Window - 8, 16},
        {0, std::size_t(size)},
        {size - Jump, std::size_t(Jump)},
        {size, 0},
    };
    const struct {
        const char* what;
        const std::vector<Read>& reads;
    } cases[] = {
        {"headers", headers}, {"odd", odd}, {"jumps", jumps}, {"backwards", backwards}, {"edges", edges}};
    for (const auto& c : cases) {
        RandomFileInput input(file);
        expect_reads(input, c.reads, c.what);
    }
    // One input through all of them, so each starts where another left
    // its window.
    RandomFileInput input(file);
    for (const auto& c : cases)
        expect_reads(input, c.reads, c.what);
}

TEST_F(ArchiveInputTest, NothingPastTheEndIsRead) {
    RandomFileInput input(file);
    char buffer[600];
    const Read outside[] = {{size - 10, 11}, {size, 1}, {-1, 1}, {size + 100, 0}, {size - 500, 600}};
    for (const Read& r : outside)
        EXPECT_FALSE(input.read(r.offset, buffer, r.n)) << r.offset << " n " << r.n;
    expect_reads(input, {{size - 10, 10}}, "after the failures");
}

TEST_F(ArchiveInputTest, AFileCutShortWhileReadGivesNoBytesPastItsNewEnd) {
    RandomFileInput input(file);
    expect_reads(input, {{0, 512}}, "before the cut");
    ASSERT_EQ(truncate(path.c_str(), Window), 0);
    char buffer[512];
    EXPECT_FALSE(input.read(2 * Window, buffer, sizeof buffer));
    EXPECT_FALSE(input.read(Window - 100, buffer, sizeof buffer));
    expect_reads(input, {{Window - 512, 512}}, "before the new end");
}

}  // namespace
