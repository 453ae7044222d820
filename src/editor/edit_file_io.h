// Reading a text file into the editor's line table and writing the table
// back, in the file's encoding, through a replacement file.
//
// What is read is written back byte for byte when nothing was changed:
// every line keeps its own line end, a missing last line end stays
// missing, the byte order mark stays as it was, NUL bytes are ordinary
// characters, bytes that are not UTF-8 stand for themselves, and a UTF-16
// surrogate pair is one character.  (A UTF-16 or UTF-32 unit that is no
// character at all, such as a lone high surrogate, is the one thing that
// comes back as U+FFFD.)
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>

#include "core/westring.h"
#include "editor/line_table.h"
#include "tui/file_format.h"

class CTextFile;

struct TextFormat {
    EFileFormat format = Utf8;
    int codePage = 0;
    bool hasBOM = false;
    // The line end new lines get.
    LineEnd lineEnd = LineEnd::LF;
};

// Size and modification time (with nanoseconds) of a file: what tells
// that someone else changed it.
struct FileStamp {
    std::int64_t size = -1;  // -1: no file
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    bool Known() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const struct stat& st);
// The stamp of the file path names (its links followed); unknown when it
// cannot be read.
FileStamp ReadStamp(const Westring& path);

// Where a byte offset of the file lies in the loaded text.
struct TextPlace {
    int line = 0;
    std::int64_t pos = 0;
};

// Bytes read, or written, between two questions to keep_going.
constexpr std::size_t IoPiece = std::size_t(1) << 20;

// Results of LoadLines besides 0 and the system's errors.
constexpr int LoadBroken = -1;
constexpr int LoadTooManyLines = -2;

// Reads the open file (its format already determined) into lines, which
// is cleared first.  keep_going is asked now and then with the share done
// (0..1); false breaks loading off (LoadBroken).  With start_offset >= 0,
// *start receives the line and character of that byte.  The file's first
// line end decides format.lineEnd.
int LoadLines(CTextFile& file, LineTable& lines, TextFormat& format, std::int64_t start_offset,
              TextPlace* start, const std::function<bool(double)>& keep_going);

// The result of SaveLines when keep_going said stop.
constexpr int SaveBroken = -1;

// Writes lines to path in format through a replacement file (the old file
// stays whole when anything fails or the save is broken off).  keep_going
// is asked now and then with the share of lines written.  lost counts the
// lines a code page could not hold every character of (written as '?').
// 0, SaveBroken or the error.
int SaveLines(const Westring& path, const LineTable& lines, const TextFormat& format, bool replace_read_only,
              int* lost = nullptr, const std::function<bool(double)>& keep_going = nullptr);

// The line end named by a CTextFile line-end style (1 LF, else CR LF).
LineEnd LineEndOfStyle(int style);
