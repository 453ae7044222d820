// The mask language: wildcard masks combined with "|", "&", "!" and
// parentheses, and attribute tests ("%size>10k", "%age<2d", "%attrib=rh",
// "%perm=x", "%owner=root", ...).  Panel filters, selection by mask, find
// file, associations and name colours all speak it.
//
// A mask is parsed once into a Mask and then asked once per name, so a
// directory of many names costs one parse, and user and group names are
// looked up once.  Parsing is where syntax errors are found; evaluating a
// parsed mask cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/westring.h"
#include "panels/entry.h"

namespace qv {
// Parentheses nested deeper than this make a mask a syntax error, so a
// hostile mask cannot exhaust the parser's stack.
constexpr int MaxMaskNesting = 200;

class Mask {
public:
    // An empty mask, which is a syntax error.
    Mask() = default;
    explicit Mask(const Westring& text) { compile(text.c_str()); }
    explicit Mask(const wchar_t* text) { compile(text); }

    bool valid() const { return valid_; }
    // Whether the mask tests more than names (size, dates, attributes, ...):
    // a listing that only names are asked of need not take each status.
    bool uses_attributes() const;

    // 1 match, 0 no match, -1 when the mask does not parse.
    int eval(const entry& e) const;
    // A bare name, as an entry with only that name (every other field 0).
    int eval(const wchar_t* name) const;
    bool matches(const entry& e) const { return eval(e) == 1; }

    // Attribute tests: the field of the entry they look at.
    enum class Key : std::uint8_t { Size, Date, Age, Attrib, Owner, Group, Perm };
    // Comparisons of the entry's side with the mask's side.
    enum class Compare : std::uint8_t { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

private:
    // One step of the postfix program the mask is compiled into.
    struct Op {
        enum Kind : std::uint8_t { Name, Test, Not, And, Or };
        explicit Op(Kind k) : kind(k) {}
        Kind kind;
        Key key = Key::Size;
        Compare compare = Compare::Equal;
        std::int64_t value = 0;  // the right side of a test; the named bits for %attrib and %perm
        Westring pattern;        // a Name's wildcard mask
    };

    class Parser;

    void compile(const wchar_t* text);
    bool test(const Op& op, const entry& e) const;

    std::vector<Op> program_;
    int max_depth_ = 0;  // the deepest the evaluation stack gets
    bool valid_ = false;
};
}  // namespace qv

// Parses mask and evaluates it once: 1 match, 0 no match, -1 syntax error.
// For more than one name parse once with Mask.
int mask_eval(const Westring& mask, const entry& e);
int mask_eval(const Westring& mask, const wchar_t* name);

// Local midnight of a date written as three numbers joined by the date
// separator, in the order of date_fmt (0 month-day-year, 1 day-month-year,
// 2 year-month-day); a year below 100 is 2000 + year when below 71, else
// 1900 + year.  Nothing when the text is not such a date.
std::optional<std::int64_t> str2unixtime(const wchar_t* text);
std::optional<std::int64_t> str2unixtime(const wchar_t* text, int order, wchar_t separator);

namespace qv {
// Local midnight of the day that holds the time t.
std::int64_t local_midnight(std::int64_t t);
}  // namespace qv
