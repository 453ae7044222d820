/*
 * Implements once, as a template, the string core shared by Estring (bytes) and Westring (wide
 * characters), and instantiates it for both. Short text lives in each string's own inline array
 * and moves to a heap array when it outgrows it. buf_ always points at whichever array is in use,
 * and capacity_ counts its elements including the terminator. The length is found by scanning for
 * the terminating zero, so an embedded zero ends the text. The second half converts between the
 * two types, compares them without regard to case, and joins and repeats them.
 */
#include "core/westring.h"

#include <cctype>
#include <cstring>
#include <cwctype>
#include <ostream>
#include <string>

#include <strings.h>

#include "core/casefold.h"
#include "core/nls.h"

namespace {

// Element-type specific pieces of the shared implementation.
int length_of(const char* s) { return static_cast<int>(std::strlen(s)); }
int length_of(const wchar_t* s) { return static_cast<int>(std::wcslen(s)); }

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_space(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

wchar_t fold(wchar_t c) { return CUnicodeCaseFold::Get().toupper(c); }
char fold(char c) { return static_cast<char>(upcase[static_cast<unsigned char>(c)]); }

// Only "/" separates: on this system "\\" is an ordinary character of a
// file name, and a name holding one must not be split.
template <typename C>
bool is_separator(C c) {
    return c == C('/');
}

}  // namespace

// An empty string uses the inline array, so constructing one allocates nothing. capacity_ includes
// the terminator's slot.
template <typename C, typename S>
StringCore<C, S>::StringCore() noexcept : buf_(inline_), capacity_(InlineCapacity) {
    inline_[0] = 0;
}

template <typename C, typename S>
StringCore<C, S>::StringCore(const C* s) : StringCore() {
    // A null pointer gives the empty string.
    if (s)
        assign(s, length_of(s));
}

template <typename C, typename S>
StringCore<C, S>::StringCore(const StringCore& other) : StringCore() {
    assign(other.buf_, other.strlen());
}

template <typename C, typename S>
StringCore<C, S>::StringCore(StringCore&& other) noexcept : StringCore() {
    // Inline text cannot be taken over, so it is copied and the source is left as it was. Heap
    // text is taken over, and the source is reset to an empty inline string.
    if (other.is_inline()) {
        std::memcpy(inline_, other.inline_, sizeof inline_);
        return;
    }
    buf_ = other.buf_;
    capacity_ = other.capacity_;
    other.buf_ = other.inline_;
    other.capacity_ = InlineCapacity;
    other.inline_[0] = 0;
}

template <typename C, typename S>
StringCore<C, S>::~StringCore() {
    free_heap();
}

template <typename C, typename S>
StringCore<C, S>& StringCore<C, S>::operator=(const StringCore& other) {
    if (this != &other)
        assign(other.buf_, other.strlen());
    return *this;
}

template <typename C, typename S>
StringCore<C, S>& StringCore<C, S>::operator=(StringCore&& other) noexcept {
    if (this == &other)
        return *this;
    if (other.is_inline()) {
        // Keep our own buffer (it is at least as large as the inline one).
        int n = other.strlen();
        std::memcpy(buf_, other.buf_, (n + 1) * sizeof(C));
        return *this;
    }
    // Our own heap buffer, if there is one, is freed before the other's is adopted. The other is
    // left empty and inline.
    free_heap();
    buf_ = other.buf_;
    capacity_ = other.capacity_;
    other.buf_ = other.inline_;
    other.capacity_ = InlineCapacity;
    other.inline_[0] = 0;
    return *this;
}

template <typename C, typename S>
void StringCore<C, S>::free_heap() {
    // buf_ ends up on the inline array without being cleared. The callers shown (destructor, move
    // assignment, prepare) rewrite the contents or destroy the object afterwards.
    if (!is_inline())
        delete[] buf_;
    buf_ = inline_;
    capacity_ = InlineCapacity;
}

// s may point into our own buffer (s = s.c_str() + 1): the old buffer is
// released only after the copy.
template <typename C, typename S>
void StringCore<C, S>::assign(const C* s, int n) {
    // The text fits when n plus its terminator is within capacity_. With capacity_ 16, up to 15
    // elements stay in place, and memmove copes with s overlapping our own text.
    if (n < capacity_) {
        std::memmove(buf_, s, n * sizeof(C));
        buf_[n] = 0;
        return;
    }
    // Unlike append and reallocate, the new buffer has exactly n + 1 elements with no spare room.
    C* fresh = new C[n + 1];
    std::memcpy(fresh, s, n * sizeof(C));
    fresh[n] = 0;
    if (!is_inline())
        delete[] buf_;
    buf_ = fresh;
    capacity_ = n + 1;
}

template <typename C, typename S>
C* StringCore<C, S>::prepare(int n) {
    // The old contents are discarded. All that is guaranteed is room for n elements plus the
    // terminator, and the buffer starts out empty, so callers write all n elements and the
    // terminator themselves.
    if (n >= capacity_) {
        C* fresh = new C[n + 1];
        free_heap();
        buf_ = fresh;
        capacity_ = n + 1;
    }
    buf_[0] = 0;
    return buf_;
}

template <typename C, typename S>
bool StringCore<C, S>::reallocate(int n) {
    // Returns whether the buffer was replaced. The new size leaves about a quarter spare: n 40
    // gives 51 elements.
    if (n < capacity_)
        return false;
    int grown = n + n / 4 + 1;
    C* fresh = new C[grown];
    std::memcpy(fresh, buf_, (strlen() + 1) * sizeof(C));
    if (!is_inline())
        delete[] buf_;
    buf_ = fresh;
    capacity_ = grown;
    return true;
}

// s may point into our own buffer (s += s): it is copied before the old
// buffer goes away.
template <typename C, typename S>
void StringCore<C, S>::append(const C* s, int n) {
    int len = strlen();
    // Example: length 10 plus 7 with capacity_ 16 needs 18 slots, so a buffer of 17 + 4 + 1 = 22
    // is made. The spare quarter keeps repeated appends from reallocating every time.
    if (len + n >= capacity_) {
        int grown = len + n + (len + n) / 4 + 1;
        C* fresh = new C[grown];
        std::memcpy(fresh, buf_, len * sizeof(C));
        std::memcpy(fresh + len, s, n * sizeof(C));
        fresh[len + n] = 0;
        if (!is_inline())
            delete[] buf_;
        buf_ = fresh;
        capacity_ = grown;
        return;
    }
    std::memmove(buf_ + len, s, n * sizeof(C));
    buf_[len + n] = 0;
}

template <typename C, typename S>
S StringCore<C, S>::FromChars(const C* s, int n) {
    // A count of zero or less gives the empty string without reading s.
    S result;
    if (n > 0)
        result.assign(s, n);
    return result;
}

template <typename C, typename S>
int StringCore<C, S>::strlen() const {
    // The text is measured anew on every call, which is why the members below keep the length in a
    // local variable.
    return length_of(buf_);
}

template <typename C, typename S>
S StringCore<C, S>::left(int n) const {
    int len = strlen();
    // n is clamped to 0..length: left(-1) is empty, and left(99) of "abc" is "abc".
    return FromChars(buf_, n < 0 ? 0 : (n > len ? len : n));
}

template <typename C, typename S>
S StringCore<C, S>::right(int n) const {
    int len = strlen();
    n = n < 0 ? 0 : (n > len ? len : n);
    return FromChars(buf_ + len - n, n);
}

template <typename C, typename S>
S StringCore<C, S>::mid(int start, int n) const {
    int len = strlen();
    start = start < 0 ? 0 : (start > len ? len : start);
    int rest = len - start;
    // A count of zero or less, or one larger than what remains, means the rest: mid(2, 0) of
    // "abcdef" is "cdef", and mid(2, 2) is "cd".
    if (n <= 0 || n > rest)
        n = rest;
    return FromChars(buf_ + start, n);
}

template <typename C, typename S>
S StringCore<C, S>::chop(int n) const {
    int len = strlen();
    if (n < 0)
        n = 0;
    // Removes n trailing elements: chop(2) of "abc" is "a", and chop(5) is empty.
    return n >= len ? S() : FromChars(buf_, len - n);
}

template <typename C, typename S>
S StringCore<C, S>::pad(int n, C ch) const {
    if (n <= 0)
        return S();
    int len = strlen();
    // A longer text is cut to n, so the result always has exactly n elements: pad(5, '.') of "ab"
    // is "ab...", and of "abcdefg" is "abcde".
    if (len >= n)
        return FromChars(buf_, n);
    S result;
    C* out = result.prepare(n);
    std::memcpy(out, buf_, len * sizeof(C));
    for (int i = len; i < n; ++i)
        out[i] = ch;
    out[n] = 0;
    return result;
}

template <typename C, typename S>
S StringCore<C, S>::lpad(int n, C ch) const {
    if (n <= 0)
        return S();
    int len = strlen();
    // A longer text keeps its last n elements: lpad(3, '0') of "12345" is "345", and of "7" is
    // "007".
    if (len >= n)
        return FromChars(buf_ + len - n, n);
    S result;
    C* out = result.prepare(n);
    int fill = n - len;
    for (int i = 0; i < fill; ++i)
        out[i] = ch;
    // The copy of len + 1 elements brings the terminator with it.
    std::memcpy(out + fill, buf_, (len + 1) * sizeof(C));
    return result;
}

template <typename C, typename S>
S StringCore<C, S>::ltrim() const {
    const C* p = buf_;
    while (*p && is_space(*p))
        ++p;
    return S(p);
}

template <typename C, typename S>
S StringCore<C, S>::rtrim() const {
    int len = strlen();
    while (len > 0 && is_space(buf_[len - 1]))
        --len;
    return FromChars(buf_, len);
}

template <typename C, typename S>
S StringCore<C, S>::trim() const {
    int start = 0;
    // White space is whatever isspace or iswspace reports. An all-blank text leaves start at the
    // end, and the result is empty.
    while (buf_[start] && is_space(buf_[start]))
        ++start;
    int end = strlen();
    while (end > start && is_space(buf_[end - 1]))
        --end;
    return FromChars(buf_ + start, end - start);
}

template <typename C, typename S>
int StringCore<C, S>::chr(C ch) const {
    // Searching for 0 would only find the terminator, so it is refused.
    if (ch == 0)
        return -1;
    for (int i = 0; buf_[i]; ++i)
        if (buf_[i] == ch)
            return i;
    return -1;
}

template <typename C, typename S>
int StringCore<C, S>::chr(C ch, int n) const {
    // n counts matches from 1: chr('/', 2) of "a/b/c" is 3.
    if (ch == 0 || n < 1)
        return -1;
    for (int i = 0; buf_[i]; ++i)
        if (buf_[i] == ch && --n == 0)
            return i;
    return -1;
}

template <typename C, typename S>
int StringCore<C, S>::rchr(C ch) const {
    if (ch == 0)
        return -1;
    for (int i = strlen() - 1; i >= 0; --i)
        if (buf_[i] == ch)
            return i;
    return -1;
}

template <typename C, typename S>
int StringCore<C, S>::chrQuote(C ch, C quote) const {
    bool quoted = false;
    // Each quote character switches the quoted state, and matches inside quotes are skipped. For
    // the text "a,b",c with its quotes, chrQuote(',', '"') is 5.
    for (int i = 0; buf_[i]; ++i) {
        if (buf_[i] == quote)
            quoted = !quoted;
        else if (buf_[i] == ch && !quoted)
            return i;
    }
    return -1;
}

template <typename C, typename S>
int StringCore<C, S>::instr(const S& s, int from) const {
    int len = strlen();
    int n = s.strlen();
    if (from < 0)
        from = 0;
    // The comparison is exact, element by element. An empty s matches at from whenever from is
    // within the text.
    for (int i = from; i + n <= len; ++i)
        if (std::memcmp(buf_ + i, s.buf_, n * sizeof(C)) == 0)
            return i;
    return -1;
}

template <typename C, typename S>
int StringCore<C, S>::instri(const S& s) const {
    int len = strlen();
    int n = s.strlen();
    for (int i = 0; i + n <= len; ++i) {
        int k = 0;
        // Both sides are folded to upper case one element at a time, so a match always spans as
        // many elements as s.
        while (k < n && fold(buf_[i + k]) == fold(s.buf_[k]))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

template <typename C, typename S>
bool StringCore<C, S>::subst(const S& a, const S& b) {
    // Only the first match is replaced. The result is built in a separate string, so b may itself
    // contain a.
    int at = instr(a);
    if (at < 0)
        return false;
    S result = FromChars(buf_, at);
    result += b;
    result += buf_ + at + a.strlen();
    *this = static_cast<S&&>(result);
    return true;
}

template <typename C, typename S>
bool StringCore<C, S>::gsubst(const S& a, const S& b) {
    int n = a.strlen();
    // An empty pattern would match everywhere, so nothing is changed and false is returned.
    if (n == 0)
        return false;
    const int len = strlen();
    // The length is known: the search for the next match must not measure
    // the text again, nor the result be searched for its end on each
    // append, so that a text of many matches takes time linear in it.
    const auto find_from = [&](int from) {
        for (int i = from; i + n <= len; ++i)
            if (std::memcmp(buf_ + i, a.buf_, n * sizeof(C)) == 0)
                return i;
        return -1;
    };
    // Matches are taken left to right and never overlap: replacing "aa" with "b" in "aaa" gives
    // "ba".
    int at = find_from(0);
    if (at < 0)
        return false;
    std::basic_string<C> result;
    const int b_len = b.strlen();
    int copied = 0;
    // Searching our own text from where the last match ended means a
    // replacement is never searched again.
    while (at >= 0) {
        result.append(buf_ + copied, at - copied);
        result.append(b.buf_, b_len);
        copied = at + n;
        at = find_from(copied);
    }
    result.append(buf_ + copied, len - copied);
    // The built text is copied into our own buffer, and result's storage is released when it goes
    // out of scope.
    assign(result.data(), static_cast<int>(result.size()));
    return true;
}

template <typename C, typename S>
S StringCore<C, S>::filename() const {
    // Takes the part after the last "/": "dir/sub/name" gives "name", a name with no "/" comes
    // back whole, and "dir/" gives the empty string.
    for (int i = strlen() - 1; i >= 0; --i)
        if (is_separator(buf_[i]))
            return S(buf_ + i + 1);
    return S(buf_);
}

template <typename C, typename S>
S StringCore<C, S>::path() const {
    for (int i = strlen() - 1; i >= 0; --i) {
        if (!is_separator(buf_[i]))
            continue;
        // "C:/" keeps its separator: the root of a drive.
        if (i == 2 && buf_[1] == C(':'))
            return FromChars(buf_, 3);
        // Otherwise the part before the last "/": "a/b/c" gives "a/b".
        return FromChars(buf_, i);
    }
    return S();
}

template <typename C, typename S>
S StringCore<C, S>::AppendBackslash() const {
    int len = strlen();
    S result(static_cast<const S&>(*this));
    // A "/" is added only to a non-empty text that does not already end in one; an empty text
    // stays empty.
    if (len > 0 && buf_[len - 1] != C('/'))
        result += C('/');
    return result;
}

template <typename C, typename S>
S StringCore<C, S>::RemoveBackslash() const {
    int len = strlen();
    if (len == 0 || buf_[len - 1] != C('/'))
        return S(static_cast<const S&>(*this));
    // "//" and "x//" style roots keep their slash.
    if (len < 4 && len > 1 && buf_[1] == C('/'))
        return S(static_cast<const S&>(*this));
    // Exactly one trailing "/" is dropped: "dir/" gives "dir", and "dir//" gives "dir/".
    return FromChars(buf_, len - 1);
}

template <typename C, typename S>
C& StringCore<C, S>::operator[](int i) {
    // Out-of-range indexes are clamped rather than refused. Below 0 reads element 0; at or beyond
    // capacity_ reads the buffer's last slot, which may lie past the terminator.
    if (i < 0)
        i = 0;
    return buf_[i < capacity_ ? i : capacity_ - 1];
}

template <typename C, typename S>
C StringCore<C, S>::operator[](int i) const {
    if (i < 0)
        i = 0;
    return buf_[i < capacity_ ? i : capacity_ - 1];
}

template <typename C, typename S>
S& StringCore<C, S>::operator=(const C* s) {
    // A null pointer empties the string and keeps its buffer.
    if (s)
        assign(s, length_of(s));
    else
        buf_[0] = 0;
    return static_cast<S&>(*this);
}

template <typename C, typename S>
S& StringCore<C, S>::operator+=(const S& s) {
    append(s.buf_, s.strlen());
    return static_cast<S&>(*this);
}

template <typename C, typename S>
S& StringCore<C, S>::operator+=(const C* s) {
    if (s)
        append(s, length_of(s));
    return static_cast<S&>(*this);
}

template <typename C, typename S>
S& StringCore<C, S>::operator+=(C ch) {
    // A zero element is not appended, because it would end the text right there.
    if (ch)
        append(&ch, 1);
    return static_cast<S&>(*this);
}

// The member definitions exist only in this file, so both element types are instantiated here
// explicitly.
template class StringCore<char, Estring>;
template class StringCore<wchar_t, Westring>;

// ---------------------------------------------------------------------------

int Estring::codepage = 850;

// The bytes are read as UTF-8; a null pointer leaves the string empty.
Westring::Westring(const char* utf8) {
    if (utf8)
        FromUTF8(utf8);
}

Westring::Westring(const char* s, int codepage) {
    if (s)
        FromCodePage(s, codepage);
}

// Each byte becomes the wide character of the same value, 0 to 255, with no code page applied:
// byte 0xE9 becomes U+00E9.
Westring::Westring(const Estring& e) {
    int n = e.strlen();
    wchar_t* out = prepare(n);
    const char* in = e.c_str();
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(in[i]);
    out[n] = 0;
}

Westring& Westring::operator+=(char byte) {
    // Going through unsigned char keeps bytes above 0x7F from becoming negative wide values.
    return *this += static_cast<wchar_t>(static_cast<unsigned char>(byte));
}

Estring Westring::ToAscii() const {
    int n = strlen();
    Estring result;
    char* out = result.prepare(n);
    const wchar_t* in = c_str();
    // Only the low byte of each character is kept: U+0141 becomes 0x41.
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<char>(in[i] & 0xFF);
    out[n] = 0;
    // A character whose low byte is 0 ends the narrow string there.
    return result;
}

Westring Westring::upcase() const {
    Westring result(*this);
    // Upper case comes from CUnicodeCaseFold, while downcase uses the C library's towlower under
    // the current locale.
    CUnicodeCaseFold::Get().strupr(result.data());
    return result;
}

Westring Westring::downcase() const {
    Westring result(*this);
    for (wchar_t* p = result.data(); *p; ++p)
        *p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    return result;
}

// Equality ignores case for both types: Westring("Abc") == L"aBC" holds. A null right-hand side
// compares as the empty string.
bool operator==(const Westring& a, const Westring& b) { return qv::wcscasecmp(a.c_str(), b.c_str()) == 0; }

bool operator==(const Westring& a, const wchar_t* b) { return qv::wcscasecmp(a.c_str(), b ? b : L"") == 0; }

bool operator==(const Estring& a, const Estring& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool operator==(const Estring& a, const char* b) { return strcasecmp(a.c_str(), b ? b : "") == 0; }

// Ordering also ignores case, which makes it weak: "abc" and "ABC" are equivalent without being
// identical.
std::weak_ordering operator<=>(const Estring& a, const char* b) {
    int d = strcasecmp(a.c_str(), b ? b : "");
    return d < 0   ? std::weak_ordering::less
           : d > 0 ? std::weak_ordering::greater
                   : std::weak_ordering::equivalent;
}

std::weak_ordering operator<=>(const Estring& a, const Estring& b) { return a <=> b.c_str(); }

namespace {

// Westring and Estring join alike; only the element type differs.
template <typename S>
S joined(const S& a, const S& b) {
    // The result is sized once for both parts, so a join allocates at most once.
    const int na = a.strlen();
    const int nb = b.strlen();
    S result;
    auto* out = result.prepare(na + nb);
    std::memcpy(out, a.c_str(), na * sizeof(*out));
    std::memcpy(out + na, b.c_str(), nb * sizeof(*out));
    out[na + nb] = 0;
    return result;
}

template <typename S, typename C>
S appended(const S& a, C element) {
    S result(a);
    result += element;
    return result;
}

}  // namespace

Westring operator+(const Westring& a, const Westring& b) { return joined(a, b); }
Westring operator+(const Westring& a, const wchar_t* b) { return joined(a, Westring(b)); }
Westring operator+(const wchar_t* a, const Westring& b) { return joined(Westring(a), b); }
Westring operator+(const Westring& a, wchar_t b) { return appended(a, b); }
Estring operator+(const Estring& a, const Estring& b) { return joined(a, b); }
Estring operator+(const Estring& a, const char* b) { return joined(a, Estring(b)); }
Estring operator+(const char* a, const Estring& b) { return joined(Estring(a), b); }
Estring operator+(const Estring& a, char b) { return appended(a, b); }

namespace {

template <typename S, typename C>
S repeat(C ch, int n) {
    S result;
    // A zero element, or a count of zero or less, gives the empty string.
    if (n <= 0 || ch == 0)
        return result;
    C* out = result.prepare(n);
    for (int i = 0; i < n; ++i)
        out[i] = ch;
    out[n] = 0;
    return result;
}

}  // namespace

Westring String(wchar_t ch, int n) { return repeat<Westring>(ch, n); }
Estring String(char ch, int n) { return repeat<Estring>(ch, n); }

// Wide text is written out as UTF-8.
std::ostream& operator<<(std::ostream& os, const Westring& s) { return os << s.ToUTF8().c_str(); }

std::ostream& operator<<(std::ostream& os, const Estring& s) { return os << s.c_str(); }
