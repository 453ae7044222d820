// Westring and Estring: the two string types that carry all text.
//
// Westring holds Unicode text, one code point per wchar_t (32 bits on Linux):
// file names, paths, messages, everything on screen.  Estring holds bytes:
// configuration lines, shell command lines, single-byte code-page text and
// the UTF-8 form of names handed to the operating system.
//
// Both are NUL-terminated value types without a stored length (strlen()
// scans), with a 21-element inline buffer so that short strings - most file
// names - never touch the heap.  Every editing member returns a new string
// except assignment, +=, subst, gsubst, FromUTF8 and FromCodePage.
#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>

class Westring;
class Estring;

// Shared storage and the operations that are the same for bytes and wide
// characters.  S is the concrete string class (returned by value from every
// editing member), C its element type.
template <typename C, typename S>
class StringCore {
public:
    static constexpr int InlineCapacity = 21;

    StringCore() noexcept;
    StringCore(const StringCore& other);
    StringCore(StringCore&& other) noexcept;
    ~StringCore();
    StringCore& operator=(const StringCore& other);
    StringCore& operator=(StringCore&& other) noexcept;

    // A string of the first n elements of s (s need not be terminated).
    static S FromChars(const C* s, int n);

    const C* c_str() const { return buf_; }
    C* data() { return buf_; }
    int capacity() const { return capacity_; }
    int strlen() const;
    bool empty() const { return buf_[0] == 0; }

    // Makes room for n elements plus the terminator, keeping the contents;
    // grows to n + n/4 + 1.  Returns true if the buffer moved, so a caller
    // holding a pointer into it knows to refresh it.
    bool reallocate(int n);

    // Makes room for exactly n elements plus the terminator, dropping the
    // contents (the buffer is reused when it is large enough), and returns
    // the buffer for the caller to fill and terminate.
    C* prepare(int n);

    S left(int n) const;
    S right(int n) const;
    S mid(int start, int n = 0) const;
    S chop(int n) const;
    S pad(int n, C ch = C(' ')) const;
    S lpad(int n, C ch = C(' ')) const;
    S trim() const;
    S ltrim() const;
    S rtrim() const;

    int chr(C ch) const;
    int chr(C ch, int n) const;
    int rchr(C ch) const;
    int chrQuote(C ch, C quote = C('"')) const;
    int instr(const S& s, int from = 0) const;
    int instri(const S& s) const;
    bool subst(const S& a, const S& b);
    bool gsubst(const S& a, const S& b);

    // The text after / before the last "/" ("\\" is a name character).
    // path() of "/usr" is empty; "C:/" keeps its slash.
    S filename() const;
    S path() const;
    S AppendBackslash() const;
    S RemoveBackslash() const;

    // Indexes at or past the buffer are clamped to its last element.
    C& operator[](int i);
    C operator[](int i) const;

    S& operator=(const C* s);
    S& operator+=(const S& s);
    S& operator+=(const C* s);
    S& operator+=(C ch);

protected:
    explicit StringCore(const C* s);
    void assign(const C* s, int n);
    void append(const C* s, int n);
    // Sets the length to n (n < capacity) by writing the terminator.
    void truncate(int n) { buf_[n] = 0; }

private:
    bool is_inline() const { return buf_ == inline_; }
    void free_heap();

    C* buf_;
    int capacity_;
    C inline_[InlineCapacity];
};

class Estring : public StringCore<char, Estring> {
public:
    using Base = StringCore<char, Estring>;
    using Base::operator=;
    using Base::operator+=;

    // The code page of MkEstring/MkWestring; set once at start-up from the
    // configured console code page.
    static int codepage;

    Estring() = default;
    Estring(const char* s) : Base(s) {}  // NOLINT: literals convert on purpose
    Estring(const Estring&) = default;
    Estring(Estring&&) noexcept = default;
    Estring& operator=(const Estring&) = default;
    Estring& operator=(Estring&&) noexcept = default;
};

class Westring : public StringCore<wchar_t, Westring> {
public:
    using Base = StringCore<wchar_t, Westring>;
    using Base::operator=;
    using Base::operator+=;

    Westring() = default;
    Westring(const wchar_t* s) : Base(s) {}  // NOLINT: literals convert on purpose
    Westring(const char* utf8);              // NOLINT: decodes UTF-8
    Westring(const char* s, int codepage);
    // Latin-1 widening: each byte becomes the code point of its value.
    explicit Westring(const Estring& e);
    Westring(const Westring&) = default;
    Westring(Westring&&) noexcept = default;
    Westring& operator=(const Westring&) = default;
    Westring& operator=(Westring&&) noexcept = default;

    // A byte is appended as the code point of its (unsigned) value.
    Westring& operator+=(char byte);

    // Bytes that are not part of a valid shortest-form UTF-8 sequence decode
    // to U+DC80..U+DCFF (U+DC00 + byte) and encode back to that byte, so
    // every file name survives the round trip.  Returns false if any byte
    // was invalid.  The (s, n) form reads at most n bytes and, like the
    // other, stops at a NUL byte.
    bool FromUTF8(const char* s);
    bool FromUTF8(const char* s, std::size_t n);
    Estring ToUTF8() const;

    // Code-page conversion through iconv.  FromCodePage writes U+2302 for
    // each byte the code page rejects and returns false if it did so, or if
    // the code page has no converter.  ToCodePage writes '?' for each
    // character the code page cannot hold and sets *substituted; it gives
    // the empty string if the code page has no converter.
    bool FromCodePage(const char* s, int codepage);
    Estring ToCodePage(int codepage, bool* substituted = nullptr) const;

    // Each character narrowed to its low 8 bits.
    Estring ToAscii() const;

    Westring upcase() const;    // CUnicodeCaseFold
    Westring downcase() const;  // towlower
};

extern template class StringCore<char, Estring>;
extern template class StringCore<wchar_t, Westring>;

// Case-insensitive (CUnicodeCaseFold) equality; a Westring has no order.
bool operator==(const Westring& a, const Westring& b);
bool operator==(const Westring& a, const wchar_t* b);

// Case-insensitive (strcasecmp) comparisons.
bool operator==(const Estring& a, const Estring& b);
bool operator==(const Estring& a, const char* b);
std::weak_ordering operator<=>(const Estring& a, const Estring& b);
std::weak_ordering operator<=>(const Estring& a, const char* b);

Westring operator+(const Westring& a, const Westring& b);
Westring operator+(const Westring& a, const wchar_t* b);
Westring operator+(const wchar_t* a, const Westring& b);
Westring operator+(const Westring& a, wchar_t b);
Estring operator+(const Estring& a, const Estring& b);
Estring operator+(const Estring& a, const char* b);
Estring operator+(const char* a, const Estring& b);
Estring operator+(const Estring& a, char b);

// n copies of ch; n < 0 gives the empty string.
Westring String(wchar_t ch, int n);
Estring String(char ch, int n);

// Conversions in the text code page (Estring::codepage).
Estring MkEstring(const Westring& s);
Estring MkEstring(const Estring& s);
Westring MkWestring(const Estring& s);
Westring MkWestring(const Westring& s);

// The configured default code page for text files; 819 (ISO-8859-1) while
// the setting is 0.  SetDefaultTextCodePage is called when the
// configuration is loaded.
int DefaultTextCodePage();
namespace qv {
void SetDefaultTextCodePage(int configured);
}  // namespace qv

// Westrings print as UTF-8 (handy in test failure messages and logs).
std::ostream& operator<<(std::ostream& os, const Westring& s);
std::ostream& operator<<(std::ostream& os, const Estring& s);
