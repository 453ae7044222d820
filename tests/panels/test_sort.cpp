// The sort orders of a panel, as a table: every order on one listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/sort.h"

using qv::AttrDirectory;
using qv::AttrHidden;
using qv::EntryFields;
using qv::EntryPtr;
using qv::name_extension;
using qv::panel_name_order;
using qv::sort_class_of;
using qv::sort_entries;

namespace {

// One directory entry as the tests describe it: attribute bits, size in bytes and a modification
// time in whole seconds. SetUp turns each into an entry.
struct Item {
    const wchar_t* name;
    std::uint16_t attributes;
    std::uint64_t size;
    std::int64_t seconds;
};

// Listing order as the directory gave it.
const Item listing[] = {
    {L"b.txt", 0, 300, 30},
    {L"src", AttrDirectory, 0, 2},
    {L"C.h", 0, 100, 20},
    {L"..", AttrDirectory, 0, 0},
    {L".profile", AttrHidden, 50, 5},
    {L"README", 0, 200, 40},
    {L"Docs", AttrDirectory, 0, 1},
    {L"a.c", 0, 100, 10},
};

// Each parameter pairs a sort order number with the names expected after sorting the eight listing
// entries under that order.
class SortTest : public ::testing::TestWithParam<std::pair<int, std::vector<std::wstring>>> {
protected:
    // Builds one entry per listing item, in listing order, with sort_class taken from
    // sort_class_of(name, attributes). The expected orders rely on it: ".." always first, then
    // directories, then the hidden ".profile", then the other files. owned keeps the entries alive
    // while entries holds the raw pointers that sort_entries reorders.
    void SetUp() override {
        for (const Item& item : listing) {
            EntryFields f;
            f.attributes = item.attributes;
            f.size = item.size;
            f.time = TimeStamp(item.seconds, 0);
            f.sort_class = sort_class_of(item.name, item.attributes);
            owned.emplace_back(entry::create(f, item.name));
            entries.push_back(owned.back().get());
        }
    }
    // Reads the names back in the current order of entries, which is the order sort_entries left.
    std::vector<std::wstring> names() const {
        std::vector<std::wstring> out;
        for (const entry* e : entries)
            out.emplace_back(e->name());
        return out;
    }
    std::vector<EntryPtr> owned;
    std::vector<entry*> entries;
};

TEST_P(SortTest, OrdersTheListing) {
    // Sorts the pointer array in place; only the pointers move, the entries in owned stay where
    // they are.
    sort_entries(entries.data(), static_cast<int>(entries.size()), GetParam().first);
    EXPECT_EQ(names(), GetParam().second) << "sort order " << GetParam().first;
}

// The listing exactly as given. Orders 4 and 9 expect it, so under them sort_entries leaves every
// entry where it was, ".." included.
const std::vector<std::wstring> unsorted = {L"b.txt",    L"src",    L"C.h",  L"..",
                                            L".profile", L"README", L"Docs", L"a.c"};

INSTANTIATE_TEST_SUITE_P(
    EveryOrder, SortTest,
    ::testing::Values(std::make_pair(0, std::vector<std::wstring>{L"..", L"Docs", L"src", L".profile", L"a.c",
                                                                  L"b.txt", L"C.h", L"README"}),
                      // No extension first; equal extensions by name.
                      std::make_pair(1, std::vector<std::wstring>{L"..", L"Docs", L"src", L".profile",
                                                                  L"README", L"a.c", L"C.h", L"b.txt"}),
                      // The latest first.
                      std::make_pair(2, std::vector<std::wstring>{L"..", L"src", L"Docs", L".profile",
                                                                  L"README", L"b.txt", L"C.h", L"a.c"}),
                      // The largest first; equal sizes (the directories, a.c and C.h) by name.
                      std::make_pair(3, std::vector<std::wstring>{L"..", L"Docs", L"src", L".profile",
                                                                  L"b.txt", L"README", L"a.c", L"C.h"}),
                      std::make_pair(4, unsorted),
                      std::make_pair(5, std::vector<std::wstring>{L"..", L"src", L"Docs", L".profile",
                                                                  L"README", L"C.h", L"b.txt", L"a.c"}),
                      std::make_pair(6, std::vector<std::wstring>{L"..", L"src", L"Docs", L".profile",
                                                                  L"b.txt", L"C.h", L"a.c", L"README"}),
                      std::make_pair(7, std::vector<std::wstring>{L"..", L"Docs", L"src", L".profile", L"a.c",
                                                                  L"C.h", L"b.txt", L"README"}),
                      // Reverse size: ".." and directories still first, the smallest
                      // first, equal sizes in reverse name order.
                      std::make_pair(8, std::vector<std::wstring>{L"..", L"src", L"Docs", L".profile", L"C.h",
                                                                  L"a.c", L"README", L"b.txt"}),
                      std::make_pair(9, unsorted)));

// Case never separates two names, so "ABC" ties "abc" and "b" follows "A". A name that ends ranks
// before a longer one, and "_" ranks before every other character, even U+0001.
TEST(PanelNameOrder, CaseNeverDecidesAndUnderscoreComesFirst) {
    EXPECT_EQ(panel_name_order(L"ABC", L"abc"), 0);
    EXPECT_LT(panel_name_order(L"a", L"a_"), 0);   // the end of a name before "_"
    EXPECT_LT(panel_name_order(L"a_", L"a0"), 0);  // "_" before every other character
    EXPECT_LT(panel_name_order(L"a_", L"a\x01"), 0);
    EXPECT_GT(panel_name_order(L"b", L"A"), 0);
}

// Here "_" ranks below U+0001, so b comes before both a and c. At the third character 'z' > 'a',
// so a > c. The two if blocks check transitivity only when ab and bc share a sign.
TEST(PanelNameOrder, StaysTransitiveForControlCharacters) {
    // "_" must not tie with U+0001: that would make a = b and b = c while a > c.
    const wchar_t* a = L"x\x01z";
    const wchar_t* b = L"x_a";
    const wchar_t* c =
        L"x\x01"
        L"a";
    const int ab = panel_name_order(a, b);
    const int bc = panel_name_order(b, c);
    const int ac = panel_name_order(a, c);
    EXPECT_NE(ab, 0);
    EXPECT_NE(bc, 0);
    EXPECT_GT(ac, 0);
    if (ab < 0 && bc < 0) {
        EXPECT_LT(ac, 0);
    }
    if (ab > 0 && bc > 0) {
        EXPECT_GT(ac, 0);
    }
}

// With a count of one the single pointer stays put. A count of zero must return without touching
// the array.
TEST(SortEntries, LeavesFewerThanTwoAlone) {
    EntryFields f;
    EntryPtr one(entry::create(f, L"z"));
    entry* list[] = {one.get()};
    sort_entries(list, 1, qv::SortName);
    EXPECT_EQ(list[0], one.get());
    sort_entries(list, 0, qv::SortName);
}

// The extension is the text after the last dot only ("gz", not "tar.gz"). It is empty when there
// is no dot or when the dot is the last character.
TEST(NameExtension, IsTheTextAfterTheLastDot) {
    EXPECT_STREQ(name_extension(L"a.tar.gz"), L"gz");
    EXPECT_STREQ(name_extension(L"README"), L"");
    EXPECT_STREQ(name_extension(L"trailing."), L"");
}

}  // namespace
