/*
 * Turns wide characters into glyphs the screen can draw and into valid UTF-8, and gives string
 * functions for 0-terminated ScreenCell arrays. CellString is a growable cell string that always
 * keeps a 0 cell at cells_[length_]. It uses the inline_ buffer until it needs more than
 * InlineCapacity cells, then owns a heap buffer. reallocate grows by half again and keeps the
 * contents; copy and allocate grow exactly and drop them.
 */
#include "console/screencell.h"

#include <algorithm>
#include <cstring>

// The glyph for each control code 1-31, indexed by the code; MapControlChar never reads entry 0.
const wchar_t ctrlmap[32] = {
    L' ',   0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

namespace qv {

// The Unicode bidirectional formatting characters: the Arabic letter mark, LRM and RLM, the
// embeddings and overrides 0x202A-0x202E, and the isolates 0x2066-0x2069.
bool IsBidiControl(wchar_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// 0 and ordinary characters pass through unchanged, so 0 is left for DisplayChar to reject.
wchar_t MapControlChar(wchar_t c) {
    if (c >= 1 && c <= 31)
        return ctrlmap[c];
    // A direction mark or override in a name would reorder what the screen
    // shows ("x<RLO>txt.exe" reading "xexe.txt"): shown, never applied.
    if ((c >= 127 && c <= 159) || IsBidiControl(c))
        return DeleteGlyph;
    return c;
}

// A Unicode scalar value: above 0, at most 0x10FFFF, and no surrogate.
bool IsDrawableScalar(wchar_t c) { return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Mapping comes first so that control codes show as glyphs rather than as ReplacementChar; 0
// survives the mapping and then fails IsDrawableScalar.
wchar_t DisplayChar(wchar_t c) {
    c = MapControlChar(c);
    // The line and paragraph separators would end the row's text layout.
    if (c == 0x2028 || c == 0x2029)
        return ReplacementChar;
    return IsDrawableScalar(c) ? c : ReplacementChar;
}

// Anything that is not a scalar value is written as ReplacementChar, so the output is always valid
// UTF-8. Example: 0xE9 becomes 0xC0|3 and 0x80|0x29, the bytes C3 A9; the return value is 2.
int AppendValidUtf8(std::string& out, wchar_t ch) {
    auto c = static_cast<unsigned>(IsDrawableScalar(ch) ? ch : ReplacementChar);
    if (c < 0x80) {
        out += static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// A negative n reads up to the 0 terminator; a null text gives an empty string.
std::string ToValidUtf8(const wchar_t* text, int n) {
    std::string out;
    if (!text)
        return out;
    for (int i = 0; n < 0 ? text[i] != 0 : i < n; ++i)
        AppendValidUtf8(out, text[i]);
    return out;
}

}  // namespace qv

// ---- 0-terminated cell arrays

namespace {

// Narrow chars go through unsigned char, so bytes 0x80-0xFF become 128-255 rather than negative
// values.
template <typename C>
wchar_t CellChar(C c) {
    if constexpr (sizeof(C) == 1)
        return static_cast<unsigned char>(c);
    else
        return c;
}

// The do-while also writes the terminating 0 cell, so dst needs room for the length plus 1 cells.
template <typename C>
ScreenCell* CopyText(ScreenCell* dst, const C* src, int attr) {
    ScreenCell* d = dst;
    do {
        *d = ScreenCell(CellChar(*src), attr);
        ++d;
    } while (*src++);
    return dst;
}

// Writes at most n cells and stops after copying a 0; a source of n or more characters leaves dst
// without a 0 cell.
template <typename C>
ScreenCell* CopyTextN(ScreenCell* dst, const C* src, int attr, int n) {
    for (int i = 0; i < n; ++i) {
        dst[i] = ScreenCell(CellChar(*src), attr);
        if (!*src)
            break;
        ++src;
    }
    return dst;
}

}  // namespace

ScreenCell* strcpy(ScreenCell* dst, const char* src, int attr) { return CopyText(dst, src, attr); }
ScreenCell* strncpy(ScreenCell* dst, const char* src, int attr, int n) {
    return CopyTextN(dst, src, attr, n);
}
// Appends at dst's current 0 cell, overwriting it.
ScreenCell* strcat(ScreenCell* dst, const char* src, int attr) {
    CopyText(dst + strlen(dst), src, attr);
    return dst;
}
ScreenCell* strcpy(ScreenCell* dst, const wchar_t* src, int attr) { return CopyText(dst, src, attr); }
ScreenCell* strncpy(ScreenCell* dst, const wchar_t* src, int attr, int n) {
    return CopyTextN(dst, src, attr, n);
}
ScreenCell* strcat(ScreenCell* dst, const wchar_t* src, int attr) {
    CopyText(dst + strlen(dst), src, attr);
    return dst;
}

// Copies up to and including the first cell whose ch is 0.
ScreenCell* strcpy(ScreenCell* dst, const ScreenCell* src) {
    ScreenCell* d = dst;
    do {
        *d++ = *src;
    } while ((src++)->ch);
    return dst;
}

ScreenCell* strcat(ScreenCell* dst, const ScreenCell* src) {
    strcpy(dst + strlen(dst), src);
    return dst;
}

int strlen(const ScreenCell* s) {
    int n = 0;
    while (s[n].ch)
        ++n;
    return n;
}

// ---- CellString

CellString::CellString() noexcept : cells_(inline_) { terminate(); }

// The delegated constructor points cells_ at inline_ first, so grow_to can tell an inline buffer
// from one it must free.
CellString::CellString(int capacity) : CellString() { grow_to(capacity, false); }

// The attribute is cut to 8 bits as the default; later text assignments and padding use it.
CellString::CellString(const wchar_t* text, int attr) : CellString() {
    defattr_ = static_cast<unsigned char>(attr);
    Append(text, attr);
}

CellString::CellString(const char* text, int attr) : CellString() {
    defattr_ = static_cast<unsigned char>(attr);
    Westring w(text);
    Append(w.c_str(), attr);
}

// The copy gets exactly the source's length as capacity, not the source's capacity.
CellString::CellString(const CellString& other) : CellString() {
    defattr_ = other.defattr_;
    copy(other.cells_, other.length_);
}

CellString::CellString(CellString&& other) noexcept : CellString() { *this = std::move(other); }

CellString::~CellString() {
    if (!is_inline())
        delete[] cells_;
}

CellString& CellString::operator=(const CellString& other) {
    if (this != &other) {
        defattr_ = other.defattr_;
        copy(other.cells_, other.length_);
    }
    return *this;
}

// An inline source buffer lives inside other and cannot be handed over, so its cells are copied
// and other keeps them. A heap buffer is taken over, and other is reset to an empty inline string.
CellString& CellString::operator=(CellString&& other) noexcept {
    if (this == &other)
        return *this;
    defattr_ = other.defattr_;
    if (other.is_inline()) {
        copy(other.cells_, other.length_);
    } else {
        if (!is_inline())
            delete[] cells_;
        cells_ = other.cells_;
        capacity_ = other.capacity_;
        length_ = other.length_;
        other.cells_ = other.inline_;
        other.capacity_ = InlineCapacity;
        other.length_ = 0;
        other.terminate();
    }
    return *this;
}

// length_ is zeroed first, so reallocate's grow_to carries over only the terminator. Each byte
// becomes one cell with its byte value, without the Westring conversion the char constructor uses.
CellString& CellString::operator=(const char* text) {
    length_ = 0;
    int n = text ? static_cast<int>(std::strlen(text)) : 0;
    reallocate(n);
    for (int i = 0; i < n; ++i)
        cells_[i] = ScreenCell(static_cast<unsigned char>(text[i]), defattr_);
    length_ = n;
    terminate();
    return *this;
}

CellString& CellString::operator=(const wchar_t* text) {
    length_ = 0;
    Append(text, defattr_);
    return *this;
}

// Appending to itself goes through a copy, because reallocate can free the buffer that is being
// read.
CellString& CellString::operator+=(const CellString& s) {
    if (&s == this) {
        CellString copy_of_self(s);
        Append(copy_of_self.cells_, copy_of_self.length_);
    } else {
        Append(s.cells_, s.length_);
    }
    return *this;
}

CellString& CellString::operator+=(const Westring& s) {
    Append(s.c_str(), defattr_);
    return *this;
}

// The growth to 1.5x in reallocate keeps repeated single-cell appends from reallocating every
// time.
CellString& CellString::operator+=(ScreenCell cell) {
    reallocate(length_ + 1);
    cells_[length_++] = cell;
    terminate();
    return *this;
}

CellString& CellString::operator+=(wchar_t ch) { return *this += ScreenCell(ch, defattr_); }

void CellString::Append(const ScreenCell* cells, int n) {
    if (!cells)
        return;
    if (n < 0)
        n = strlen(cells);
    reallocate(length_ + n);
    std::copy(cells, cells + n, cells_ + length_);
    length_ += n;
    terminate();
}

// n is clamped to the text's length and a negative n takes all of it: "abc" with n=5 appends 3
// cells.
void CellString::Append(const wchar_t* text, int attr, int n) {
    if (!text)
        return;
    int len = static_cast<int>(std::wcslen(text));
    if (n < 0 || n > len)
        n = len;
    reallocate(length_ + n);
    for (int i = 0; i < n; ++i)
        cells_[length_ + i] = ScreenCell(text[i], attr);
    length_ += n;
    terminate();
}

CellString CellString::left(int n) const {
    CellString r;
    r.defattr_ = defattr_;
    r.copy(cells_, std::clamp(n, 0, length_));
    return r;
}

// With length 5, mid(3, 10) clamps n to 2; a start past the end gives an empty string.
CellString CellString::mid(int start, int n) const {
    start = std::clamp(start, 0, length_);
    if (n < 0 || start + n > length_)
        n = length_ - start;
    CellString r;
    r.defattr_ = defattr_;
    r.copy(cells_ + start, n);
    return r;
}

// Only lengthens, with spaces in defattr_; a shorter n returns an unchanged copy.
CellString CellString::pad(int n) const {
    CellString r(*this);
    if (n > r.length_)
        r.SetLength(n);
    return r;
}

int CellString::rchr(wchar_t c) const {
    for (int i = length_ - 1; i >= 0; --i)
        if (cells_[i].ch == c)
            return i;
    return -1;
}

// Shrinking keeps the buffer and only moves the terminator.
void CellString::SetLength(int n) {
    n = std::max(n, 0);
    reallocate(n);
    for (int i = length_; i < n; ++i)
        cells_[i] = ScreenCell(L' ', defattr_);
    length_ = n;
    terminate();
}

// For cells written straight into the buffer: only length_ and the terminator change, and n is
// clamped to the capacity.
void CellString::SetWrittenLength(int n) {
    length_ = std::clamp(n, 0, capacity_);
    terminate();
}

void CellString::copy(const ScreenCell* cells, int n) {
    n = std::max(n, 0);
    if (n > capacity_)
        grow_to(n, false);
    std::copy(cells, cells + n, cells_);
    length_ = n;
    terminate();
}

// Needing 40 cells with a capacity of 30 grows the buffer to 60 and keeps the contents.
void CellString::reallocate(int n) {
    if (n > capacity_)
        grow_to(n + n / 2, true);
}

void CellString::allocate(int n) {
    if (n > capacity_)
        grow_to(n, false);
    length_ = 0;
    terminate();
}

// Never shrinks. The extra cell holds the terminator, and keep copies length_+1 cells so the
// terminator comes along.
void CellString::grow_to(int capacity, bool keep) {
    if (capacity <= capacity_)
        return;
    auto* fresh = new ScreenCell[static_cast<std::size_t>(capacity) + 1];
    if (keep)
        std::copy(cells_, cells_ + length_ + 1, fresh);
    else
        length_ = 0;
    if (!is_inline())
        delete[] cells_;
    cells_ = fresh;
    capacity_ = capacity;
    terminate();
}

// 0 cells become spaces so they cannot end the returned text early.
Westring CellString::Text() const {
    Westring r;
    wchar_t* p = r.prepare(length_);
    for (int i = 0; i < length_; ++i)
        p[i] = cells_[i].ch ? cells_[i].ch : L' ';
    p[length_] = 0;
    return r;
}

// Compares the length and each cell; defattr_ and capacity play no part.
bool operator==(const CellString& a, const CellString& b) {
    return a.length() == b.length() && std::equal(a.data(), a.data() + a.length(), b.data());
}

// The result keeps a's default attribute.
CellString operator+(const CellString& a, const CellString& b) {
    CellString r(a);
    r += b;
    return r;
}
