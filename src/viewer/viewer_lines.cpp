// Finding lines in the byte stream, forwards and backwards, and reading
// them into cells.
#include "viewer/file_viewer.h"

#include <algorithm>
#include <cstring>

#include "console/events.h"
#include "tui/config.h"

namespace {

bool is_line_end(int c) { return c == '\r' || c == '\n'; }

// The block the cache reads at once; an unreadable byte stands for the
// rest of its block.
constexpr std::int64_t UnreadableSpan = RandomFile::BlockSize;

}  // namespace

std::int64_t CFileViewer::DataStart() const { return hexMode ? 0 : dataStart; }

bool CFileViewer::HasByteAt(std::int64_t offset) { return GetChar(offset) >= 0; }

std::int64_t CFileViewer::UnreadableEnd(std::int64_t offset) const {
    return std::min((offset / UnreadableSpan + 1) * UnreadableSpan, fileSize);
}

// A file that shrank (a log cut by rotation) drops the positions past its
// new end; they move to the end.
bool CFileViewer::CheckSize() {
    const std::int64_t known = fileSize;
    RefreshSize();
    if (fileSize >= known)
        return false;
    longLineStart = longLineAskedFor = -1;
    topLine = std::min(topLine, fileSize);
    topNext = std::min(topNext, fileSize);
    if (topLine == fileSize)
        wrapOffset = 0;
    if (foundPos > fileSize)
        foundPos = -1;
    return true;
}

// The cells a page can show of one line: in wrap mode a screenful, else
// the row from the horizontal scroll position and one more cell, which
// tells whether the line goes on.
int CFileViewer::CellsShown() const {
    if (Wrapping())
        return wrapOffset + (height + 1) * width;
    return leftColumn + width + 1;
}

bool CFileViewer::StepLine(std::int64_t& offset) {
    if (Unreadable(offset)) {
        offset = UnreadableEnd(offset);
        return true;
    }
    position = offset;
    int length = 0;
    if (!ReadTextLine(length, MaxViewLine))
        return false;
    offset = position;
    return true;
}

bool CFileViewer::ReadLineAt(std::int64_t offset, CellString& cells, std::int64_t& next) {
    if (Unreadable(offset)) {
        next = UnreadableEnd(offset);
        const Westring note = L"[unreadable: " + Westring(std::to_string(next - offset).c_str()) + L" bytes]";
        cells = CellString(note.c_str(), config.Colours[qv::ErrorsColour]);
        lineLength = cells.length();
        return true;
    }
    position = offset;
    int length = 0;
    const wchar_t* text = ReadTextLine(length, MaxViewLine);
    if (!text) {
        cells.SetLength(0);
        lineLength = 0;
        next = offset;
        return false;
    }
    const int shown = CellsShown();
    colouring->ProcessLine(text, length, config.TabWidth, cells, shown);
    lineLength = cells.length() < shown ? cells.length() : CellLength(text, length, config.TabWidth);
    next = position;
    return true;
}

int CFileViewer::LineLength(std::int64_t offset) {
    if (Unreadable(offset)) {
        CellString cells;
        std::int64_t next = offset;
        ReadLineAt(offset, cells, next);
        return cells.length();
    }
    position = offset;
    int length = 0;
    const wchar_t* text = ReadTextLine(length, MaxViewLine);
    return text ? CellLength(text, length, config.TabWidth) : 0;
}

std::int64_t CFileViewer::nextline(std::int64_t offset) {
    if (hexMode)
        return std::min(offset + 16, fileSize);
    StepLine(offset);
    return offset;
}

// The end of the line before the one at offset: one line end is stepped
// over, CR LF and LF CR being one, LF LF and CR CR two.
std::int64_t CFileViewer::SkipLineEndBackwards(std::int64_t offset) {
    position = offset;
    const int c = ReadPrevChar();
    if (!is_line_end(c))
        return offset;
    const std::int64_t after_first = position;
    if (position <= dataStart)
        return position;
    const int before = ReadPrevChar();
    if (!is_line_end(before) || before == c)
        return after_first;
    return position;
}

std::int64_t CFileViewer::FindLineStart(std::int64_t line_end) {
    if (longLineStart >= 0 && line_end > longLineStart && line_end <= longLineAskedFor)
        return longLineStart;
    std::int64_t start = line_end;
    if (format == Utf8 || format == CodePage) {
        start = FindLineEndByte(line_end);
    } else {
        position = line_end;
        while (position > dataStart) {
            const int c = ReadPrevChar();
            if (c < 0 || is_line_end(c)) {
                position = std::max<std::int64_t>(position, dataStart);
                ReadChar();
                break;
            }
        }
        start = std::max<std::int64_t>(position, dataStart);
    }
    if (line_end - start > MaxViewLine) {
        longLineStart = start;
        longLineAskedFor = line_end;
    }
    return start;
}

// Line ends are single bytes in UTF-8 and the code pages: the bytes are
// searched a cached block at a time, so that a line of gigabytes is
// crossed at the speed of the disk.  An unreadable block ends the search:
// the line starts after it.
std::int64_t CFileViewer::FindLineEndByte(std::int64_t line_end) {
    std::int64_t start = line_end;
    while (start > dataStart) {
        const std::int64_t block = (start - 1) / BlockSize * BlockSize;
        const unsigned char* data = nullptr;
        int length = 0;
        if (GetSpan(block, data, length) != 0 || length <= 0)
            break;
        const int n = static_cast<int>(std::min<std::int64_t>(start - block, length));
        const auto* lf = static_cast<const unsigned char*>(memrchr(data, '\n', static_cast<std::size_t>(n)));
        const auto* cr = static_cast<const unsigned char*>(memrchr(data, '\r', static_cast<std::size_t>(n)));
        const unsigned char* last = std::max(lf, cr);
        if (last)
            return std::max<std::int64_t>(block + (last - data) + 1, dataStart);
        start = block;
    }
    return std::max<std::int64_t>(start, dataStart);
}

// A line longer than MaxViewLine characters shows as pieces of that many
// characters counted from its start: the last piece that starts before the
// line end (one earlier when a piece starts right at it).
std::int64_t CFileViewer::LastPieceStart(std::int64_t start, std::int64_t line_end) {
    if (line_end - start <= MaxViewLine)
        return start;
    if (format != Utf8) {
        const std::int64_t piece = static_cast<std::int64_t>(MaxViewLine) * FormatCharSize(format);
        std::int64_t last = start + (line_end - start) / piece * piece;
        if (last == line_end)
            last -= piece;
        return last;
    }
    // UTF-8 characters differ in length: count them piece by piece.
    std::int64_t last = start;
    for (;;) {
        const std::int64_t next = nextline(last);
        if (next >= line_end || next <= last)
            return last;
        last = next;
    }
}

std::int64_t CFileViewer::prevline(std::int64_t offset) {
    const std::int64_t first = DataStart();
    if (offset <= first)
        return first;
    if (hexMode)
        return std::max<std::int64_t>(offset - 16, 0);
    // Going back, an unreadable block is a line of its own, as going
    // forwards.
    if (Unreadable(offset - 1))
        return std::max((offset - 1) / UnreadableSpan * UnreadableSpan, first);
    const std::int64_t line_end = SkipLineEndBackwards(offset);
    const std::int64_t start = FindLineStart(line_end);
    return LastPieceStart(start, line_end);
}

CFileViewer::SkipResult CFileViewer::SkipLines(std::int64_t count, std::int64_t& offset,
                                               std::int64_t& counted) {
    // Counting through a huge or growing file can take long: Esc keeps the
    // page where it was.  It is looked for every so many lines or bytes.
    constexpr std::int64_t LinesBetweenChecks = 1024;
    constexpr std::int64_t BytesBetweenChecks = 4 << 20;
    offset = dataStart;
    counted = 0;
    std::int64_t checked_lines = 0, checked_at = offset;
    while (counted < count) {
        if (counted - checked_lines >= LinesBetweenChecks || offset - checked_at >= BytesBetweenChecks) {
            if (check_esc())
                return SkipResult::Broken;
            checked_lines = counted;
            checked_at = offset;
        }
        if (!StepLine(offset))
            return SkipResult::End;
        ++counted;
    }
    return SkipResult::Done;
}

// prevline from just after the character at offset: a line end there
// belongs to the line it ends.
std::int64_t CFileViewer::LineContaining(std::int64_t offset) {
    if (hexMode)
        return offset;
    position = offset;
    ReadChar();
    return prevline(position > offset ? position : offset);
}
