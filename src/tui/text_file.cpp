/*
 * Reads a file as lines of text in the encoding it appears to use, writes text back in that
 * encoding, and searches its bytes. Open resets the reading state and detects the format: a
 * byte-order mark first, then a UTF-8 scan, then UTF-32 and UTF-16 guesses, else a code page.
 * ReadChar and ReadPrevChar move the byte offset position, and ReadTextLine builds lines on
 * ReadChar. Saving needs BeginSave, any WriteStr calls, then EndSave. Search turns the pattern
 * into bytes, lets FileByteSearch find candidates, and checks each one at character level.
 */
#include "tui/text_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cwchar>

#include "core/codepage.h"
#include "core/nls.h"
#include "core/utf8.h"
#include "tui/text_search.h"
#include "tui/wordchars.h"

using qv::ReadOnlyTarget;
using qv::Utf8DecodeOne;
using qv::Utf8EncodeOne;
using qv::Utf8EscapeFirst;
using qv::Utf8EscapeLast;

namespace {

// The starting size of the line buffer. ReadTextLine doubles it, up to MaxLineLength + 1.
constexpr int InitialLineCapacity = 65536;

// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(int byte) { return (byte & 0xC0) == 0x80; }

// The length a UTF-8 lead byte announces, 0 for a byte that leads nothing.
int Utf8SequenceLength(int byte) {
    // Example: 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4, while 0x80 and 0xF8 give 0.
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// NUL counts as a line end, as do CR and LF.
bool IsLineEnd(int c) { return c == '\r' || c == '\n' || c == 0; }

}  // namespace

CTextFile::CTextFile() : codePage(DefaultTextCodePage()), line_(InitialLineCapacity) {}

int CTextFile::Open(const Westring& path, int mode, int share, const std::function<bool()>& give_up) {
    // The reading state is reset even when the open fails.
    int e = RandomFile::open(path, mode, share, give_up);
    position = dataStart = 0;
    lastLineTerminated = false;
    // lineEndStyle 2 means not yet known. ReadTextLine later sets 0 for CR LF and 1 for LF alone,
    // and WriteStr writes CR LF only for 0.
    lineEndStyle = 2;
    utf8Errors = 0;
    if (e != 0)
        return e;
    setptr(0);
    DetermineFileFormat();
    swapBytes = SwapEndian();
    return 0;
}

// ---- Format detection.

bool CTextFile::DetectByteOrderMark() {
    unsigned char head[4];
    // Bytes past the end read as 0xFF, which lets a file shorter than four bytes still be
    // compared.
    for (int i = 0; i < 4; ++i) {
        int b = GetChar(i);
        head[i] = static_cast<unsigned char>(b < 0 ? 0xFF : b);
    }
    // UTF-32 LE is tried before UTF-16 LE, since the UTF-32 LE mark starts with the UTF-16 LE
    // mark.
    for (EFileFormat f : {Utf32Le, Utf32Be, Utf16Le, Utf16Be, Utf8}) {
        std::string_view mark = ByteOrderMark(f);
        if (std::equal(mark.begin(), mark.end(), head,
                       [](char m, unsigned char h) { return static_cast<unsigned char>(m) == h; })) {
            format = f;
            // Both the text and the reading start after the mark.
            position = dataStart = std::int64_t(mark.size());
            hasBOM = true;
            return true;
        }
    }
    return false;
}

EFileFormat CTextFile::DetectUtf8() {
    bool seen = false;
    // Scans the first DetectionBytes bytes. Any NUL or broken sequence means a code page, any
    // valid multi-byte sequence means UTF-8, and pure ASCII stays undetermined. Example: "caf"
    // followed by C3 A9 gives Utf8.
    for (std::int64_t i = 0; i < DetectionBytes;) {
        const int b = GetChar(i);
        if (b < 0)
            break;
        if (b < 0x80) {
            if (b == 0)
                return CodePage;
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(b);
        if (length == 0)
            return CodePage;
        seen = true;
        for (int k = 1; k < length; ++k) {
            int next = GetChar(i + k);
            if (next < 0 || !IsContinuation(next))
                return CodePage;
        }
        i += length;
    }
    return seen ? Utf8 : Undetermined;
}

EFileFormat CTextFile::DetectUtf32() {
    enum Verdict { Open, No, Yes };
    Verdict little = Open, big = Open;
    // Each four-byte unit is read in both byte orders. An order is ruled out by any unit above
    // 0x10FFFF and confirmed by a space or LF, and the scan stops once both orders are out.
    // Example: 20 00 00 00 is a space little-endian but 0x20000000 big-endian, which rules
    // big-endian out.
    for (std::int64_t i = 0; i + 4 <= DetectionBytes && (little != No || big != No); i += 4) {
        std::uint32_t le = 0, be = 0;
        for (int k = 0; k < 4; ++k) {
            int b = GetChar(i + k);
            if (b < 0)
                goto done;
            le |= std::uint32_t(b) << (8 * k);
            be = (be << 8) | std::uint32_t(b);
        }
        for (auto [unit, verdict] : {std::pair{le, &little}, std::pair{be, &big}}) {
            if (unit >= 0x110000)
                *verdict = No;
            else if ((unit == 0x20 || unit == 0x0A) && *verdict != No)
                *verdict = Yes;
        }
    }
done:
    // Little-endian wins when both orders are confirmed.
    if (little == Yes)
        return Utf32Le;
    if (big == Yes)
        return Utf32Be;
    return Undetermined;
}

EFileFormat CTextFile::DetectUtf16() {
    struct Order {
        bool no = false, space = false, lf = false;
    } little, big;
    // Both byte orders are judged on each pair: an order with an invalid unit is out, and an order
    // needs both a space and an LF to be chosen. Example: 20 00 0A 00 gives Utf16Le; read
    // big-endian, those pairs are 0x2000 and 0x0A00, with no space or LF.
    for (std::int64_t i = 0; i + 2 <= DetectionBytes && (!little.no || !big.no); i += 2) {
        const int b0 = GetChar(i), b1 = GetChar(i + 1);
        if (b0 < 0 || b1 < 0)
            break;
        for (auto [unit, order] :
             {std::pair{unsigned(b0 | b1 << 8), &little}, std::pair{unsigned(b1 | b0 << 8), &big}}) {
            if (!IsValidUTF16(unit))
                order->no = true;
            else if (unit == 0x20)
                order->space = true;
            else if (unit == 0x0A)
                order->lf = true;
        }
    }
    if (!little.no && little.space && little.lf)
        return Utf16Le;
    if (!big.no && big.space && big.lf)
        return Utf16Be;
    return Undetermined;
}

void CTextFile::DetermineFileFormat() {
    hasBOM = false;
    // A byte-order mark decides the format. Otherwise a format already set to something other than
    // Undetermined is kept.
    if (DetectByteOrderMark() || format != Undetermined)
        return;
    const EFileFormat utf8 = DetectUtf8();
    if (utf8 == Utf8) {
        format = Utf8;
        return;
    }
    // Without UTF-8 evidence, the wide formats are tried, UTF-32 first.
    EFileFormat wide = DetectUtf32();
    if (wide == Undetermined)
        wide = DetectUtf16();
    if (wide != Undetermined)
        format = wide;
    else
        format = utf8 == CodePage ? CodePage : Utf8;
}

bool CTextFile::IsValidUTF16(unsigned unit) {
    struct Range {
        unsigned first, end;
    };
    static constexpr Range Invalid[] = {
        {0x07FB, 0x0901}, {0x1A20, 0x1B00}, {0x1C80, 0x1D00}, {0x2B55, 0x2C00}, {0xA698, 0xA700},
        {0xA78D, 0xA7FB}, {0xA960, 0xAA00}, {0xAA60, 0xAC00}, {0xD7A4, 0xF900},
    };
    // A unit is rejected when it is 0 or lies in one of the half-open ranges [first, end).
    // Example: 0xD800 falls in the last range.
    if (unit == 0)
        return false;
    for (const Range& r : Invalid) {
        if (unit >= r.first && unit < r.end)
            return false;
    }
    return true;
}

// ---- Characters.

int CTextFile::Utf8CharAt(std::int64_t offset, std::int64_t* next, bool* valid) {
    *valid = true;
    const int lead = GetChar(offset);
    // A negative lead means the end of the file; it is returned with *next left untouched.
    if (lead < 0x80) {
        if (lead >= 0)
            *next = offset + 1;
        return lead;
    }
    const int length = Utf8SequenceLength(lead);
    unsigned char bytes[4] = {static_cast<unsigned char>(lead)};
    int have = 1;
    // Collects continuation bytes up to the announced length, stopping at the first byte that is
    // not one.
    while (have < length) {
        int b = GetChar(offset + have);
        if (b < 0 || !IsContinuation(b))
            break;
        bytes[have++] = static_cast<unsigned char>(b);
    }
    wchar_t c = 0;
    bool shortest = false;
    // A sequence is decoded only if it is complete, Utf8DecodeOne consumes all of it, and
    // Utf8DecodeOne reports it as shortest.
    if (length != 0 && have == length &&
        Utf8DecodeOne(bytes, std::size_t(length), &c, &shortest) == std::size_t(length) && shortest) {
        *next = offset + length;
        return int(c);
    }
    // The byte alone, as one that can be written back as it was.
    *valid = false;
    *next = offset + 1;
    // Example: lead 0x80 maps to Utf8EscapeFirst and lead 0xFF to Utf8EscapeFirst + 0x7F, so the
    // 128 high bytes get 128 distinct values.
    return int(Utf8EscapeFirst - 0x80) + lead;
}

int CTextFile::UnitAt(std::int64_t offset, int size) {
    std::uint32_t value = 0;
    // With swapBytes the unit is read big-endian, otherwise little-endian. Example: bytes 41 00
    // give 0x41 unswapped and 0x4100 swapped.
    for (int k = 0; k < size; ++k) {
        int b = GetChar(offset + k);
        if (b < 0)
            return -1;
        if (swapBytes)
            value = (value << 8) | std::uint32_t(b);
        else
            value |= std::uint32_t(b) << (8 * k);
    }
    // A unit no character has must not look like the end (-1).
    return value > 0x10FFFF ? 0xFFFD : int(value);
}

// UTF-8 goes through Utf8CharAt; other formats read one unit of FormatCharSize bytes. *next is set
// only when a character was read.
int CTextFile::CharAt(std::int64_t offset, std::int64_t* next) {
    if (offset < 0)
        return -1;
    if (format == Utf8) {
        bool valid;
        return Utf8CharAt(offset, next, &valid);
    }
    const int size = FormatCharSize(format);
    int c = UnitAt(offset, size);
    if (c < 0)
        return -1;
    *next = offset + size;
    // NUL reads as a space unless keepNul is set.
    return c == 0 && !keepNul ? ' ' : c;
}

std::int64_t CTextFile::Utf8CharStartBefore(std::int64_t offset) {
    const std::int64_t last = offset - 1;
    // A byte that is not a continuation byte is a character by itself.
    if (!IsContinuation(GetChar(last)))
        return last;
    // A continuation byte belongs to the lead at most three bytes before
    // it, and only when that lead's sequence ends exactly here.
    for (std::int64_t start = offset - 2; start >= offset - 4 && start >= dataStart; --start) {
        const int b = GetChar(start);
        if (b < 0)
            break;
        if (IsContinuation(b))
            continue;
        std::int64_t next = 0;
        bool valid;
        Utf8CharAt(start, &next, &valid);
        // Example: for E2 82 AC before offset, the E2's position is returned. For C3 82 AC, the C3
        // sequence ends one byte early, so the AC stands alone.
        return valid && next == offset ? start : last;
    }
    return last;
}

int CTextFile::CharBefore(std::int64_t offset, std::int64_t* start) {
    // Offsets past a shrunk file are counted from its end.
    offset = std::min(offset, fileSize);
    if (offset <= dataStart)
        return -1;
    // Formats other than UTF-8 step back one fixed-size unit.
    const std::int64_t from = format == Utf8 ? Utf8CharStartBefore(offset) : offset - FormatCharSize(format);
    if (from < dataStart)
        return -1;
    std::int64_t next;
    int c = CharAt(from, &next);
    if (c >= 0)
        *start = from;
    return c;
}

int CTextFile::ReadChar() {
    // Positions a shrunk file no longer has move to its end.
    position = std::min(position, fileSize);
    std::int64_t next = position;
    int c;
    if (format == Utf8) {
        bool valid;
        c = Utf8CharAt(position, &next, &valid);
        // Undecodable UTF-8 bytes are counted but still read, as escape characters.
        if (!valid)
            ++utf8Errors;
    } else {
        c = CharAt(position, &next);
    }
    if (c >= 0)
        position = next;
    return c;
}

int CTextFile::ReadPrevChar() {
    std::int64_t start = position;
    int c = CharBefore(position, &start);
    if (c >= 0)
        position = start;
    return c;
}

void CTextFile::BuildTranslation() {
    // The table is rebuilt only when codePage has changed since the last build. Index 0 is '.',
    // and bytes 1 to 255 map to their characters in codePage.
    if (translationCodePage_ == codePage)
        return;
    translationCodePage_ = codePage;
    char bytes[256];
    for (int b = 1; b < 256; ++b)
        bytes[b - 1] = char(b);
    bytes[255] = 0;
    Westring all;
    all.FromCodePage(bytes, codePage);
    // A single-byte code page converts all 255 bytes to 255 characters in one call.
    if (all.strlen() == 255) {
        translation_ = Westring(L".") + all;
        return;
    }
    // A code page of several bytes per character: each byte on its own.
    translation_ = L".";
    for (int b = 1; b < 256; ++b) {
        char one[2] = {char(b), 0};
        Westring c;
        c.FromCodePage(one, codePage);
        // A byte that does not convert to exactly one character on its own shows as character
        // 0x2302.
        translation_ += c.strlen() == 1 ? c[0] : wchar_t(0x2302);
    }
}

// Only the low byte indexes the table.
wchar_t CTextFile::Translate(int c) const { return translation_[c & 0xFF]; }

void CTextFile::BuildUpperBytes() {
    BuildTranslation();
    if (upperBytesCodePage_ == codePage)
        return;
    upperBytesCodePage_ = codePage;
    // Each byte maps to the code-page byte of its upper-cased character. It maps to itself when
    // that upper case is not exactly one byte of this code page, and byte 0 always maps to itself.
    for (int b = 0; b < 256; ++b) {
        bool substituted = false;
        const Estring back =
            Westring::FromChars(&translation_.c_str()[b], 1).upcase().ToCodePage(codePage, &substituted);
        const bool single = b != 0 && !substituted && back.strlen() == 1;
        upperBytes_[std::size_t(b)] = static_cast<unsigned char>(single ? back[0] : char(b));
    }
}

const wchar_t* CTextFile::ReadTextLine(int& length, int maxLength) {
    if (format == CodePage)
        BuildTranslation();
    // Keeps position within the text: after any byte-order mark and not past the end.
    position = std::clamp(position, dataStart, std::max(dataStart, fileSize));
    swapBytes = SwapEndian();
    // A maxLength of 0 or less means MaxLineLength.
    const int limit = maxLength > 0 ? std::min(maxLength, MaxLineLength) : MaxLineLength;
    length = 0;
    int c;
    for (;;) {
        const std::int64_t before = position;
        c = ReadChar();
        if (c < 0 || IsLineEnd(c))
            break;
        // A full line stops before the character that does not fit, leaving that character for the
        // next call.
        if (length == limit) {
            position = before;
            break;
        }
        // The buffer always keeps a slot for the terminating 0.
        if (length + 1 >= int(line_.size()))
            line_.resize(std::min(line_.size() * 2, std::size_t(MaxLineLength) + 1));
        line_[std::size_t(length++)] = format == CodePage ? Translate(c) : wchar_t(c);
    }
    const bool hitEnd = c < 0;
    // When nothing is left to read, an unknown line-end style becomes LF, and null marks the end.
    if (length == 0 && hitEnd) {
        if (lineEndStyle == 2)
            lineEndStyle = 1;
        return nullptr;
    }
    lastLineTerminated = !hitEnd;
    // Line ends are consumed as a group in which CR, LF and NUL each appear at most once. So CR LF
    // or LF CR end one line, while LF LF ends two. The first group that contains an LF decides
    // lineEndStyle.
    if (IsLineEnd(c) && length <= limit) {
        bool seenCR = false, seenLF = false, seenNul = false;
        for (;;) {
            bool& seen = c == '\r' ? seenCR : c == '\n' ? seenLF : seenNul;
            seen = true;
            const std::int64_t before = position;
            c = ReadChar();
            if (c < 0 || !IsLineEnd(c) || (c == '\r' ? seenCR : c == '\n' ? seenLF : seenNul)) {
                position = before;
                break;
            }
        }
        if (lineEndStyle == 2 && seenLF)
            lineEndStyle = seenCR ? 0 : 1;
    }
    line_[std::size_t(length)] = 0;
    return line_.data();
}

// ---- Writing.

int CTextFile::BeginSave(ReadOnlyTarget readOnly) { return BeginSave(name(), readOnly); }

int CTextFile::BeginSave(const Westring& path, ReadOnlyTarget readOnly) {
    // Any unfinished save is dropped first.
    save_.Abandon();
    saving_ = false;
    lostCharacters = 0;
    swapBytes = SwapEndian();
    saveError_ = path.empty() ? EINVAL : save_.Open(path, readOnly);
    if (saveError_ != 0)
        return saveError_;
    saving_ = true;
    savePath_ = path;
    // A byte-order mark is written again only for formats ordered before CodePage.
    if (hasBOM && format < CodePage)
        return Write(ByteOrderMark(format));
    return 0;
}

// The first error sticks: later writes do nothing and return it.
int CTextFile::Write(std::string_view bytes) {
    if (!saving_)
        return saveError_ != 0 ? saveError_ : EBADF;
    if (saveError_ == 0)
        saveError_ = save_.Write(bytes);
    return saveError_;
}

void CTextFile::AppendUnit(std::string& out, std::uint32_t unit) const {
    const int size = FormatCharSize(format);
    for (int k = 0; k < size; ++k) {
        // With swapBytes, the most significant byte is written first. Example: 0x41 in two bytes
        // is 00 41 swapped and 41 00 otherwise.
        const int shift = swapBytes ? 8 * (size - 1 - k) : 8 * k;
        out += char((unit >> shift) & 0xFF);
    }
}

int CTextFile::WriteWideStr(const wchar_t* text, int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        std::uint32_t c = std::uint32_t(text[i]);
        // Example: U+1F600 becomes 0xD83D followed by 0xDE00.
        if (FormatCharSize(format) == 2 && c > 0xFFFF && c <= 0x10FFFF) {
            // Kept whole as a surrogate pair rather than cut to 16 bits.
            c -= 0x10000;
            AppendUnit(bytes, 0xD800 + (c >> 10));
            AppendUnit(bytes, 0xDC00 + (c & 0x3FF));
        } else {
            AppendUnit(bytes, c);
        }
    }
    return Write(bytes);
}

int CTextFile::WriteStr(const Westring& text, bool lineEnd) {
    const wchar_t* end = lineEndStyle == 0 ? L"\r\n" : L"\n";
    // Formats ordered before Utf8 are written unit by unit.
    if (format < Utf8) {
        if (int e = WriteWideStr(text.c_str(), text.strlen()))
            return e;
        return lineEnd ? WriteWideStr(end, int(std::wcslen(end))) : 0;
    }
    std::string bytes;
    if (format == CodePage) {
        // An unavailable code page sets EILSEQ, which the empty Write then returns.
        if (!qv::CodePageAvailable(codePage)) {
            saveError_ = EILSEQ;
            return Write({});
        }
        bool substituted = false;
        Estring converted = text.ToCodePage(codePage, &substituted);
        // lostCharacters counts strings that needed a substitution, not single characters.
        if (substituted)
            ++lostCharacters;
        bytes.assign(converted.c_str(), std::size_t(converted.strlen()));
    } else {
        unsigned char buffer[4];
        for (const wchar_t* p = text.c_str(); *p; ++p)
            bytes.append(reinterpret_cast<const char*>(buffer), Utf8EncodeOne(*p, buffer));
    }
    // CR LF is used only when the style is 0. LF is used otherwise, including when the style is
    // still unknown.
    if (lineEnd)
        bytes += lineEndStyle == 0 ? "\r\n" : "\n";
    return Write(bytes);
}

int CTextFile::EndSave() {
    if (!saving_)
        return saveError_ != 0 ? saveError_ : EBADF;
    saving_ = false;
    if (saveError_ == 0)
        saveError_ = save_.Commit();
    else
        save_.Abandon();
    // The name now stands for the new file; what we hold is the old one.
    if (saveError_ == 0 && isopen() && savePath_.ToUTF8() == name().ToUTF8()) {
        // position survives the reopen, clamped to the new file's size.
        const std::int64_t keep = position;
        if (int e = RandomFile::open(savePath_, Read))
            return e;
        position = std::min(keep, fileSize);
    }
    return saveError_;
}

// ---- Search.

bool CTextFile::PatternBytes(const Westring& pattern, std::string& bytes) const {
    // Returns false when the pattern cannot be expressed in the file's encoding. In a code page,
    // that means it must convert without substitution and must not come out empty.
    bytes.clear();
    if (format == CodePage) {
        if (!qv::CodePageAvailable(codePage))
            return false;
        bool substituted = false;
        Estring converted = pattern.ToCodePage(codePage, &substituted);
        bytes.assign(converted.c_str(), std::size_t(converted.strlen()));
        return !substituted && !bytes.empty();
    }
    for (const wchar_t* p = pattern.c_str(); *p; ++p) {
        const std::uint32_t c = std::uint32_t(*p);
        const bool escape = c >= std::uint32_t(Utf8EscapeFirst) && c <= std::uint32_t(Utf8EscapeLast);
        // Values above 0x10FFFF and surrogate values are refused, except that in UTF-8 the escape
        // characters are let through.
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000 && !(format == Utf8 && escape)))
            return false;
        if (format == Utf8) {
            unsigned char buffer[4];
            bytes.append(reinterpret_cast<const char*>(buffer), Utf8EncodeOne(*p, buffer));
        } else if (FormatCharSize(format) == 2 && c > 0xFFFF) {
            AppendUnit(bytes, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendUnit(bytes, c);
        }
    }
    return true;
}

bool CTextFile::OnCharBoundary(std::int64_t offset) const {
    // Example: in UTF-16 with a 2-byte mark, offset 6 is a boundary and 5 is not.
    return offset >= dataStart && (offset - dataStart) % FormatCharSize(format) == 0;
}

bool CTextFile::CharactersMatch(std::int64_t offset, const Westring& pattern, bool caseSensitive,
                                std::int64_t* end) {
    std::int64_t at = offset;
    for (const wchar_t* p = pattern.c_str(); *p; ++p) {
        const int c = CharAt(at, &at);
        // When case-insensitive, the pattern must already be upper-cased, since only the file's
        // character is upper-cased here.
        if (c < 0 || (caseSensitive ? wchar_t(c) : nls_toupper(wchar_t(c))) != *p)
            return false;
    }
    *end = at;
    return true;
}

bool CTextFile::IsWordBoundary(std::int64_t before, std::int64_t after) {
    const auto isWord = [this](int c) {
        return c >= 0 && iswordchar(format == CodePage ? Translate(c) : wchar_t(c));
    };
    std::int64_t unused;
    // A match is a whole word when neither the character before it nor the one after it is a word
    // character. The file's start and end count as non-word.
    return !isWord(CharBefore(before, &unused)) && !isWord(CharAt(after, &unused));
}

namespace {

// Folds the ASCII letters; every other byte stays.
const unsigned char* AsciiFold() {
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
        return t;
    }();
    return table.data();
}

}  // namespace

std::int64_t CTextFile::Search(const Westring& pattern, std::int64_t start, bool caseSensitive,
                               bool wholeWord, bool reverse) {
    // An undetermined format is detected here if the file is open. Without a format, nothing is
    // searched.
    if (format == Undetermined && isopen())
        DetermineFileFormat();
    if (format == Undetermined)
        return NoFormat;
    swapBytes = SwapEndian();
    if (format == CodePage)
        BuildUpperBytes();
    std::string bytes;
    if (pattern.empty() || !PatternBytes(pattern, bytes))
        return NotFound;
    // A negative start means the start of the text.
    const std::int64_t from = start < 0 ? dataStart : std::max(start, dataStart);
    const Westring upper = pattern.upcase();

    // The bytes find the places; the characters there decide where bytes
    // alone cannot (case, an undecodable byte that leads a valid sequence).
    std::array<unsigned char, 256> fold;
    const unsigned char* folding = nullptr;
    bool checkCharacters = false;
    if (format == CodePage) {
        // For a case-insensitive code-page search, bytes are compared through upperBytes_, so no
        // character check is needed.
        if (!caseSensitive)
            folding = upperBytes_.data();
    } else if (caseSensitive) {
        // A case-sensitive UTF-8 search checks characters only when the pattern holds escape
        // characters and encodes to more bytes than it has characters.
        checkCharacters = format == Utf8 && bytes.size() != std::size_t(pattern.strlen()) &&
                          std::any_of(pattern.c_str(), pattern.c_str() + pattern.strlen(),
                                      [](wchar_t c) { return c >= Utf8EscapeFirst && c <= Utf8EscapeLast; });
    } else {
        checkCharacters = true;
        const wchar_t* p = pattern.c_str();
        // The longest start of the pattern whose cases differ in ASCII
        // letters only is found with the ASCII letters folded.
        const wchar_t* sound = std::find_if_not(p, p + pattern.strlen(), AsciiFoldFindsAllCases);
        if (sound != p) {
            PatternBytes(Westring::FromChars(p, int(sound - p)), bytes);
            folding = AsciiFold();
        } else {
            // Any case of the first character: the first bytes it may start
            // with all fold to one.
            std::string first;
            // Otherwise only a single byte is searched: the first byte of every case variant of
            // the first character, all folded to the first variant's byte.
            for (char32_t v : CaseVariants(p[0])) {
                std::string one;
                const wchar_t variant = wchar_t(v);
                if (PatternBytes(Westring::FromChars(&variant, 1), one))
                    first += one[0];
            }
            for (int b = 0; b < 256; ++b)
                fold[std::size_t(b)] = static_cast<unsigned char>(b);
            for (char b : first)
                fold[static_cast<unsigned char>(b)] = static_cast<unsigned char>(first[0]);
            folding = fold.data();
            bytes.assign(1, first[0]);
        }
    }
    const Westring& compared = caseSensitive ? pattern : upper;
    const auto accept = [&](std::int64_t offset) {
        if (!OnCharBoundary(offset))
            return false;
        // end is the offset plus the searched bytes, unless CharactersMatch supplies the true end.
        std::int64_t end = offset + std::int64_t(bytes.size());
        if (checkCharacters && !CharactersMatch(offset, compared, caseSensitive, &end))
            return false;
        // A backward search accepts only matches ending at or before from.
        if (reverse && end > from)
            return false;
        return !wholeWord || IsWordBoundary(offset, end);
    };
    FileByteSearch finder(bytes, folding);
    std::int64_t found = reverse ? finder.Backward(*this, from, accept) : finder.Forward(*this, from, accept);
    // A negative result from FileByteSearch becomes NotFound.
    return found < 0 ? NotFound : found;
}
