#include "editor/edit_file_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/huge_pages.h"
#include "core/replace_file.h"
#include "core/utf8.h"
#include "tui/text_file.h"

using qv::ReadOnlyTarget;
using qv::ReplacementFile;
using qv::Utf8EncodeOne;
using qv::Utf8EscapeFirst;
using qv::Utf8EscapeLast;

namespace {

// The characters of the 256 bytes of a code page, chosen so that every byte
// comes back as itself: a byte the code page maps to no character, or to
// one that does not convert back to it, stands for itself as its escape.
class CodePageTable {
public:
    explicit CodePageTable(int code_page) {
        for (int b = 0; b < 256; ++b) {
            const char one[2] = {char(b), 0};
            Westring c;
            wchar_t ch = b < 0x80 ? wchar_t(b) : wchar_t(0xDC00 + b);
            if (b != 0 && c.FromCodePage(one, code_page) && c.strlen() == 1) {
                bool substituted = false;
                const Estring back = c.ToCodePage(code_page, &substituted);
                if (!substituted && back.strlen() == 1 && static_cast<unsigned char>(back[0]) == b)
                    ch = c[0];
            }
            chars_[b] = ch;
            bytes_.emplace(ch, static_cast<unsigned char>(b));
        }
    }
    wchar_t Char(unsigned char b) const { return chars_[b]; }
    // The byte of c, or -1 when the code page has none.
    int Byte(wchar_t c) const {
        auto found = bytes_.find(c);
        if (found != bytes_.end())
            return found->second;
        if (c >= Utf8EscapeFirst && c <= Utf8EscapeLast)
            return int(c - 0xDC00);
        return -1;
    }

private:
    wchar_t chars_[256];
    std::unordered_map<wchar_t, unsigned char> bytes_;
};

// Room for a file's bytes, not zeroed first (every byte is read over).
std::unique_ptr<char[]> FileBuffer(std::size_t size) {
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    AdviseHugePages(buffer.get(), size);
    return buffer;
}

std::size_t CountLineFeeds(const char* p, std::size_t n) { return std::size_t(std::count(p, p + n, '\n')); }

// Reads size bytes from `from` into out, counting the line feeds of each
// piece while it is still in the cache.  A file that shrank meanwhile is
// read as it is now: size becomes the bytes read.
int ReadAll(int fd, std::int64_t from, std::int64_t& size, char* out, std::size_t& line_feeds,
            const std::function<bool(double)>& keep_going) {
    line_feeds = 0;
    std::int64_t done = 0;
    while (done < size) {
        const std::size_t want = std::size_t(std::min<std::int64_t>(size - done, std::int64_t(IoPiece)));
        const ssize_t got = pread(fd, out + done, want, from + done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        line_feeds += CountLineFeeds(out + done, std::size_t(got));
        done += got;
        // Asked only while more is to come: an Esc typed once the last
        // piece is in is the editor's.
        if (done < size && !keep_going(double(done) / double(size)))
            return LoadBroken;
    }
    size = done;
    return 0;
}

// Appends the internal bytes of c.
void AppendChar(std::string& out, wchar_t c) {
    unsigned char buffer[4];
    if (std::uint32_t(c) < 0x80)
        out += char(c);
    else
        out.append(reinterpret_cast<const char*>(buffer), Utf8EncodeOne(c, buffer));
}

std::uint32_t UnitAt(const unsigned char* p, int size, bool big_endian) {
    std::uint32_t unit = 0;
    for (int k = 0; k < size; ++k)
        unit |= std::uint32_t(p[big_endian ? size - 1 - k : k]) << (8 * k);
    return unit;
}

// The text of a file in a format other than UTF-8, in the internal form.
std::string ToInternal(const unsigned char* p, std::size_t n, EFileFormat format, int code_page) {
    std::string out;
    out.reserve(n);
    if (format == CodePage) {
        const CodePageTable table(code_page);
        for (std::size_t i = 0; i < n; ++i)
            AppendChar(out, table.Char(p[i]));
        return out;
    }
    const int size = FormatCharSize(format);
    const bool big = FormatSwapsBytes(format);
    std::size_t i = 0;
    for (; i + std::size_t(size) <= n; i += std::size_t(size)) {
        std::uint32_t unit = UnitAt(p + i, size, big);
        if (size == 2 && unit >= 0xD800 && unit < 0xDC00 && i + 4 <= n) {
            const std::uint32_t low = UnitAt(p + i + 2, 2, big);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendChar(out, unit > 0x10FFFF ? wchar_t(0xFFFD) : wchar_t(unit));
    }
    // A last unit cut short: its bytes as escapes, so they are kept.
    for (; i < n; ++i)
        AppendChar(out, wchar_t(0xDC00 + p[i]));
    return out;
}

// Splits the text into lines at LF, CR LF and CR; the text after the last
// line end (even an empty one) is the last line, without a line end.
bool SplitLines(const char* text, std::size_t size, std::size_t line_feeds, LineTable& lines,
                LineEnd& first_end) {
    const char* p = text;
    const char* const end = text + size;
    // The next LF and CR at or after p, each looked for again only once p
    // has passed it: a file without CR is searched for one only once.
    const char* lf = nullptr;
    const char* next_cr = static_cast<const char*>(std::memchr(text, '\r', size));
    first_end = LineEnd::None;
    // Room for every line at once rather than growing the table step by
    // step, which copies it over and over on a file of millions of lines.
    lines.Reserve(std::min<std::size_t>(line_feeds + 1, LineTable::Capacity));
    while (p < end) {
        if (lf < p)
            lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (next_cr && next_cr < p)
            next_cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
        const char* stop = lf ? lf : end;
        const char* cr = next_cr && next_cr < stop ? next_cr : nullptr;
        if (!cr && !lf)
            break;
        LineEnd kind;
        const char* line_end;
        const char* next;
        if (cr && cr + 1 == lf) {
            kind = LineEnd::CRLF, line_end = cr, next = lf + 1;
        } else if (cr) {
            kind = LineEnd::CR, line_end = cr, next = cr + 1;
        } else {
            kind = LineEnd::LF, line_end = lf, next = lf + 1;
        }
        if (!lines.Append(p, std::size_t(line_end - p), kind))
            return false;
        if (first_end == LineEnd::None && kind != LineEnd::CR)
            first_end = kind;
        p = next;
    }
    return lines.Append(p, std::size_t(end - p), LineEnd::None);
}

// The line and character of an offset into the internal text.
TextPlace PlaceOf(const LineTable& lines, const char* text, std::size_t offset) {
    int low = 0, high = lines.Count() - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (std::size_t(lines.Bytes(mid).data() - text) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    const std::string_view line = lines.Bytes(low);
    const std::size_t into = std::min(offset - std::size_t(line.data() - text), line.size());
    return {low, std::int64_t(DecodeLine(line.substr(0, into)).size())};
}

void AppendEncoded(std::string& out, std::wstring_view text, const TextFormat& format,
                   const CodePageTable* table, bool& lost) {
    if (format.format == CodePage) {
        for (wchar_t c : text) {
            const int b = table->Byte(c);
            if (b < 0)
                lost = true;
            out += b < 0 ? '?' : char(b);
        }
        return;
    }
    const int size = FormatCharSize(format.format);
    const bool big = FormatSwapsBytes(format.format);
    auto unit = [&](std::uint32_t u) {
        for (int k = 0; k < size; ++k)
            out += char((u >> (8 * (big ? size - 1 - k : k))) & 0xFF);
    };
    for (wchar_t ch : text) {
        const std::uint32_t c = std::uint32_t(ch);
        if (size == 2 && c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
}

}  // namespace

LineEnd LineEndOfStyle(int style) { return style == 0 ? LineEnd::CRLF : LineEnd::LF; }

FileStamp StampOf(const struct stat& st) {
    return {std::int64_t(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

FileStamp ReadStamp(const Westring& path) {
    struct stat st;
    if (::stat(path.ToUTF8().c_str(), &st) != 0)
        return {};
    return StampOf(st);
}

int LoadLines(CTextFile& file, LineTable& lines, TextFormat& format, std::int64_t start_offset,
              TextPlace* start, const std::function<bool(double)>& keep_going) {
    lines.Clear();
    format.format = file.format == Undetermined ? Utf8 : file.format;
    format.codePage = file.codePage;
    format.hasBOM = file.hasBOM;
    const std::int64_t data_start = std::min(file.dataStart, file.fileSize);
    std::int64_t size = file.fileSize - data_start;
    auto raw = FileBuffer(std::size_t(size) + 1);
    std::size_t line_feeds;
    if (int e = ReadAll(file.handle(), data_start, size, raw.get(), line_feeds, keep_going))
        return e;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.get());
    std::unique_ptr<char[]> text;
    std::size_t text_size = std::size_t(size);
    std::size_t start_in_text = 0;
    if (format.format == Utf8) {
        text = std::move(raw);
        if (start_offset >= 0)
            start_in_text = std::size_t(std::clamp<std::int64_t>(start_offset - data_start, 0, size));
    } else {
        std::string converted = ToInternal(bytes, std::size_t(size), format.format, format.codePage);
        if (start_offset >= 0) {
            const std::int64_t prefix = std::clamp<std::int64_t>(start_offset - data_start, 0, size);
            start_in_text = ToInternal(bytes, std::size_t(prefix), format.format, format.codePage).size();
        }
        raw.reset();
        text_size = converted.size();
        line_feeds = CountLineFeeds(converted.data(), text_size);
        text = std::make_unique_for_overwrite<char[]>(text_size + 1);
        std::memcpy(text.get(), converted.data(), text_size);
    }
    LineEnd first_end;
    const char* base = text.get();
    lines.Adopt(std::move(text));
    if (!SplitLines(base, text_size, line_feeds, lines, first_end)) {
        lines.Clear();
        return LoadTooManyLines;
    }
    format.lineEnd = first_end == LineEnd::None ? LineEnd::LF : first_end;
    if (start && start_offset >= 0)
        *start = PlaceOf(lines, base, start_in_text);
    return 0;
}

int SaveLines(const Westring& path, const LineTable& lines, const TextFormat& format, bool replace_read_only,
              int* lost, const std::function<bool(double)>& keep_going) {
    ReplacementFile out;
    if (int e = out.Open(path, replace_read_only ? ReadOnlyTarget::Replace : ReadOnlyTarget::Refuse))
        return e;
    std::unique_ptr<CodePageTable> table;
    if (format.format == CodePage)
        table = std::make_unique<CodePageTable>(format.codePage);
    int lost_lines = 0;
    std::string buffer;
    if (format.hasBOM && format.format < CodePage)
        buffer += ByteOrderMark(format.format);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view end = LineEndBytes(lines.End(i));
        if (format.format == Utf8) {
            buffer += lines.Bytes(i);
            buffer += end;
        } else {
            bool lost_here = false;
            std::wstring text = lines.Text(i);
            text.append(end.begin(), end.end());
            AppendEncoded(buffer, text, format, table.get(), lost_here);
            lost_lines += lost_here;
        }
        if (buffer.size() >= IoPiece) {
            if (int e = out.Write(buffer))
                return e;
            buffer.clear();
            if (keep_going && i + 1 < lines.Count() && !keep_going(double(i + 1) / double(lines.Count())))
                return SaveBroken;
        }
    }
    if (int e = out.Write(buffer))
        return e;
    if (lost)
        *lost = lost_lines;
    return out.Commit();
}
