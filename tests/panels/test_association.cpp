// Associations: first match wins, lines with bad masks are reported and
// dropped, and the sets go back into the configuration as they came.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/nls.h"
#include "panels/association.h"
#include "test_navigation_fixture.h"
#include "tui/config.h"

using qv::association_colour;
using qv::association_set;
using qv::AssociationLine;
using qv::AssociationReport;
using qv::AttrDirectory;
using qv::ColourAssociations;
using qv::Config;
using qv::DirColourAssociations;
using qv::EditAssociations;
using qv::EntryFields;
using qv::EntryPtr;
using qv::ExecAssociations;
using qv::load_associations;
using qv::PanelColour;
using qv::set_default_config;
using qv::store_associations;
using qv::ViewAssociations;

namespace {

using Reports = std::vector<std::pair<Westring, Westring>>;

// The callback holds `reports` by reference, so the vector must outlive every load that is given
// it; the fixture member does.
AssociationReport recorder(Reports& reports) {
    return [&reports](const Westring& message, const Westring& line) { reports.emplace_back(message, line); };
}

// Each test starts from the default configuration; `load` parses `cfg.associations` into the
// global sets (`execAssociations`, `viewAssociations` and the rest) that the tests then query.
class Associations : public ::testing::Test {
protected:
    void SetUp() override { set_default_config(cfg); }
    void load() { load_associations(cfg, recorder(reports)); }
    // A line added here has no effect until the next `load`.
    void add(int section, const wchar_t* mask, const wchar_t* value) {
        cfg.associations[section].push_back(AssociationLine{mask, value});
    }

    Config cfg{};
    Reports reports;
};

// Lines are tried in order: with `*.gz` listed before `*.tar.gz`, `x.tar.gz` gets `gunzip !`. The
// last case shows `|` alternatives and that `a.H` matches `*.h` before the catch-all `*`.
TEST_F(Associations, FirstMatchingLineWins) {
    struct Case {
        const wchar_t* first_mask;
        const wchar_t* first_value;
        const wchar_t* second_mask;
        const wchar_t* second_value;
        const wchar_t* name;
        const wchar_t* expected;  // null: no association
    };
    const Case cases[] = {
        {L"*.tar.gz", L"tar xzf !", L"*.gz", L"gunzip !", L"x.tar.gz", L"tar xzf !"},
        {L"*.gz", L"gunzip !", L"*.tar.gz", L"tar xzf !", L"x.tar.gz", L"gunzip !"},
        {L"*.tar.gz", L"tar xzf !", L"*.gz", L"gunzip !", L"y.gz", L"gunzip !"},
        {L"*.tar.gz", L"tar xzf !", L"*.gz", L"gunzip !", L"z.zip", nullptr},
        {L"*.c|*.h", L"cc", L"*", L"less", L"a.H", L"cc"},
    };
    for (const Case& c : cases) {
        // Emptied per case so the previous case's two lines don't come first.
        cfg.associations[ExecAssociations].clear();
        add(ExecAssociations, c.first_mask, c.first_value);
        add(ExecAssociations, c.second_mask, c.second_value);
        load();
        Westring value;
        const int found = execAssociations.FindAssociation(c.name, value);
        if (!c.expected) {
            EXPECT_EQ(found, 0) << Westring(c.name);
        } else {
            EXPECT_EQ(found, 1) << Westring(c.name);
            EXPECT_EQ(fncompare(value.c_str(), c.expected), 0) << value;
        }
    }
    // No case has a bad mask, so nothing is reported.
    EXPECT_TRUE(reports.empty());
}

// An unknown field test (`%foo=1`) and an unclosed parenthesis are both rejected, and each report
// carries the line as `mask:value`.
TEST_F(Associations, BadMaskIsReportedAndDropped) {
    add(ViewAssociations, L"*.txt", L"less !");
    add(ViewAssociations, L"%foo=1", L"bad one");
    add(ViewAssociations, L"(*.c", L"bad two");
    add(ViewAssociations, L"*.md", L"mdv !");
    load();

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(fncompare(reports[0].first.c_str(), L"Syntax error in association"), 0);
    EXPECT_EQ(fncompare(reports[0].second.c_str(), L"%foo=1:bad one"), 0);
    EXPECT_EQ(fncompare(reports[1].second.c_str(), L"(*.c:bad two"), 0);

    // The surviving lines keep their order in both the set and the configuration, so `*.md` moves
    // up to index 1.
    EXPECT_EQ(viewAssociations.Count(), 2);
    ASSERT_EQ(cfg.associations[ViewAssociations].size(), 2u);
    EXPECT_EQ(fncompare(cfg.associations[ViewAssociations][1].mask.c_str(), L"*.md"), 0);
}

// A second `load` still leaves one line per set, so loading empties each set before filling it;
// the view section got no lines and stays empty.
TEST_F(Associations, EachSectionFillsItsOwnSetAndReloadEmptiesFirst) {
    add(ExecAssociations, L"*.sh", L"sh !");
    add(EditAssociations, L"*.c", L"vi !");
    add(ColourAssociations, L"*.o", L"red");
    add(DirColourAssociations, L"src", L"yellow");
    load();
    load();
    EXPECT_EQ(execAssociations.Count(), 1);
    EXPECT_EQ(viewAssociations.Count(), 0);
    EXPECT_EQ(editAssociations.Count(), 1);
    EXPECT_EQ(colourAssociations.Count(), 1);
    EXPECT_EQ(colourDirAssociations.Count(), 1);
    EXPECT_EQ(&association_set(EditAssociations), &editAssociations);
}

// Storing replaces the section's lines with the set's contents: the two loaded lines, then the one
// added to the set afterwards.
TEST_F(Associations, StoreWritesTheSetsBackInOrder) {
    add(ExecAssociations, L"*.tar.gz", L"tar xzf !");
    add(ExecAssociations, L"*.gz", L"gunzip !");
    load();
    execAssociations.AddAssociation(L"*.bz2", L"bunzip2 !");
    store_associations(cfg);
    const auto& lines = cfg.associations[ExecAssociations];
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(fncompare(lines[0].mask.c_str(), L"*.tar.gz"), 0);
    EXPECT_EQ(fncompare(lines[1].value.c_str(), L"gunzip !"), 0);
    EXPECT_EQ(fncompare(lines[2].mask.c_str(), L"*.bz2"), 0);
}

// `&` joins a name mask with a size test; the 20000-byte entry passes it, the default-built one
// does not. The narrow `Estring` overload gets the same value.
TEST_F(Associations, EntriesAndNarrowValues) {
    add(ExecAssociations, L"*.log & %size>10k", L"tail !");
    load();
    EntryFields big;
    big.size = 20000;
    EntryPtr e(entry::create(big, L"x.log"));
    Estring narrow;
    EXPECT_EQ(execAssociations.FindAssociation(e.get(), narrow), 1);
    EXPECT_STREQ(narrow.c_str(), "tail !");
    EntryPtr small(entry::create(EntryFields{}, L"x.log"));
    EXPECT_EQ(execAssociations.FindAssociation(small.get(), narrow), 0);
}

// The same mask sits in both colour sections: files take the file colour and directories the
// directory colour, each built on the base attribute 0x17; a name with no match gives -1.
TEST_F(Associations, ColoursFollowFilesAndDirectories) {
    add(ColourAssociations, L"*.o", L"red");
    add(DirColourAssociations, L"*.o", L"yellow on blue");
    load();
    EntryFields dir;
    dir.attributes = AttrDirectory;
    EntryPtr d(entry::create(dir, L"x.o"));
    EntryPtr f(entry::create(EntryFields{}, L"x.o"));
    EntryPtr other(entry::create(EntryFields{}, L"x.c"));
    EXPECT_EQ(association_colour(*f, 0x17), Str2Attr("red", 0x17));
    EXPECT_EQ(association_colour(*d, 0x17), Str2Attr("yellow on blue", 0x17));
    EXPECT_EQ(association_colour(*other, 0x17), -1);
}

// Once the associations are loaded, panel filters speak the whole mask
// language and names take their association colours.
class FilterAndColours : public PanelScreenTest {};

// `&` binds tighter than `|`: `notes.txt` (1 byte) is kept by `*.txt`, while `small.log` fails
// `%size>100` and `big.log` (200 bytes) passes. The filter is applied while `Open` reads, so
// setting it back to `*` afterwards leaves the listing as read.
TEST_F(FilterAndColours, PanelsUseTheMaskLanguage) {
    ScratchDir dir;
    dir.Write("big.log", std::string(200, 'x'));
    dir.Write("small.log", "x");
    dir.Write("notes.txt", "x");
    MakeDir(dir / "sub");
    config.associations[ColourAssociations].push_back(AssociationLine{L"*.txt", L"yellow"});
    load_associations(config, [](const Westring&, const Westring&) {});
    Left().filter = L"*.txt | *.log & %size>100";
    Open(0, dir.path());
    Left().filter = L"*";
    EXPECT_GE(IndexOf(Left(), L"big.log"), 0);
    EXPECT_GE(IndexOf(Left(), L"notes.txt"), 0);
    EXPECT_GE(IndexOf(Left(), L"sub"), 0);  // directories are never filtered
    EXPECT_EQ(IndexOf(Left(), L"small.log"), -1);
    // Entries start one row below the frame's top line.
    const int row = 1 + IndexOf(Left(), L"notes.txt");
    EXPECT_EQ(Attr(1, row), Str2Attr("yellow", config.Colours[PanelColour]));
    // Empties the global colour set so later tests do not paint with it.
    colourAssociations.DestroyAll();
}

// An invalid mask matches every name, so such a line left in a set would catch every name after
// it.
TEST(Association, UnparsableMaskCountsAsMatch) {
    const Association a(L"(", L"x");
    EXPECT_FALSE(a.valid());
    EXPECT_TRUE(a.IsMatch(L"anything"));
}

}  // namespace
