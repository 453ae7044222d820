// Filling the templates, finding the archiver, batching long name lists
// and the templates that write the archive through a redirection.
#include <sys/stat.h>
#include <unistd.h>

#include "archive/archiver_batches.h"
#include "archive/archiver_commands.h"
#include "archive/archiver_fixture.h"
#include "archive/private_copy.h"
#include "core/strutil.h"
#include "exec/program_lookup.h"
#include "tui/config.h"

namespace {

TEST(ArchiverPlaceholders, FirstOccurrencesAreFilledAndMissingOnesAppended) {
    const struct {
        const wchar_t* command;
        const wchar_t* expected;
    } cases[] = {
        {L"zip -r", L"zip -r ARC N1 N2"},         {L"gzip -dc %a > %f", L"gzip -dc ARC > N1 N2"},
        {L"x %f %a %f %a", L"x N1 N2 ARC %f %a"}, {L"x %f -o", L"x N1 N2 -o ARC"},
        {L"x %a -o", L"x ARC -o N1 N2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(FillArchiverPlaceholders(c.command, L"ARC", L"N1 N2")), utf8(c.expected))
            << utf8(c.command);
}

TEST(ArchiverEscapes, ShellAndPatternEscapes) {
    EXPECT_EQ(utf8(ShellEscape(L"-@ <*?!x")), "-@ <\\*\\?\\!x");
    EXPECT_EQ(utf8(EscapePattern(L"-a*?[b]\\c")), "\\-a\\*\\?\\[b\\]\\\\c");
    // A directory's pattern keeps its own wildcard; only the name is escaped.
    EXPECT_EQ(utf8(pentry2cmd(L"d*r", true, L"p/", L"!/*", false, true)), "p/d\\\\\\*r/\\*");
    EXPECT_EQ(utf8(pentry2cmd(L"a b", true, L"", L"! !/*", true)), "a b\na b/*");
}

TEST(ArchiverLookup, TheProgramIsFoundOrTheCommandKept) {
    Westring out;
    ASSERT_TRUE(FindArchiver(L"sh -c true", out));
    Westring sh;
    ASSERT_TRUE(PathSearch(L"sh", sh));
    EXPECT_EQ(utf8(out), utf8(QuoteName(sh)) + " -c true");
    EXPECT_FALSE(FindArchiver(L"qv-no-such-archiver x", out));
    EXPECT_EQ(utf8(out), "qv-no-such-archiver x");
}

class ArchiverBatches : public ArchiverHooksTest {
protected:
    int run_command(const std::string& command) override {
        return fail_from_ >= 0 && int(commands_.size()) > fail_from_ ? 3 : 0;
    }
    int fail_from_ = -1;
};

// 300 long names and no list file: several runs, each line under the
// limit, every name once in order; a failed run stops the rest.
TEST_F(ArchiverBatches, LongListsAreSplitAndAFailureStopsTheRest) {
    std::vector<JobItem> items;
    for (int i = 0; i < 300; ++i)
        items.push_back(
            JobItem{Westring(esprintf("file-with-a-rather-long-name-number-%03d.txt", i).c_str())});
    ArchiverJob job;
    job.type = qv::ArchiverLharc;
    job.command = L"qv-no-such-archiver x";
    job.archive = L"/tmp/a.lzh";
    ASSERT_EQ(ExecMultiFile(job, items, true), 0);
    ASSERT_GT(commands_.size(), 1u);
    std::string all;
    for (const std::string& command : commands_) {
        EXPECT_LT(command.size(), std::size_t(ArchiverLineLimit));
        all += command.substr(std::string("qv-no-such-archiver x /tmp/a.lzh").size());
    }
    std::string expected;
    for (const JobItem& item : items) {
        expected += " " + utf8(item.name);
        EXPECT_TRUE(item.done);
    }
    EXPECT_EQ(all, expected);

    commands_.clear();
    for (JobItem& item : items)
        item.done = false;
    fail_from_ = 1;
    EXPECT_EQ(ExecMultiFile(job, items, true), 3);
    EXPECT_EQ(commands_.size(), 2u);
    EXPECT_TRUE(items.front().done);
    EXPECT_FALSE(items.back().done);
}

class ArchiverRewrite : public ArchiverHooksTest {
protected:
    std::vector<std::string> Listing() const {
        return split_lines(shell_output("ls -A '" + scratch_.path() + "'"));
    }
    static std::vector<std::string> split_lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    ScratchDir scratch_{"qv-archiver-rewrite"};
};

// "gzip -c %f > %a" rewrites the archive through a new file beside it: a
// failed command leaves the old archive whole and no file behind.
TEST_F(ArchiverRewrite, RedirectedTemplatesReplaceTheArchiveOnlyOnSuccess) {
    const std::string archive = scratch_.Write("a b.gz", "old archive bytes");
    chmod(archive.c_str(), 0640);
    const std::string data = scratch_.Write("data $x", "new contents\n");
    const Westring command = L"gzip -c %f > %a";

    EXPECT_NE(RunArchiveCommand(command, name_of(archive), QuoteName(name_of(scratch_ / "missing"))), 0);
    EXPECT_EQ(read_file(archive), "old archive bytes");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a b.gz", "data $x"}));

    EXPECT_EQ(RunArchiveCommand(command, name_of(archive), QuoteName(name_of(data))), 0);
    EXPECT_EQ(shell_output("gzip -dc '" + archive + "'"), "new contents\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a b.gz", "data $x"}));
    struct stat st;
    ASSERT_EQ(stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// An archiver that leaves the old archive as "<name>.bak" works on a
// link in a private directory: what it leaves there goes with the
// directory, the new archive replaces the old one (keeping its mode and
// owner) only
// when it succeeded, and a new archive is made where asked.
TEST_F(ArchiverRewrite, PrivateCopiesKeepTheArchivesDirectoryClean) {
    const std::string archive = scratch_.Write("a.lzh", "old archive");
    chmod(archive.c_str(), 0640);
    const std::string users_bak = scratch_.Write("a.bak", "the user's");
    const auto rewrite = [](int status) {
        return [status](const Westring& copy) {
            const std::string path = copy.ToUTF8().c_str();
            const std::string bak = path.substr(0, path.rfind('.')) + ".bak";
            EXPECT_EQ(rename(path.c_str(), bak.c_str()), 0);
            write_file(path, "new archive");
            return status;
        };
    };
    EXPECT_EQ(RunOnPrivateCopy(name_of(archive), rewrite(2)), 2);
    EXPECT_EQ(read_file(archive), "old archive");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bak", "a.lzh"}));

    EXPECT_EQ(RunOnPrivateCopy(name_of(archive), rewrite(0)), 0);
    EXPECT_EQ(read_file(archive), "new archive");
    EXPECT_EQ(read_file(users_bak), "the user's");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bak", "a.lzh"}));
    struct stat st;
    ASSERT_EQ(stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (geteuid() == 0) {  // only root may give a file away
        ASSERT_EQ(chown(archive.c_str(), 65534, 65534), 0);
        EXPECT_EQ(RunOnPrivateCopy(name_of(archive), rewrite(0)), 0);
        ASSERT_EQ(stat(archive.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << "the archive stays its owner's";
    }

    const std::string made = scratch_ / "new.lzh";
    EXPECT_EQ(RunOnPrivateCopy(name_of(made),
                               [](const Westring& copy) {
                                   write_file(copy.ToUTF8().c_str(), "made");
                                   return 0;
                               }),
              0);
    EXPECT_EQ(read_file(made), "made");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bak", "a.lzh", "new.lzh"}));
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
