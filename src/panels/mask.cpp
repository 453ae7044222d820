/*
 * Compiles a filter expression into a postfix program of Op values and runs it on a small bool
 * stack for each entry. Name patterns are matched with wild against the entry's name; "%key op
 * value" tests compare a field of the entry with a value worked out once at compile time. Parser
 * writes the program, compile measures the stack depth it needs, and eval runs it. str2unixtime
 * turns a date in the configured order into local midnight.
 */
#include "panels/mask.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/nls.h"
#include "core/numfmt.h"
#include "core/userdb.h"
#include "core/wild.h"

using qv::AttrDirectory;
using qv::AttrHidden;
using qv::AttrReadOnly;
using qv::AttrSystem;
using qv::Mask;

namespace {

// These helpers look at ASCII only; other characters are never letters, digits or blanks here.
bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool is_ascii_alpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool is_ascii_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }
wchar_t ascii_lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

// a * b, held at the largest value instead of overflowing.
std::int64_t saturating_multiply(std::int64_t a, std::int64_t b) {
    // Callers pass non-negative numbers, so overflow can only go upward, to INT64_MAX.
    std::int64_t product;
    return __builtin_mul_overflow(a, b, &product) ? INT64_MAX : product;
}

std::int64_t saturating_subtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    // Overflow means the true difference lies beyond the range: above it when b is negative, below
    // it otherwise.
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// The leading decimal integer of text (0 when there is none), held at the
// largest value when it has too many digits.
std::int64_t leading_integer(const wchar_t* text) {
    // Reads digits up to the first non-digit: "12k" gives 12, and a run of digits past INT64_MAX
    // gives INT64_MAX.
    std::int64_t n = 0;
    for (; is_ascii_digit(*text); ++text) {
        if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, *text - L'0', &n))
            return INT64_MAX;
    }
    return n;
}

struct KeywordName {
    const wchar_t* name;
    Mask::Key key;
};
// Keywords are matched whole after the letters are lowered, so "%SIZE" and "%size" both name
// Key::Size.
constexpr KeywordName keywords[] = {
    {L"size", Mask::Key::Size},     {L"date", Mask::Key::Date},   {L"age", Mask::Key::Age},
    {L"attrib", Mask::Key::Attrib}, {L"owner", Mask::Key::Owner}, {L"group", Mask::Key::Group},
    {L"perm", Mask::Key::Perm},
};

// The bits a value names, each letter looked up in letters/bits (any case);
// other letters are ignored.
std::int64_t named_bits(const Westring& value, const char* letters, const int* bits) {
    std::int64_t result = 0;
    for (const wchar_t* p = value.c_str(); *p; ++p) {
        // strchr also finds the terminator for a NUL character, hence the *at check; the < 128
        // check keeps wide characters from being cut down to a letter. "rX" with the perm table
        // gives 4 | 1 = 5.
        const char* at = std::strchr(letters, static_cast<char>(ascii_lower(*p)));
        if (*p < 128 && at && *at)
            result |= bits[at - letters];
    }
    return result;
}

constexpr char attrib_letters[] = "adhrs";
constexpr int attrib_bits[] = {0x20, AttrDirectory, AttrHidden, AttrReadOnly, AttrSystem};
constexpr char perm_letters[] = "rwx";
constexpr int perm_bits[] = {4, 2, 1};

// The right side of a test from its value text; nothing when the value
// does not name anything the key can compare with.
std::optional<std::int64_t> right_side(Mask::Key key, const Westring& value) {
    // The value is never empty here, since attribute_test fails first. Its last letter picks the
    // unit: size "10k" is 10 << 10 = 10240, age "2d" is 2 * 86400 = 172800, and "m" means
    // megabytes for size but minutes for age.
    const wchar_t last = ascii_lower(value[value.strlen() - 1]);
    switch (key) {
    case Mask::Key::Size: {
        const int shift = last == L'k' ? 10 : last == L'm' ? 20 : last == L'g' ? 30 : 0;
        return saturating_multiply(leading_integer(value.c_str()), std::int64_t(1) << shift);
    }
    case Mask::Key::Age: {
        const std::int64_t unit = last == L'd' ? 86400 : last == L'h' ? 3600 : last == L'm' ? 60 : 1;
        return saturating_multiply(leading_integer(value.c_str()), unit);
    }
    case Mask::Key::Date:
        return str2unixtime(value.c_str());
    case Mask::Key::Attrib:
        return named_bits(value, attrib_letters, attrib_bits);
    case Mask::Key::Perm:
        return named_bits(value, perm_letters, perm_bits);
    case Mask::Key::Owner:
        return Str2UID(value);
    case Mask::Key::Group:
        return Str2GID(value);
    }
    return std::nullopt;
}

}  // namespace

namespace qv {

// Recursive descent over the text, writing the postfix program as it goes.
// Parentheses are the only recursion and are limited to MaxMaskNesting.
class Mask::Parser {
public:
    Parser(const wchar_t* text, std::vector<Op>& program) : p_(text), program_(program) {}

    bool parse() {
        expression(0);
        // Whatever follows a complete expression (an unmatched ")") is
        // ignored.
        return ok_;
    }

private:
    void skip_blanks() {
        while (is_blank(*p_))
            ++p_;
    }
    bool accept(wchar_t c) {
        skip_blanks();
        if (*p_ != c)
            return false;
        ++p_;
        return true;
    }
    void emit(Op::Kind kind) { program_.emplace_back(kind); }
    void fail() { ok_ = false; }

    // "|" binds loosest, "&" tighter, "!" tightest; each operator is written after its operands,
    // so "a|b&c" becomes a b c & |.
    void expression(int depth) {
        and_term(depth);
        while (ok_ && accept(L'|')) {
            and_term(depth);
            emit(Op::Or);
        }
    }

    void and_term(int depth) {
        factor(depth);
        while (ok_ && accept(L'&')) {
            factor(depth);
            emit(Op::And);
        }
    }

    // A run of "!" is counted rather than recursed into.
    void factor(int depth) {
        bool negate = false;
        // Each "!" flips the flag, so "!!a" writes no Not at all.
        while (accept(L'!'))
            negate = !negate;
        skip_blanks();
        if (*p_ == L'(') {
            ++p_;
            // Nesting beyond MaxMaskNesting fails instead of recursing further.
            if (depth + 1 > MaxMaskNesting)
                return fail();
            expression(depth + 1);
            if (ok_ && !accept(L')'))
                fail();
        } else if (*p_ == L'%') {
            ++p_;
            attribute_test();
        } else {
            name_mask();
        }
        if (ok_ && negate)
            emit(Op::Not);
    }

    // Up to the end, or to "|", "&" or ")" outside double quotes; the
    // quotes themselves are dropped, unquoted trailing blanks too.  Built
    // in a string that knows its length, so a long mask costs linear time.
    void name_mask() {
        // `*.txt  |` gives "*.txt": keep stops before unquoted trailing blanks, while a quote
        // moves keep to the current length, so quoted blanks stay. A mask of only blanks or only
        // "" leaves keep at 0 and fails.
        std::wstring pattern;
        std::size_t keep = 0;  // length without the unquoted trailing blanks
        bool quoted = false;
        for (; *p_; ++p_) {
            const wchar_t c = *p_;
            if (c == L'"') {
                quoted = !quoted;
                keep = pattern.size();
                continue;
            }
            if (!quoted && (c == L'|' || c == L'&' || c == L')'))
                break;
            pattern += c;
            if (quoted || !is_blank(c))
                keep = pattern.size();
        }
        if (keep == 0)
            return fail();
        Op op(Op::Name);
        op.pattern = Westring::FromChars(pattern.data(), static_cast<int>(keep));
        program_.push_back(std::move(op));
    }

    // "%size>=10k" parses to Size, GreaterOrEqual and 10240. The operator is one character plus an
    // optional "="; owner and group values may also hold "_", "-" and ".".
    void attribute_test() {
        std::wstring keyword;
        while (is_ascii_alpha(*p_))
            keyword += ascii_lower(*p_++);
        const KeywordName* found = nullptr;
        for (const KeywordName& k : keywords)
            if (std::wcscmp(k.name, keyword.c_str()) == 0)
                found = &k;

        skip_blanks();
        // The character after the keyword is taken whatever it is; comparison rejects anything but
        // an operator.
        const wchar_t first = *p_ ? *p_++ : 0;
        const bool second_is_equal = *p_ == L'=';
        if (second_is_equal)
            ++p_;

        skip_blanks();
        std::wstring value;
        const bool names = found && (found->key == Key::Owner || found->key == Key::Group);
        // The date separator is accepted so that a whole date such as "3/4/05" reaches
        // str2unixtime.
        while (is_ascii_alpha(*p_) || is_ascii_digit(*p_) || *p_ == date_separator ||
               (names && (*p_ == L'_' || *p_ == L'-' || *p_ == L'.')))
            value += *p_++;

        const std::optional<Compare> compare = comparison(first, second_is_equal);
        if (!found || !compare || value.empty())
            return fail();
        const std::optional<std::int64_t> right =
            right_side(found->key, Westring::FromChars(value.data(), static_cast<int>(value.size())));
        if (!right)
            return fail();

        Op op(Op::Test);
        op.key = found->key;
        op.compare = *compare;
        op.value = *right;
        program_.push_back(std::move(op));
    }

    // "!" needs a following "=", while "=" and "==" both mean Equal, since a second "=" is
    // consumed either way.
    static std::optional<Compare> comparison(wchar_t first, bool second_is_equal) {
        switch (first) {
        case L'!':
            return second_is_equal ? std::optional(Compare::NotEqual) : std::nullopt;
        case L'=':
            return Compare::Equal;
        case L'<':
            return second_is_equal ? Compare::LessOrEqual : Compare::Less;
        case L'>':
            return second_is_equal ? Compare::GreaterOrEqual : Compare::Greater;
        default:
            return std::nullopt;
        }
    }

    const wchar_t* p_;
    std::vector<Op>& program_;
    bool ok_ = true;
};

// The stack depth is traced over the program: operands push one, Not leaves it alone, And and Or
// pop one. For "a|b&c" the depth runs 1, 2, 3, 2, 1, so three slots are enough.
void Mask::compile(const wchar_t* text) {
    valid_ = Parser(text, program_).parse();
    if (!valid_) {
        program_.clear();
        return;
    }
    int depth = 0;
    for (const Op& op : program_) {
        depth += op.kind == Op::Name || op.kind == Op::Test ? 1 : op.kind == Op::Not ? 0 : -1;
        if (depth > max_depth_)
            max_depth_ = depth;
    }
}

// Date tests compare the day's start with the value str2unixtime gives, which is also local
// midnight, so "=" matches any time on that day; when localtime_r fails the time is used as it is.
std::int64_t local_midnight(std::int64_t t) {
    const time_t seconds = static_cast<time_t>(t);
    struct tm local {};
    if (!localtime_r(&seconds, &local))
        return t;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return mktime(&local);
}

// Attrib and Perm mask the field with the named bits first, so "%attrib=dh" holds only when both
// bits are set, and "%perm!=w" holds when the user lacks write permission.
bool Mask::test(const Op& op, const entry& e) const {
    std::int64_t left = 0;
    switch (op.key) {
    case Key::Size:
        // A size above INT64_MAX, such as UnknownSize, compares as INT64_MAX.
        left = e.size > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(e.size);
        break;
    case Key::Date:
        left = local_midnight(e.time.seconds);
        break;
    case Key::Age:
        left = saturating_subtract(TimeStamp::Now().seconds, e.time.seconds);
        break;
    case Key::Attrib:
        left = e.attributes & op.value;
        break;
    case Key::Owner:
        left = e.owner;
        break;
    case Key::Group:
        left = e.group;
        break;
    case Key::Perm:
        left = MyPermissions(e.mode, e.owner, e.group) & op.value;
        break;
    }
    switch (op.compare) {
    case Compare::Equal:
        return left == op.value;
    case Compare::NotEqual:
        return left != op.value;
    case Compare::Less:
        return left < op.value;
    case Compare::LessOrEqual:
        return left <= op.value;
    case Compare::Greater:
        return left > op.value;
    case Compare::GreaterOrEqual:
        return left >= op.value;
    }
    return false;
}

// Returns -1 for a mask that did not compile, else 1 or 0 from the single value left on the stack.
int Mask::eval(const entry& e) const {
    if (!valid_)
        return -1;
    // The stack is as deep as this mask needs; a small one lives on the
    // machine stack.
    constexpr int InlineDepth = 32;
    bool inline_stack[InlineDepth] = {};
    std::unique_ptr<bool[]> heap_stack;
    bool* stack = inline_stack;
    // Up to 32 slots live on the machine stack; deeper masks take a heap array of max_depth_.
    if (max_depth_ > InlineDepth) {
        heap_stack = std::make_unique<bool[]>(max_depth_);
        stack = heap_stack.get();
    }
    int n = 0;
    for (const Op& op : program_) {
        switch (op.kind) {
        case Op::Name:
            stack[n++] = wild(op.pattern.c_str(), e.name());
            break;
        case Op::Test:
            stack[n++] = test(op, e);
            break;
        case Op::Not:
            stack[n - 1] = !stack[n - 1];
            break;
        case Op::And:
            --n;
            stack[n - 1] = stack[n - 1] && stack[n];
            break;
        case Op::Or:
            --n;
            stack[n - 1] = stack[n - 1] || stack[n];
            break;
        }
    }
    return stack[0] ? 1 : 0;
}

// True when some part of the mask reads fields beyond the name, so a bare name cannot settle it.
bool Mask::uses_attributes() const {
    for (const Op& op : program_)
        if (op.kind == Op::Test)
            return true;
    return false;
}

int Mask::eval(const wchar_t* name) const {
    if (!valid_)
        return -1;
    // A temporary entry with default fields carries the name; EntryPtr frees it after evaluation.
    const EntryPtr bare(entry::create(EntryFields{}, name));
    return eval(*bare);
}

}  // namespace qv

// Each call compiles the mask again.
int mask_eval(const Westring& mask, const entry& e) { return Mask(mask).eval(e); }

int mask_eval(const Westring& mask, const wchar_t* name) { return Mask(mask).eval(name); }

std::optional<std::int64_t> str2unixtime(const wchar_t* text) {
    return str2unixtime(text, date_fmt, qv::date_separator);
}

// Takes three digit runs joined by separator, with nothing after them. Order 0 is month, day,
// year; 1 is day, month, year; any other is year, month, day. "3/4/05" with order 0 is 4 March
// 2005, at local midnight.
std::optional<std::int64_t> str2unixtime(const wchar_t* text, int order, wchar_t separator) {
    std::int64_t numbers[3];
    const wchar_t* p = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && *p++ != separator)
            return std::nullopt;
        if (!is_ascii_digit(*p))
            return std::nullopt;
        numbers[i] = leading_integer(p);
        while (is_ascii_digit(*p))
            ++p;
    }
    if (*p)
        return std::nullopt;

    std::int64_t year, month, day;
    switch (order) {
    case 0:
        month = numbers[0];
        day = numbers[1];
        year = numbers[2];
        break;
    case 1:
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
        break;
    default:
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
        break;
    }
    // A year below 100 gets a century: 0 to 70 become 2000 to 2070, and 71 to 99 become 1971 to
    // 1999.
    if (year < 100)
        year += year < 71 ? 2000 : 1900;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year > 999999)
        return std::nullopt;

    struct tm local {};
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_mon = static_cast<int>(month - 1);
    local.tm_mday = static_cast<int>(day);
    // tm_isdst = -1 lets mktime find daylight saving for that date.
    local.tm_isdst = -1;
    const time_t t = mktime(&local);
    // mktime moves 31 April to 1 May; such a date is not one.
    if (t == time_t(-1) || local.tm_mday != day || local.tm_mon != month - 1)
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}
