// The mask language: one table of masks, entries and expected results,
// then the date parser and the limits (nesting, huge numbers).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "core/numfmt.h"
#include "core/timestamp.h"
#include "panels/entry.h"
#include "panels/mask.h"

using qv::AttrDirectory;
using qv::AttrHidden;
using qv::AttrReadOnly;
using qv::EntryFields;
using qv::EntryPtr;
using qv::Mask;
using qv::MaxMaskNesting;

namespace {

struct Fields {
    std::uint64_t size = 0;
    std::uint16_t attributes = 0;
    mode_t mode = 0100644;
    std::int64_t age = 0;  // seconds before now
    uid_t owner = 0;
    gid_t group = 0;
};

EntryPtr make_entry(const wchar_t* name, const Fields& f) {
    EntryFields fields;
    fields.size = f.size;
    fields.attributes = f.attributes;
    fields.mode = f.mode;
    fields.owner = f.owner;
    fields.group = f.group;
    fields.time = TimeStamp(TimeStamp::Now().seconds - f.age, 0);
    return EntryPtr(entry::create(fields, name));
}

struct MaskCase {
    const wchar_t* mask;
    const wchar_t* name;
    Fields fields;
    int expected;
};

constexpr std::int64_t Minute = 60;
constexpr std::int64_t Hour = 3600;

const MaskCase mask_cases[] = {
    // Alternatives, negation, grouping.
    {L"*.c|*.h", L"a.c", {}, 1},
    {L"*.c|*.h", L"b.h", {}, 1},
    {L"*.c|*.h", L"c.o", {}, 0},
    {L"!(*.o)", L"x.o", {}, 0},
    {L"!(*.o)", L"x.c", {}, 1},
    {L"!*.o & !*.c", L"x.h", {}, 1},
    {L"!!*.o", L"x.o", {}, 1},
    {L"*.c | *.h & x*", L"a.c", {}, 1},  // & binds tighter than |
    {L"(*.c | *.h) & x*", L"a.c", {}, 0},
    // A mask with an attribute test.
    {L"*.log & %size>10k", L"x.log", {.size = 20000}, 1},
    {L"*.log & %size>10k", L"x.log", {.size = 5000}, 0},
    {L"*.log & %size>10k", L"x.txt", {.size = 20000}, 0},
    // "m" is minutes for an age and megabytes for a size.
    {L"%age<2m", L"f", {.age = 30}, 1},
    {L"%age<2m", L"f", {.age = 10 * Minute}, 0},
    {L"%size<2m", L"f", {.size = 1000000}, 1},
    {L"%size<2m", L"f", {.size = 3000000}, 0},
    {L"%age<2d", L"f", {.age = 47 * Hour}, 1},
    {L"%age<2d", L"f", {.age = 49 * Hour}, 0},
    {L"%age>=1h", L"f", {.age = 2 * Hour}, 1},
    {L"%size<1g", L"f", {.size = (1ull << 30) - 1}, 1},
    {L"%size<1g", L"f", {.size = 1ull << 30}, 0},
    {L"%SIZE>1K", L"f", {.size = 1025}, 1},  // keywords and suffixes in any case
    // Every comparison.
    {L"%size=5", L"f", {.size = 5}, 1},
    {L"%size==5", L"f", {.size = 5}, 1},
    {L"%size!=5", L"f", {.size = 5}, 0},
    {L"%size!=5", L"f", {.size = 6}, 1},
    {L"%size<=5", L"f", {.size = 5}, 1},
    {L"%size>=5", L"f", {.size = 4}, 0},
    {L"%size > 4", L"f", {.size = 5}, 1},  // blanks around the tokens
    {L"%size=abc", L"f", {.size = 0}, 1},  // a value that is no number reads as 0
    // Attribute letters: "=" wants all of them, "!=" misses one.
    {L"%attrib=rh", L"f", {.attributes = AttrReadOnly | AttrHidden}, 1},
    {L"%attrib=rh", L"f", {.attributes = AttrReadOnly}, 0},
    {L"%attrib=rh", L"f", {.attributes = AttrHidden}, 0},
    {L"%attrib!=rh", L"f", {.attributes = AttrReadOnly}, 1},
    {L"%attrib=d", L"dir", {.attributes = AttrDirectory}, 1},
    // Permissions of this process: it owns these entries.
    {L"%perm=x", L"run", {.mode = 0100755, .owner = geteuid()}, 1},
    {L"%perm=x", L"text", {.mode = 0100644, .owner = geteuid()}, 0},
    {L"%perm=rw", L"text", {.mode = 0100644, .owner = geteuid()}, 1},
    // Owners and groups by number and by name.
    {L"%owner=0", L"f", {.owner = 0}, 1},
    {L"%owner=root", L"f", {.owner = 0}, 1},
    {L"%owner=root", L"f", {.owner = 1}, 0},
    {L"%group=0", L"f", {.group = 0}, 1},
    {L"%owner=no-such-user-here", L"f", {.owner = 0}, 0},
    // Quotes make "|" part of the name.
    {L"\"a|b\"", L"a|b", {}, 1},
    {L"\"a|b\"", L"a", {}, 0},
    {L"\"a \" ", L"a ", {}, 1},  // a quoted blank stays, an unquoted one goes
    // Text after a complete expression is ignored.
    {L"*.c)xyz", L"a.c", {}, 1},
    // Syntax errors.
    {L"%date=", L"f", {}, -1},
    {L"%foo=1", L"f", {}, -1},
    {L"%size!5", L"f", {}, -1},
    {L"%size", L"f", {}, -1},
    {L"%size#5", L"f", {}, -1},
    {L"(*.c", L"a.c", {}, -1},
    {L"", L"f", {}, -1},
    {L"   ", L"f", {}, -1},
    {L"a|", L"a", {}, -1},
    {L"!", L"a", {}, -1},
    {L"a&&b", L"a", {}, -1},
    {L"%date=13/40/2020", L"f", {}, -1},
};

class MaskTable : public ::testing::TestWithParam<MaskCase> {
protected:
    void SetUp() override {
        date_fmt = 0;
        qv::date_separator = L'/';
    }
};

TEST_P(MaskTable, Evaluates) {
    const MaskCase& c = GetParam();
    const EntryPtr e = make_entry(c.name, c.fields);
    EXPECT_EQ(Mask(c.mask).eval(*e), c.expected)
        << "mask " << Westring(c.mask) << " name " << Westring(c.name);
    EXPECT_EQ(mask_eval(Westring(c.mask), *e), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Language, MaskTable, ::testing::ValuesIn(mask_cases));

TEST(Mask, BareNameHasNoOtherFields) {
    EXPECT_EQ(mask_eval(L"*.c", L"x.c"), 1);
    EXPECT_EQ(mask_eval(L"%size=0 & %attrib!=d", L"x"), 1);
    EXPECT_EQ(mask_eval(L"%foo", L"x"), -1);
}

std::int64_t local_day(int year, int month, int day) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = -1;
    return mktime(&t);
}

struct DateCase {
    const wchar_t* text;
    int order;
    wchar_t separator;
    int year, month, day;  // year 0: not a date
};

const DateCase date_cases[] = {
    {L"12/31/2024", 0, L'/', 2024, 12, 31},
    {L"31.12.2024", 1, L'.', 2024, 12, 31},
    {L"2024-12-31", 2, L'-', 2024, 12, 31},
    {L"1/2/70", 0, L'/', 2070, 1, 2},  // two-digit years: below 71 this century
    {L"1/2/71", 0, L'/', 1971, 1, 2},
    {L"1/2/99", 0, L'/', 1999, 1, 2},
    {L"1/2/00", 0, L'/', 2000, 1, 2},
    {L"2/29/2024", 0, L'/', 2024, 2, 29},
    {L"2/29/2023", 0, L'/', 0, 0, 0},  // no such day
    {L"13/1/2024", 0, L'/', 0, 0, 0},
    {L"1/2", 0, L'/', 0, 0, 0},       // fewer than three numbers
    {L"1.2.2024", 0, L'/', 0, 0, 0},  // another separator
    {L"1/2/2024x", 0, L'/', 0, 0, 0},
    {L"1/2/99999999999999999999999", 0, L'/', 0, 0, 0},
};

TEST(Str2UnixTime, Table) {
    for (const DateCase& c : date_cases) {
        const auto t = str2unixtime(c.text, c.order, c.separator);
        if (c.year == 0) {
            EXPECT_FALSE(t.has_value()) << Westring(c.text);
        } else {
            ASSERT_TRUE(t.has_value()) << Westring(c.text);
            EXPECT_EQ(*t, local_day(c.year, c.month, c.day)) << Westring(c.text);
        }
    }
}

TEST(Mask, DateComparesWholeDays) {
    date_fmt = 2;
    qv::date_separator = L'-';
    const std::int64_t afternoon = local_day(2024, 3, 5) + 15 * Hour;
    EntryFields fields;
    fields.time = TimeStamp(afternoon, 0);
    const EntryPtr e(entry::create(fields, L"f"));
    EXPECT_EQ(mask_eval(L"%date=2024-03-05", *e), 1);
    EXPECT_EQ(mask_eval(L"%date=24-03-05", *e), 1);
    EXPECT_EQ(mask_eval(L"%date<2024-03-06", *e), 1);
    EXPECT_EQ(mask_eval(L"%date>2024-03-05", *e), 0);
    EXPECT_EQ(mask_eval(L"%date=2024-03", *e), -1);
}

TEST(Mask, HugeNumbersSaturate) {
    const EntryPtr big = make_entry(L"f", {.size = UINT64_MAX, .age = 0});
    const EntryPtr small = make_entry(L"f", {.size = 1});
    EXPECT_EQ(Mask(L"%size<99999999999999999999999999").eval(*small), 1);
    EXPECT_EQ(Mask(L"%size>99999999999999999999g").eval(*small), 0);
    EXPECT_EQ(Mask(L"%size>=9999999999999999g").eval(*big), 1);  // both sides at the largest value
    EXPECT_EQ(Mask(L"%age<99999999999999999999d").eval(*small), 1);

    EntryFields ancient;
    ancient.time = TimeStamp(INT64_MIN, 0);  // as a damaged archive may claim
    const EntryPtr old(entry::create(ancient, L"f"));
    EXPECT_EQ(Mask(L"%age>1000d").eval(*old), 1);
}

std::wstring nested(int depth, const std::wstring& inner) {
    std::wstring s;
    for (int i = 0; i < depth; ++i)
        s += L"x|(";
    s += inner;
    s += std::wstring(depth, L')');
    return s;
}

TEST(Mask, NestingBeyondTheLimitIsASyntaxError) {
    EXPECT_EQ(Mask(nested(MaxMaskNesting, L"a").c_str()).eval(L"a"), 1);
    EXPECT_EQ(Mask(nested(MaxMaskNesting, L"a").c_str()).eval(L"b"), 0);
    EXPECT_EQ(Mask(nested(MaxMaskNesting + 1, L"a").c_str()).eval(L"a"), -1);
    EXPECT_EQ(Mask(nested(100000, L"a").c_str()).eval(L"a"), -1);
}

// Masks as long as an ini file line can make them parse and evaluate
// without stack in proportion to their length, in time that grows with
// their length (not its square).
TEST(Mask, HugeMasksNeedNoDeepStack) {
    const std::wstring stars(100000, L'*');
    const std::wstring bangs(100000, L'!');
    const struct {
        std::wstring mask;
        const wchar_t* name;
        int expected;
    } cases[] = {
        {stars, L"any.name", 1},
        {stars + L".c", L"main.c", 1},
        {stars + L".c", L"main.h", 0},
        {L"*.h|" + stars + L"x" + stars, L"abc", 0},
        {bangs + L"*.o", L"x.o", 1},  // an even count of negations
        {bangs + L"!*.o", L"x.o", 0},
        {std::wstring(100000, L'('), L"a", -1},
        {std::wstring(1000000, L'a'), L"a", 0},  // parsing is linear in the mask too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask of " << c.mask.size() << " characters, name " << c.name);
        EXPECT_EQ(Mask(c.mask.c_str()).eval(c.name), c.expected);
    }
}

TEST(Mask, LongFlatExpressionsNeedNoNesting) {
    std::wstring many;
    for (int i = 0; i < 5000; ++i)
        many += L"!!x" + std::to_wstring(i) + L"|";
    many += L"hit";
    const Mask m(many.c_str());
    EXPECT_EQ(m.eval(L"hit"), 1);
    EXPECT_EQ(m.eval(L"x4999"), 1);
    EXPECT_EQ(m.eval(L"miss"), 0);
}

}  // namespace
