// The bytes of an archive file as the readers see them: read at any
// offset, every request checked against the bytes that exist, so a length
// or offset taken from a damaged header can never reach outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class RandomFile;

class ArchiveInput {
public:
    virtual ~ArchiveInput() = default;

    virtual std::int64_t size() const = 0;
    // Copies the n bytes at offset into buffer; false, with buffer
    // unspecified, when any of them lies outside the file or cannot be read.
    virtual bool read(std::int64_t offset, void* buffer, std::size_t n) = 0;

    // Whether n bytes starting at offset lie inside the file (no overflow).
    bool holds(std::int64_t offset, std::uint64_t n) const {
        return offset >= 0 && offset <= size() && n <= std::uint64_t(size() - offset);
    }
};

// An archive held in memory (tests, fuzzing).
class MemoryInput : public ArchiveInput {
public:
    MemoryInput(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    std::int64_t size() const override { return std::int64_t(size_); }
    bool read(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    const unsigned char* data_;
    std::size_t size_;
};

// An archive file read from a RandomFile in large pieces of its own: the
// readers ask for headers a few bytes at a time, and a window of a quarter
// MiB filled by one read serves thousands of them.  A read that continues
// the window, or starts a little past it, fills a whole window again; one
// that jumps further away (over a large member's data) reads only a small
// window there, so skipping data costs no reading of it; one that moves
// backwards places the window to end where it reads.
class RandomFileInput : public ArchiveInput {
public:
    static constexpr std::size_t WindowSize = 256 * 1024;
    static constexpr std::size_t JumpSize = 16 * 1024;

    explicit RandomFileInput(RandomFile& file) : file_(file) {}
    std::int64_t size() const override;
    bool read(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    // Reads the window so that it holds the n bytes at offset.
    bool fill(std::int64_t offset, std::size_t n);

    RandomFile& file_;
    std::unique_ptr<unsigned char[]> window_;
    std::int64_t start_ = 0;  // file offset of window_[0]
    std::size_t valid_ = 0;   // bytes of the window read from start_
};
