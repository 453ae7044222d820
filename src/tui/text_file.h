// CTextFile: a text file in one of six encodings (UTF-32 and UTF-16 in
// either byte order, UTF-8, an 8-bit code page), read a character or a line
// at a time forwards or backwards from any byte offset through the block
// cache of RandomFile, written back line by line in the same encoding and
// line-end style, and searched.
//
// The encoding is found on Open: a byte order mark first, else what the
// first 32 KiB look like.  UTF-16 is read as UCS-2, one character per unit.
// A byte of a UTF-8 file that is not part of a valid shortest-form
// sequence reads as U+DC00 + byte and is written back as that byte, so a
// damaged file survives being read and written; reading backwards finds
// the same characters as reading forwards, damaged or not.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/random_file.h"
#include "core/replace_file.h"
#include "core/westring.h"
#include "tui/file_format.h"

class CTextFile : public RandomFile {
public:
    // Characters ReadTextLine delivers at most as one line; a longer line
    // comes in pieces of this length.
    static constexpr int MaxLineLength = 0x100000;
    // What the format detection looks at.
    static constexpr int DetectionBytes = 32768;
    // Search results besides an offset.
    static constexpr std::int64_t NotFound = -2;
    static constexpr std::int64_t NoFormat = -1;

    CTextFile();

    // Opens the file and determines its format (one set before Open stays
    // unless the file has a byte order mark).  0 or the error.
    // give_up as for RandomFile::open.
    int Open(const Westring& path, int mode = Read, int share = 0, const std::function<bool()>& give_up = {});
    void DetermineFileFormat();
    bool SwapEndian() const { return FormatSwapsBytes(format); }

    // The character at position (a code point), advancing position past
    // it, or -1 at the end of the file or where it cannot be read.
    int ReadChar();
    // The character before position, leaving position at its first byte,
    // or -1 at the start of the text.
    int ReadPrevChar();
    // The line at position, without its line end, NUL-terminated, and its
    // length; nullptr when the file ends before any character.  At most
    // maxLength characters (0 or less: MaxLineLength), and never more than
    // MaxLineLength; what does not fit is the next call's line.
    const wchar_t* ReadTextLine(int& length, int maxLength = 0);

    // Writing: BeginSave, WriteStr or WriteWideStr for each line, EndSave.
    // The lines go to a new file that replaces the file only when EndSave
    // succeeds (ReplacementFile); the file is then read anew.  Each returns
    // 0 or the first error, which every later call returns too.
    int BeginSave(qv::ReadOnlyTarget readOnly = qv::ReadOnlyTarget::Refuse);
    int BeginSave(const Westring& path, qv::ReadOnlyTarget readOnly = qv::ReadOnlyTarget::Refuse);
    // The text in the file's encoding and, with lineEnd, the line end of
    // lineEndStyle.  A code page without a converter is EILSEQ; characters
    // it cannot hold are written as '?' and counted in lostCharacters.
    int WriteStr(const Westring& text, bool lineEnd);
    // The characters in the UTF-32 or UTF-16 encoding of the file.
    int WriteWideStr(const wchar_t* text, int length);
    int EndSave();

    Estring GetFormatDesc() const { return ::GetFormatDesc(format, codePage); }

    // The offset of the first byte of the first match, NotFound, or NoFormat
    // when no format can be determined.  A negative start means the start of
    // the text.  Forwards, matches start at or after start; backwards, they
    // end at or before it.  Case-insensitive: compared upper-cased.  Whole
    // word: neither the character before nor the one after the match is a
    // word character.  A pattern the file's encoding cannot hold is not
    // found, without reading the file.
    std::int64_t Search(const Westring& pattern, std::int64_t start, bool caseSensitive, bool wholeWord,
                        bool reverse);

    static bool IsValidUTF16(unsigned unit);

    EFileFormat format = Undetermined;
    int codePage;
    bool hasBOM = false;
    int lineEndStyle = 2;  // 2 not yet known, 1 LF, 0 CR LF
    bool lastLineTerminated = false;
    // A zero character reads as 0 (true) or as a blank (the viewer).
    bool keepNul = true;
    int utf8Errors = 0;
    bool swapBytes = false;
    std::int64_t position = 0;
    std::int64_t dataStart = 0;
    // Lines in which the code page could not hold every character while
    // saving (they were written with '?').
    int lostCharacters = 0;

protected:
    // The character at offset and the offset after it, or -1.
    int CharAt(std::int64_t offset, std::int64_t* next);
    // The character that ends at offset and its first byte, or -1.
    int CharBefore(std::int64_t offset, std::int64_t* start);
    int Utf8CharAt(std::int64_t offset, std::int64_t* next, bool* valid);
    std::int64_t Utf8CharStartBefore(std::int64_t offset);
    int UnitAt(std::int64_t offset, int size);
    void BuildTranslation();
    // upperBytes_: each byte of the code page upper-cased, where the upper
    // case is one byte of it too.
    void BuildUpperBytes();
    wchar_t Translate(int c) const;

    bool DetectByteOrderMark();
    EFileFormat DetectUtf8();
    EFileFormat DetectUtf32();
    EFileFormat DetectUtf16();

    // Search helpers.
    bool PatternBytes(const Westring& pattern, std::string& bytes) const;
    // The characters at offset are pattern's (upper-cased unless
    // caseSensitive); *end is where they end.
    bool CharactersMatch(std::int64_t offset, const Westring& pattern, bool caseSensitive, std::int64_t* end);
    bool IsWordBoundary(std::int64_t before, std::int64_t after);
    bool OnCharBoundary(std::int64_t offset) const;

    int Write(std::string_view bytes);
    void AppendUnit(std::string& out, std::uint32_t unit) const;

private:
    std::vector<wchar_t> line_;
    Westring translation_;
    int translationCodePage_ = -1;
    std::array<unsigned char, 256> upperBytes_{};
    int upperBytesCodePage_ = -1;
    qv::ReplacementFile save_;
    Westring savePath_;
    bool saving_ = false;
    int saveError_ = 0;
};
