// The editor's text: a table of lines, each kept as the bytes of its
// characters in the program's UTF-8 form (an undecodable byte stands for
// itself, as U+DC80..U+DCFF), with the line end that followed it in the
// file.  A loaded UTF-8 file's lines point straight into the bytes read,
// so a file costs little more than its size; a changed line is encoded
// into a pool that lives until the next load.
//
// Lines keep their own line ends, so a file with mixed line ends, or with
// none after its last line, is written back exactly as it was read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/huge_pages.h"
#include "core/memorypool.h"

enum class LineEnd : std::uint8_t { None, LF, CRLF, CR };

// The bytes a line end is written as (in UTF-8 or a code page).
std::string_view LineEndBytes(LineEnd end);

// The characters of s as the editor keeps them (see above), and back.
std::wstring DecodeLine(std::string_view bytes);
void EncodeLine(std::wstring_view text, std::string& out);

class LineTable {
public:
    // The most lines the editor holds.
    static constexpr int Capacity = 0x800000;

    LineTable() = default;
    LineTable(const LineTable&) = delete;
    LineTable& operator=(const LineTable&) = delete;

    // Forgets every line and frees what they used.
    void Clear();
    // Exchanges the lines and what holds them, so that a text can be read
    // whole into a table of its own before it replaces the one shown.
    void Swap(LineTable& other) noexcept;
    // Keeps bytes alive for lines that Append points into.
    void Adopt(std::unique_ptr<char[]> bytes);
    // A line of bytes that stay valid until Clear (in an adopted buffer);
    // false when the table is full or the line is longer than 4 GiB.
    bool Append(const char* bytes, std::size_t size, LineEnd end);

    int Count() const { return int(lines_.size()); }
    bool Full() const { return Count() >= Capacity; }
    std::string_view Bytes(int i) const {
        return {lines_[std::size_t(i)].bytes, lines_[std::size_t(i)].size};
    }
    std::wstring Text(int i) const { return DecodeLine(Bytes(i)); }
    LineEnd End(int i) const { return lines_[std::size_t(i)].end; }
    void SetEnd(int i, LineEnd end) { lines_[std::size_t(i)].end = end; }
    void SetText(int i, std::wstring_view text);
    // New lines before line at; false (nothing inserted) when the table
    // would overflow.
    bool Insert(int at, std::wstring_view text, LineEnd end);
    void Erase(int at, int count);
    void Reserve(std::size_t lines) { lines_.reserve(lines); }
    // Bytes of all lines and line ends, as they would be written in UTF-8.
    std::uint64_t ByteSize() const;

private:
    struct Line {
        const char* bytes;
        std::uint32_t size;
        LineEnd end;
    };
    Line Store(std::wstring_view text, LineEnd end);

    std::vector<Line, HugePageAllocator<Line>> lines_;
    std::vector<std::unique_ptr<char[]>> buffers_;
    std::unique_ptr<MemoryPool> pool_ = std::make_unique<MemoryPool>();
    std::string scratch_;
};
