/*
 * Keeps each editor line as a byte range plus its line end, and converts between those bytes and
 * wide text. Loaded lines point into buffers kept alive by buffers_. Lines set through SetText or
 * Insert are encoded into scratch_ and copied into the pool. Both kinds stay valid until Clear,
 * and Swap moves buffers and pool together with the lines, so no pointer dangles.
 */
#include "editor/line_table.h"

#include <cstring>
#include <limits>

#include "core/utf8.h"

std::string_view LineEndBytes(LineEnd end) {
    switch (end) {
    case LineEnd::LF:
        return "\n";
    case LineEnd::CRLF:
        return "\r\n";
    case LineEnd::CR:
        return "\r";
    case LineEnd::None:
        break;
    }
    return {};
}

std::wstring DecodeLine(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    while (n > 0) {
        // ASCII bytes map to themselves without calling the decoder; any other sequence advances
        // by the count Utf8DecodeOne reports as consumed.
        if (*s < 0x80) {
            text += wchar_t(*s++);
            --n;
            continue;
        }
        wchar_t c;
        bool valid;
        const std::size_t used = qv::Utf8DecodeOne(s, n, &c, &valid);
        text += c;
        s += used;
        n -= used;
    }
    return text;
}

void EncodeLine(std::wstring_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    unsigned char buffer[4];
    for (wchar_t c : text) {
        if (std::uint32_t(c) < 0x80)
            out += char(c);
        else
            out.append(reinterpret_cast<const char*>(buffer), qv::Utf8EncodeOne(c, buffer));
    }
}

void LineTable::Clear() {
    lines_.clear();
    // clear alone would keep the capacity, up to millions of entries, and shrink_to_fit gives it
    // back.
    lines_.shrink_to_fit();
    buffers_.clear();
    pool_->Clear();
}

void LineTable::Swap(LineTable& other) noexcept {
    lines_.swap(other.lines_);
    buffers_.swap(other.buffers_);
    pool_.swap(other.pool_);
    scratch_.swap(other.scratch_);
}

void LineTable::Adopt(std::unique_ptr<char[]> bytes) { buffers_.push_back(std::move(bytes)); }

bool LineTable::Append(const char* bytes, std::size_t size, LineEnd end) {
    // Line::size is 32-bit, so a longer line is refused rather than truncated; the bytes
    // themselves are not copied.
    if (Full() || size > std::numeric_limits<std::uint32_t>::max())
        return false;
    lines_.push_back({bytes, std::uint32_t(size), end});
    return true;
}

LineTable::Line LineTable::Store(std::wstring_view text, LineEnd end) {
    EncodeLine(text, scratch_);
    char* bytes = nullptr;
    // An empty line stores a null pointer with size 0, which Bytes turns into an empty view.
    if (!scratch_.empty()) {
        bytes = static_cast<char*>(pool_->Alloc(scratch_.size(), 1));
        std::memcpy(bytes, scratch_.data(), scratch_.size());
    }
    return {bytes, std::uint32_t(scratch_.size()), end};
}

// The line keeps its old end; the bytes it held before are not released here.
void LineTable::SetText(int i, std::wstring_view text) { lines_[std::size_t(i)] = Store(text, End(i)); }

bool LineTable::Insert(int at, std::wstring_view text, LineEnd end) {
    if (Full())
        return false;
    lines_.insert(lines_.begin() + at, Store(text, end));
    return true;
}

void LineTable::Erase(int at, int count) { lines_.erase(lines_.begin() + at, lines_.begin() + at + count); }

std::uint64_t LineTable::ByteSize() const {
    std::uint64_t total = 0;
    for (const Line& line : lines_)
        total += line.size + LineEndBytes(line.end).size();
    return total;
}
