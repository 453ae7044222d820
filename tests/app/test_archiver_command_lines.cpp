// The command lines the archivers get, built from the shipped templates:
// each line is read by the real /bin/sh, and the words it hands the
// program (and the names of its list file) are compared with the names
// meant.  zip, tar, 7z, lha and arj lines are read by the shell alone;
// rar, unace and ha are not free software, so for them a logging stand-in
// script (written here) is run in their place and records the argv and
// list file it receives.
#include <sys/stat.h>

#include <map>

#include "app/archiver_defaults.h"
#include "archive/archiver_batches.h"
#include "archive/archiver_commands.h"
#include "archive/archiver_fixture.h"
#include "core/strutil.h"
#include "tui/config.h"

using qv::Archiver7zip;
using qv::ArchiverAce;
using qv::ArchiverArj;
using qv::ArchiverHa;
using qv::ArchiverLharc;
using qv::ArchiverRar;
using qv::ArchiverTar;
using qv::ArchiverZip;

namespace {

using Op = ArchiverOperation;

// Checks, per archiver type and operation, the exact words and list-file bytes a command gets for
// names the shell would otherwise split, expand, or read as patterns or options. Each Row gives
// the job, its items and the expected runs and messages; the test clears the recorded state, runs
// ExecMultiFile and compares. The fixture puts logging scripts named rar, unace and ha first on
// PATH; run_command either runs such a script and reads its log, or has the shell read a real
// archiver's arguments with a printing function in its place. describe_run turns either output
// into the "word|word#list" text that expected builds.
struct Item {
    std::string name;  // bytes
    bool directory = false;
};

struct Row {
    const char* title;
    int type;
    Op op;
    // Passed to ExecMultiFile; the rows with it set are the ones their titles call tagged.
    bool several;
    // Put before each member name, e.g. "sub/" turns "dir" into "sub/dir" in zip's delete list.
    const char* prefix;
    std::vector<Item> items;
    // Per run: the words after the program joined by "|", then "#" and the
    // list file's bytes.
    std::vector<std::string> runs;
    // Messages the run should record, such as lha's refusal of "-x".
    std::vector<std::string> messages = {};
};

// The blank and the '$' would be split or expanded by the shell if the path were unquoted; each
// expected run shows it unchanged.
const char* const Archive = "/tmp/x y/a$.arc";

// Prints each word NUL-terminated, "<list>", then the list files named by
// "@", "!" or "--files-from=", and for the shell-read lines the standard
// input (zip's "-@ <list").
const char* const ShowWords =
    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done; printf '<list>\\0';"
    " for a in \"$@\"; do case \"$a\" in @*) cat -- \"${a#@}\";; '!'*) cat -- \"${a#!}\";;"
    " --files-from=*) cat -- \"${a#--files-from=}\";; esac; done";

class ArchiverCommandLines : public ArchiverHooksTest {
protected:
    void SetUp() override {
        ArchiverHooksTest::SetUp();
        InitializeArchivers(config.Archiver);
        log_ = scratch_ / "log";
        for (const char* program : {"rar", "unace", "ha"}) {
            // Each script appends what it was given to the log, which run_command reads back and
            // removes.
            const std::string path =
                scratch_.Write(program, std::string("#!/bin/sh\n{ ") + ShowWords + "; } >> '" + log_ + "'\n");
            chmod(path.c_str(), 0755);
        }
        const char* path = SessionEnv.Get("PATH");
        saved_path_ = path ? path : "";
        // With the scratch directory first, these scripts are the rar, unace and ha that commands
        // find.
        SessionEnv.Set("PATH", (scratch_.path() + ":" + saved_path_).c_str());
    }
    void TearDown() override {
        // Restores the PATH saved in SetUp.
        SessionEnv.Set("PATH", saved_path_.c_str());
        ArchiverHooksTest::TearDown();
    }

    // Real archivers' lines are read by the shell with a function in the
    // program's place; the stand-ins run.  Either way each run's words and
    // list are kept.
    int run_command(const std::string& command) override {
        const std::size_t blank = command.find(' ');
        const std::string program = command.substr(0, blank);
        std::string out;
        // A first word inside the scratch directory is one of the logging scripts, which must
        // really run.
        if (program.starts_with(scratch_.path())) {
            ArchiverHooksTest::run_command(command);
            out = read_file(log_);
            std::remove(log_.c_str());
        } else {
            // Compares the base name; with no '/', rfind gives npos and npos + 1 wraps to 0,
            // keeping the whole word.
            EXPECT_EQ(program.substr(program.rfind('/') + 1), expected_program_);
            // The command's own text after its program stays, so the shell quotes, splits and
            // redirects it as it would for the archiver; stdin is /dev/null first, so the trailing
            // cat prints only what a redirection such as zip's "-@ <list" feeds it.
            out = shell_output("exec </dev/null; show() { " + std::string(ShowWords) + "; cat; }; show" +
                               command.substr(blank));
        }
        runs_.push_back(describe_run(out));
        // Every run reports success.
        return 0;
    }

    // "word|word#list", the list file's temporary path shown as LIST.
    static std::string describe_run(const std::string& out) {
        // The marker ends with its NUL, so the list part starts right after it.
        const std::string marker = std::string("<list>") + '\0';
        const std::size_t at = out.find(marker);
        std::string run;
        // Only the output before the marker is split into words; without a marker there are none
        // and all of the output counts as the list.
        for (std::string word : split_nul(out.substr(0, at == std::string::npos ? 0 : at + 1))) {
            // A list switch naming a temporary file, known by "QV#" in its path, becomes e.g.
            // "@LIST", as that path differs between runs.
            for (const char* list_switch : {"@", "!", "--files-from="})
                if (word.starts_with(list_switch) && word.find("QV#") != std::string::npos)
                    word = list_switch + std::string("LIST");
            run += (run.empty() ? "" : "|") + word;
        }
        return run + "#" + (at == std::string::npos ? out : out.substr(at + marker.size()));
    }

    ScratchDir scratch_{"qv-archiver-lines"};
    std::string log_;
    std::string saved_path_;
    std::vector<std::string> runs_;
    // The program name a real archiver's command must begin with, set per row.
    std::string expected_program_;
};

// One directory, then names with glob characters, shell syntax, a non-UTF-8 byte, brackets and a
// quote.
const std::vector<Item> Hostile = {{"dir", true},     {"a*b"},      {";rm -rf ~qv-no-such-user"},
                                   {"$(x)"},          {"\xff.bin"}, {"x`y`"},
                                   {"Photo [1].jpg"}, {"q'uote"}};

// Builds the form describe_run gives: expected({"-d", A}, "x\n") is "-d|" + A + "#x\n".
std::string expected(std::initializer_list<std::string> words, const std::string& list = "") {
    std::string run;
    for (const std::string& word : words)
        run += (run.empty() ? "" : "|") + word;
    return run + "#" + list;
}

}  // namespace

TEST_F(ArchiverCommandLines, EveryNameReachesTheArchiverAsItIs) {
    const std::string A = Archive;
    // A row lists one run per command; the line-break row expects two, "a" through zip's list and
    // "new\nline" on its own line, since a line-based list cannot hold it.
    const std::vector<Row> rows = {
        {"zip extraction escapes patterns",
         ArchiverZip,
         Op::Extract,
         false,
         "",
         {{"Photo [1].jpg"}},
         {expected({"--z", A, "Photo \\[1\\].jpg"})}},
        {"unzip gets tagged names on its line, a directory as dir/*",
         ArchiverZip,
         Op::Extract,
         true,
         "",
         Hostile,
         {expected({"--z", A, "dir/*", "a\\*b", ";rm -rf ~qv-no-such-user", "$(x)", "\xff.bin", "x`y`",
                    "Photo \\[1\\].jpg", "q'uote"})}},
        {"a member beginning with - is escaped for unzip",
         ArchiverZip,
         Op::Extract,
         false,
         "",
         {{"-x"}},
         {expected({"--z", A, "\\-x"})}},
        {"zip deletes tagged members through a literal list",
         ArchiverZip,
         Op::Delete,
         true,
         "sub/",
         Hostile,
         {expected(
             {"-d", A, "-nw", "-@"},
             "sub/dir\nsub/a*b\nsub/;rm -rf ~qv-no-such-user\nsub/$(x)\nsub/\xff.bin\nsub/x`y`\nsub/Photo "
             "[1].jpg\nsub/q'uote\n")}},
        {"a name with a line break leaves the line-based list",
         ArchiverZip,
         Op::Delete,
         true,
         "",
         {{"a"}, {"new\nline"}},
         {expected({"-d", A, "-nw", "-@"}, "a\n"), expected({"-d", A, "new\nline"})}},
        {"files on disk beginning with - are ./-name",
         ArchiverZip,
         Op::Add,
         false,
         "",
         {{"-x"}},
         {expected({"-r", A, "./-x"})}},
        {"zip adds tagged files through its list",
         ArchiverZip,
         Op::Add,
         true,
         "",
         {{"dir", true}, {"-x"}, {"a*b"}},
         {expected({"-r", A, "-nw", "-@"}, "dir\n./-x\na*b\n")}},
        {"tar takes a member beginning with - from a NUL list",
         ArchiverTar,
         Op::Extract,
         false,
         "",
         {{"-x"}},
         {expected({"-xf", A, "--null", "--files-from=LIST"}, std::string("-x") + '\0')}},
        {"tar's NUL list holds line breaks, with / prefixes",
         ArchiverTar,
         Op::Extract,
         true,
         "d/",
         {{"dir", true}, {"new\nline"}, {"a*b"}},
         {expected({"-xf", A, "--null", "--files-from=LIST"},
                   std::string("d/dir") + '\0' + "d/new\nline" + '\0' + "d/a*b" + '\0')}},
        {"tar deletes one member literally",
         ArchiverTar,
         Op::Delete,
         false,
         "",
         {{"Photo [1].jpg"}},
         {expected({"--delete", "-f", A, "Photo [1].jpg"})}},
        {"7z takes names literally with -spd",
         Archiver7zip,
         Op::Add,
         false,
         "",
         {{"a*b"}},
         {expected({"a", A, "-spd", "a*b"})}},
        {"7z gets a member beginning with - in its list",
         Archiver7zip,
         Op::Extract,
         false,
         "",
         {{"-x"}},
         {expected({"x", A, "-spd", "@LIST"}, "-x\n")}},
        {"7z deletes a name with a line break on its line",
         Archiver7zip,
         Op::Delete,
         false,
         "",
         {{"new\nline"}},
         {expected({"d", A, "-spd", "new\nline"})}},
        {"lha gets tagged names and dir/* on its line",
         ArchiverLharc,
         Op::Extract,
         true,
         "",
         {{"dir", true}, {"x y"}},
         {expected({"x", A, "dir/*", "x y"})}},
        {"arj reads a member beginning with - from its ! list, escaped",
         ArchiverArj,
         Op::Delete,
         false,
         "",
         {{"-x"}},
         {expected({"d", "-y", "-p1", "-r", A, "!LIST"}, "\\-x\n")}},
        {"arj escapes the patterns of a member on its line",
         ArchiverArj,
         Op::Extract,
         false,
         "d/",
         {{"Photo [1].jpg"}},
         {expected({"x", "-y", "-p1", "-r", A, "d/Photo \\[1\\].jpg"})}},
        {"arj escapes the patterns of the files it adds",
         ArchiverArj,
         Op::Add,
         true,
         "",
         {{"d*r", true}, {"Photo [1].jpg"}, {"-x"}},
         {expected({"a", A, "!LIST"}, "d\\*r/*\nPhoto \\[1\\].jpg\n./-x\n")}},
        {"lha cannot be given a member beginning with -",
         ArchiverLharc,
         Op::Extract,
         false,
         "",
         {{"-x"}, {"ok"}},
         {expected({"x", A, "ok"})},
         {"This archiver cannot be given a name beginning with \"-\"|-x"}},
        {"rar's list escapes patterns, it has no literal mode",
         ArchiverRar,
         Op::Extract,
         true,
         "",
         {{"Photo [1].jpg"}, {"dir", true}},
         {expected({"x", "-std", A, "@LIST"}, "Photo \\[1\\].jpg\ndir\n")}},
        {"unace adds through its list",
         ArchiverAce,
         Op::Add,
         true,
         "",
         {{"dir", true}, {"-x"}},
         {expected({"a", "-r", A, "@LIST"}, "dir\n./-x\n")}},
        {"ha deletes on its line with dir/*",
         ArchiverHa,
         Op::Delete,
         true,
         "",
         {{"dir", true}, {"$(x)"}},
         {expected({"d", A, "dir/*", "$(x)"})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // The recorded commands, messages and runs are cleared so each row is compared alone.
        commands_.clear();
        messages_.clear();
        runs_.clear();
        std::vector<JobItem> items;
        for (const Item& item : row.items)
            items.push_back(JobItem{name_of(item.name), item.directory});
        const ArchiverJob job = archiver_job(row.type, row.op, Westring(Archive), Westring(row.prefix));
        // The expected program is the type's Extract template up to its first blank.
        expected_program_ = std::string(config.Archiver[row.type].Extract.c_str(),
                                        config.Archiver[row.type].Extract.chr(' '));
        // ZIP extraction uses a different program from ZIP's other operations, so those expect
        // "zip".
        if (row.type == ArchiverZip && row.op != Op::Extract)
            expected_program_ = "zip";
        EXPECT_EQ(ExecMultiFile(job, items, row.several), 0);
        EXPECT_EQ(runs_, row.runs);
        // The lha row expects its refusal of "-x" while "ok" still runs.
        EXPECT_EQ(messages_, row.messages);
    }
}
