// The order of an archive's listing: directories with "/" below every
// other character, each directory's items together, names in order, and
// items of one path in the order the archive holds them; items of one
// directory need not come together in the archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_listing.h"
#include "support/files.h"

namespace {

struct Added {
    const wchar_t* path;
    bool directory;
    std::int64_t size;
};

// Directories of items scattered through the archive, as 7-Zip stores
// them grouped by extension.
const Added Scattered[] = {
    {L"b/x", false, 1},   {L"a/z", false, 2}, {L"a-b/y", false, 3}, {L"a/b/c", false, 4},
    {L"a/y", false, 5},   {L"top", false, 7}, {L"a/z", false, 6},   {L"a", true, 0},
    {L"d/e/f", false, 9}, {L"Ab", false, 8},  {L"a/b", true, 0},
};

void add_all(ArchiveListing& listing) {
    for (const Added& item : Scattered) {
        MemberInfo info;
        info.directory = item.directory;
        info.size = item.size;
        listing.add(item.path, info);
    }
    listing.sort();
}

TEST(ArchiveListingOrder, ItemsSortByDirectoryThenNameKeepingTheArchiveOrderOfOnePath) {
    ArchiveListing listing;
    add_all(listing);
    std::vector<std::string> lines;
    for (int i = 0; i < listing.count(); ++i) {
        const ArchiveEntry& e = listing.at(i);
        lines.push_back(utf8(Westring(e.directory)) + "|" + utf8(Westring(e.name)) + "|" +
                        std::to_string(e.size));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"|Ab|8", "|top|7", "a||0", "a|y|5", "a|z|2", "a|z|6", "a/b||0",
                                               "a/b|c|4", "a-b|y|3", "b|x|1", "d/e|f|9"}));
}

TEST(ArchiveListingOrder, DirectoriesAreEachListedOnceParentsFirst) {
    ArchiveListing listing;
    add_all(listing);
    std::vector<std::string> directories;
    for (const Westring& d : listing.directories())
        directories.push_back(utf8(d));
    EXPECT_EQ(directories, (std::vector<std::string>{"a", "a/b", "a-b", "b", "d", "d/e"}));
}

TEST(ArchiveListingOrder, ALevelListsItsFilesThenItsSubdirectoriesOnce) {
    ArchiveListing listing;
    add_all(listing);
    const struct {
        const wchar_t* level;
        std::vector<std::string> names;
    } cases[] = {
        {L"", {"Ab", "top", "a/", "a-b/", "b/", "d/"}},
        {L"a", {"y", "z", "z", "b/"}},
        {L"d", {"e/"}},
    };
    for (const auto& c : cases) {
        ArchiveListing::Cursor cursor;
        ASSERT_TRUE(listing.first(c.level, cursor)) << utf8(Westring(c.level));
        std::vector<std::string> names;
        for (ListedItem item; listing.next(cursor, item);)
            names.push_back(utf8(Westring::FromChars(item.name, int(item.name_length))) +
                            (item.subdirectory ? "/" : ""));
        EXPECT_EQ(names, c.names) << utf8(Westring(c.level));
    }
}

}  // namespace
