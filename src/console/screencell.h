// Screen cells: one character with its colour attribute, the 0-terminated
// cell arrays the console reads and writes, and CellString, the growable
// string of cells that windows and panels build their rows in.
//
// Colour attribute byte: low nibble foreground, high nibble background, each
// a PC text colour 0-15 (bit 0 blue, bit 1 green, bit 2 red, bit 3 bright).
#pragma once

#include <string>

#include "core/westring.h"

struct ScreenCell {
    wchar_t ch;
    unsigned char attr;

    // Left uninitialised on purpose: the console fills its cells itself.
    ScreenCell() = default;
    constexpr ScreenCell(wchar_t c, int a) : ch(c), attr(static_cast<unsigned char>(a)) {}

    friend constexpr bool operator==(const ScreenCell& a, const ScreenCell& b) {
        return a.ch == b.ch && a.attr == b.attr;
    }
};

namespace qv {
// The attribute of a freshly allocated cell: light grey on black.
constexpr unsigned char DefaultCellAttr = 0x07;
constexpr ScreenCell BlankCell{L' ', DefaultCellAttr};

inline int Foreground(int attr) { return attr & 0x0F; }
inline int Background(int attr) { return (attr >> 4) & 0x0F; }
inline int SwapColours(int attr) { return ((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F); }
}  // namespace qv

// The glyphs that stand for the control characters 1-31 (CP437 symbols);
// entry 0 is unused.
extern const wchar_t ctrlmap[32];
namespace qv {
// What 127-159 and the bidirectional controls are shown as.
constexpr wchar_t DeleteGlyph = 0x2302;
constexpr wchar_t ReplacementChar = 0xFFFD;
}  // namespace qv

namespace qv {
// The bidirectional formatting characters: the marks U+200E, U+200F and
// U+061C, the embeddings and overrides U+202A-U+202E and the isolates
// U+2066-U+2069.
bool IsBidiControl(wchar_t c);
// The character stored for c: 1-31 through ctrlmap, 127-159 and the
// bidirectional controls as U+2302.
wchar_t MapControlChar(wchar_t c);
// True for a Unicode scalar value other than 0 (no surrogates, nothing
// above U+10FFFF, no negative marker).
bool IsDrawableScalar(wchar_t c);
// The character actually drawn for a cell: MapControlChar, and U+FFFD for
// anything that is not a drawable scalar value (0, surrogates including the
// U+DC80 name bytes, values above U+10FFFF, -1) or that would break the row
// into lines (U+2028, U+2029).
wchar_t DisplayChar(wchar_t c);

// UTF-8 the toolkit accepts: a character that is not a drawable scalar
// value is written as U+FFFD.  AppendValidUtf8 returns the bytes written;
// ToValidUtf8 stops at the first 0, or converts n characters when n >= 0.
int AppendValidUtf8(std::string& out, wchar_t c);
std::string ToValidUtf8(const wchar_t* text, int n = -1);
}  // namespace qv

// Cell-array functions over arrays terminated by a cell whose character is
// 0.  The text forms give every cell attr and copy the terminator too;
// strncpy stops after n cells, terminator or not.  8-bit text is copied one
// byte per cell (value 0-255), without code-page conversion.
ScreenCell* strcpy(ScreenCell* dst, const char* src, int attr);
ScreenCell* strncpy(ScreenCell* dst, const char* src, int attr, int n);
ScreenCell* strcat(ScreenCell* dst, const char* src, int attr);
ScreenCell* strcpy(ScreenCell* dst, const wchar_t* src, int attr);
ScreenCell* strncpy(ScreenCell* dst, const wchar_t* src, int attr, int n);
ScreenCell* strcat(ScreenCell* dst, const wchar_t* src, int attr);
ScreenCell* strcpy(ScreenCell* dst, const ScreenCell* src);
ScreenCell* strcat(ScreenCell* dst, const ScreenCell* src);
int strlen(const ScreenCell* s);

// A string of cells with inline room for 20; the cells are always followed
// by a 0 terminator cell, so data() can go straight to
// CConsole::PutStringAt.  Storage grows to n + n/2 and never shrinks.
class CellString {
public:
    static constexpr int InlineCapacity = 20;

    CellString() noexcept;
    explicit CellString(int capacity);
    CellString(const wchar_t* text, int attr);
    // Decodes text as UTF-8 first, as Westring does.
    CellString(const char* text, int attr);
    CellString(const CellString& other);
    CellString(CellString&& other) noexcept;
    ~CellString();

    CellString& operator=(const CellString& other);
    CellString& operator=(CellString&& other) noexcept;
    // One byte per cell (value 0-255), default attribute.
    CellString& operator=(const char* text);
    // Default attribute.
    CellString& operator=(const wchar_t* text);

    CellString& operator+=(const CellString& s);
    CellString& operator+=(const Westring& s);  // default attribute
    CellString& operator+=(ScreenCell cell);
    CellString& operator+=(wchar_t ch);  // default attribute

    // n cells of cells; n < 0: up to the terminating 0 cell.
    void Append(const ScreenCell* cells, int n = -1);
    // At most n characters of text (n < 0 or beyond the text: all) in attr.
    void Append(const wchar_t* text, int attr, int n = -1);

    // First n cells, n clamped to 0..length.
    CellString left(int n) const;
    // From start (clamped to 0..length), n cells; n < 0 or past the end:
    // everything from start.
    CellString mid(int start, int n = -1) const;
    // Extended with blanks in the default attribute to n cells; never cut.
    CellString pad(int n) const;
    // Index of the last cell whose character is c, or -1.
    int rchr(wchar_t c) const;

    // Grows the storage if needed and sets the length; new cells are blanks
    // in the default attribute.
    void SetLength(int n);
    // Sets the length to n (clamped to 0..capacity) over cells the caller
    // has already written into data(); they stay as they are.
    void SetWrittenLength(int n);
    // Replaces the contents with n cells.
    void copy(const ScreenCell* cells, int n);
    // Room for n cells keeping the contents (grows to n + n/2).
    void reallocate(int n);
    // Room for exactly n cells, contents dropped (length 0).
    void allocate(int n);

    int length() const { return length_; }
    int capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }
    ScreenCell* data() { return cells_; }
    const ScreenCell* data() const { return cells_; }
    ScreenCell& operator[](int i) { return cells_[i]; }
    const ScreenCell& operator[](int i) const { return cells_[i]; }

    int DefaultAttr() const { return defattr_; }
    void SetDefaultAttr(int attr) { defattr_ = static_cast<unsigned char>(attr); }

    // The characters alone.
    Westring Text() const;

    friend bool operator==(const CellString& a, const CellString& b);

private:
    bool is_inline() const { return cells_ == inline_; }
    void terminate() { cells_[length_] = ScreenCell(0, defattr_); }
    void grow_to(int capacity, bool keep);

    ScreenCell* cells_;
    int length_ = 0;
    int capacity_ = InlineCapacity;
    unsigned char defattr_ = qv::DefaultCellAttr;
    ScreenCell inline_[InlineCapacity + 1];
};

CellString operator+(const CellString& a, const CellString& b);
