#include "core/wild.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "core/casefold.h"
#include "core/nls.h"

namespace {

// Character codes: bytes as their unsigned value, wide characters as they
// are.
int code(char c) { return static_cast<unsigned char>(c); }
int code(wchar_t c) { return c; }

int fold(char, int c) { return upcase[c & 0xFF]; }
int fold(wchar_t, int c) { return CUnicodeCaseFold::Get().toupper(static_cast<wchar_t>(c)); }

// The characters that fold to something other than themselves, ordered by
// what they fold to, so that "does any character of lo..hi fold to T" needs
// no table of the whole code space.
class FoldPreimages {
public:
    static const FoldPreimages& Get() {
        static const FoldPreimages instance;
        return instance;
    }
    bool any_in_range(int folded, int lo, int hi) const {
        auto range = std::equal_range(pairs_.begin(), pairs_.end(), std::make_pair(folded, 0),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it)
            if (it->second >= lo && it->second <= hi)
                return true;
        return false;
    }

private:
    FoldPreimages() {
        const CUnicodeCaseFold& table = CUnicodeCaseFold::Get();
        for (const UnicodeCasePair* p = UnicodeUpcaseList; p->upper || p->lower; ++p) {
            wchar_t folded = table.toupper(p->lower);
            if (folded != p->lower)
                pairs_.emplace_back(folded, p->lower);
        }
        std::sort(pairs_.begin(), pairs_.end());
    }
    std::vector<std::pair<int, int>> pairs_;  // (folded, original)
};

// Whether some character of lo..hi folds to the already folded t.
bool range_covers(char, int lo, int hi, int t) {
    for (int c = lo; c <= hi && c < 256; ++c)
        if (fold(char(), c) == t)
            return true;
    return false;
}

bool range_covers(wchar_t, int lo, int hi, int t) {
    if (t >= lo && t <= hi && fold(wchar_t(), t) == t)
        return true;
    return FoldPreimages::Get().any_in_range(t, lo, hi);
}

// The members of a class are read in order; each one that covers the tested
// character decides its membership, until a later one decides again.  That
// is a table of the whole code space filled member by member, evaluated
// for the one character asked about.
template <typename C>
bool class_contains(const C* first, const C* close, int ch) {
    const C unit{};
    int t = fold(unit, ch);
    bool negated = first < close && *first == C('^');
    if (negated)
        ++first;
    bool result = negated;
    bool write = !negated;
    int previous = 0;
    for (const C* p = first; p < close; ++p) {
        if (*p == C('^')) {
            write = !write;
            continue;
        }
        if (*p == C('-')) {
            int lo = previous;
            int hi = p + 1 == close ? 255 : code(*++p);
            if (lo <= hi && range_covers(unit, lo, hi, t))
                result = write;
            previous = hi + 1;
            continue;
        }
        previous = code(*p);
        if (fold(unit, previous) == t)
            result = write;
    }
    return result;
}

template <typename C>
const C* find_char(const C* p, const C* limit, C ch) {
    for (; p < limit; ++p)
        if (*p == ch)
            return p;
    return nullptr;
}

template <typename C>
int length_of(const C* s) {
    int n = 0;
    while (s[n])
        ++n;
    return n;
}

// Matches pattern against name.  Every (pattern position, name position)
// where matching restarts - after a "*" or a "{...}" - is evaluated at
// most once, so the time is polynomial whatever the pattern.
template <typename C>
class Matcher {
public:
    Matcher(const C* pattern, const C* name)
        : pattern_(pattern), name_(name), plen_(length_of(pattern)), nlen_(length_of(name)) {}

    bool run() {
        if (find_char(pattern_, pattern_ + plen_, C('*')) || find_char(pattern_, pattern_ + plen_, C('{')))
            memo_.assign(static_cast<std::size_t>(plen_ + 1) * (nlen_ + 1), Unknown);
        return match(0, 0);
    }

private:
    enum : std::uint8_t { Unknown, No, Yes };

    bool match(int p, int n) {
        if (memo_.empty())
            return step(p, n);
        std::uint8_t& known = memo_[static_cast<std::size_t>(p) * (nlen_ + 1) + n];
        if (known == Unknown)
            known = step(p, n) ? Yes : No;
        return known == Yes;
    }

    bool step(int p, int n) {
        for (;;) {
            if (p == plen_)
                return n == nlen_;
            C pc = pattern_[p];
            if (pc == C('*'))
                return star(p + 1, n);
            if (pc == C('{')) {
                const C* close = find_char(pattern_ + p + 1, pattern_ + plen_, C('}'));
                if (close && alternatives(p + 1, static_cast<int>(close - pattern_), n))
                    return true;
            }
            if (n == nlen_ || !unit(p, plen_, name_[n]))
                return false;
            ++n;
        }
    }

    bool star(int p, int n) {
        if (p == plen_)
            return true;
        for (int k = n; k <= nlen_; ++k)
            if (match(p, k))
                return true;
        return false;
    }

    // The alternatives of "{...}" between first and close (the "}").
    bool alternatives(int first, int close, int n) {
        int start = first;
        for (;;) {
            const C* comma = find_char(pattern_ + start, pattern_ + close, C(','));
            int end = comma ? static_cast<int>(comma - pattern_) : close;
            int used = alternative(start, end, n);
            if (used >= 0 && match(close + 1, n + used))
                return true;
            if (!comma)
                return false;
            start = end + 1;
        }
    }

    // How many name characters the alternative first..end matches at n,
    // or -1.
    int alternative(int first, int end, int n) {
        int p = first;
        int k = n;
        while (p < end) {
            if (k == nlen_ || !unit(p, end, name_[k]))
                return -1;
            ++k;
        }
        return k - n;
    }

    // Matches the one pattern unit at p ("?", a class, or a character)
    // against ch and moves p past it.
    bool unit(int& p, int limit, C ch) {
        C pc = pattern_[p];
        if (pc == C('[')) {
            const C* close = find_char(pattern_ + p + 1, pattern_ + limit, C(']'));
            if (close) {
                bool in = class_contains(pattern_ + p + 1, close, code(ch));
                p = static_cast<int>(close - pattern_) + 1;
                return in;
            }
        }
        ++p;
        if (pc == C('?'))
            return true;
        const C unit_type{};
        return fold(unit_type, code(pc)) == fold(unit_type, code(ch));
    }

    const C* pattern_;
    const C* name_;
    int plen_;
    int nlen_;
    std::vector<std::uint8_t> memo_;
};

template <typename C>
bool sqr_bracket_impl(const C*& pattern, C ch) {
    const C* close = pattern + 1;
    while (*close && *close != C(']'))
        ++close;
    bool in = *close && class_contains(pattern + 1, close, code(ch));
    pattern = close;
    return in;
}

}  // namespace

bool wild(const wchar_t* pattern, const wchar_t* name) { return Matcher<wchar_t>(pattern, name).run(); }

bool wild(const char* pattern, const char* name) { return Matcher<char>(pattern, name).run(); }

bool sqr_bracket(const wchar_t*& pattern, wchar_t ch) { return sqr_bracket_impl(pattern, ch); }

bool sqr_bracket(const char*& pattern, char ch) { return sqr_bracket_impl(pattern, ch); }
