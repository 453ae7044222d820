// The bytes of an archive file as the readers see them: read at any
// offset, every request checked against the bytes that exist, so a length
// or offset taken from a damaged header can never reach outside the file.
#pragma once

#include <cstddef>
#include <cstdint>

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

// An archive file read through the block cache of a RandomFile.
class RandomFileInput : public ArchiveInput {
public:
    explicit RandomFileInput(RandomFile& file) : file_(file) {}
    std::int64_t size() const override;
    bool read(std::int64_t offset, void* buffer, std::size_t n) override;

private:
    RandomFile& file_;
};
