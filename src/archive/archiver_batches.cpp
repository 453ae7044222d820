/*
 * Runs one configured archiver command over a set of job items, choosing for each item between a
 * list file and names on the command line. archiver_job fills an ArchiverJob from a type's
 * configured programs, and ExecMultiFile hands it to Batches. Batches routes the items, runs at
 * most one list-file command, and then runs command lines split to stay under ArchiverLineLimit.
 * Items whose command returns 0 are marked done. The first nonzero status is kept and stops later
 * command lines, while refused items only get a message and stay not done.
 */
#include "archive/archiver_batches.h"

#include <unistd.h>

#include <cerrno>

#include <string>

#include "archive/archiver_commands.h"
#include "archive/archiver_run.h"
#include "archive/private_copy.h"
#include "core/oserror.h"
#include "core/strutil.h"
#include "exec/tmp_files.h"
#include "tui/config.h"

namespace {

enum class Route { ListFile, CommandLine, Refused };

class Batches {
public:
    Batches(const ArchiverJob& job, std::vector<JobItem>& items, bool several)
        : job_(job), naming_(archiver_naming(job.type)), items_(items), several_(several) {}

    int run() {
        std::vector<JobItem*> listed, on_line;
        for (JobItem& item : items_) {
            switch (route(item)) {
            case Route::ListFile:
                listed.push_back(&item);
                break;
            case Route::CommandLine:
                on_line.push_back(&item);
                break;
            case Route::Refused:
                archiver_hooks().message(L"This archiver cannot be given a name beginning with \"-\"",
                                         item.name);
                break;
            }
        }
        if (!listed.empty())
            note(run_list_file(listed));
        if (!on_line.empty() && status_ == 0)
            run_command_lines(on_line);
        return status_;
    }

private:
    Westring path_of(const JobItem& item) const {
        Westring path = job_.prefix + item.name;
        // Only names being added get "./" before a leading "-", so they are not read as switches.
        // A member name must match its stored form and is left as it is.
        if (!job_.members && path[0] == L'-')
            path = Westring(L"./") + path;
        return path;
    }
    bool dash_member(const JobItem& item) const { return job_.members && path_of(item)[0] == L'-'; }
    bool fits_list_file(const JobItem& item) const {
        // A name with a line break fits only a NUL-separated list, since a line-separated list
        // would split it.
        return !job_.list_switch.empty() && (naming_.nul_separated_list || item.name.chr(L'\n') < 0);
    }
    bool escaped() const { return (job_.members || naming_.patterns_on_disk) && naming_.escapes_patterns; }

    Route route(const JobItem& item) const {
        // For example, extracting one item named "-x" with no list switch, no escaping and no "--"
        // support is Refused. With a list switch, the same item goes into a list file even when
        // several_ is false.
        if (fits_list_file(item) && (several_ || dash_member(item)))
            return Route::ListFile;
        if (!dash_member(item) || escaped() || naming_.accepts_end_of_options)
            return Route::CommandLine;
        return Route::Refused;
    }

    int run_command(const Westring& names) const {
        // When a command rewrites the archive with an archiver that leaves a backup, it runs
        // through RunOnPrivateCopy and is given the copy's path instead of the archive.
        if (!job_.rewrites_archive || !naming_.leaves_backup)
            return RunArchiveCommand(job_.command, job_.archive, names);
        return RunOnPrivateCopy(job_.archive, [this, &names](const Westring& copy) {
            return RunArchiveCommand(job_.command, copy, names);
        });
    }

    void note(int status) {
        // Only the first nonzero status is kept.
        if (status_ == 0)
            status_ = status;
    }

    int run_list_file(const std::vector<JobItem*>& listed) {
        // Names are not escaped when the list is given with a literal switch.
        const bool escape = escaped() && !naming_.list_literal_switch;
        const char end = naming_.nul_separated_list ? '\0' : '\n';
        std::string bytes;
        for (const JobItem* item : listed) {
            // A NUL-separated list's names may hold line breaks: its
            // archivers' directory patterns have no blanks to turn into them.
            const Westring text =
                pentry2cmd(Westring(), item->directory, path_of(*item), job_.dir_pattern, true, escape);
            bytes += text.ToUTF8().c_str();
            bytes += end;
        }
        Westring list;
        const int fd = CreateTmpFile(list);
        if (fd < 0) {
            archiver_hooks().message(GetOSErrorMessage(errno), L"Unable to create temporary file");
            return -1;
        }
        const bool written = write_all(fd, bytes);
        close(fd);
        int status = -1;
        if (written) {
            Westring names = ShellEscape(job_.list_switch) + QuoteName(list);
            if (naming_.list_literal_switch)
                names = Westring(naming_.list_literal_switch) + L" " + names;
            status = run_command(names);
        }
        // The list file is removed whether or not the command ran, and on success every listed
        // item is marked done.
        unlink(list.ToUTF8().c_str());
        if (status == 0)
            for (JobItem* item : listed)
                item->done = true;
        return status;
    }

    static bool write_all(int fd, const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
            if (n <= 0)
                return false;
            at += std::size_t(n);
        }
        return true;
    }

    Westring line_start(const std::vector<JobItem*>& on_line) const {
        Westring start;
        if (naming_.line_literal_switch)
            start = Westring(naming_.line_literal_switch) + L" ";
        if (naming_.accepts_end_of_options && !escaped())
            for (const JobItem* item : on_line)
                if (dash_member(*item))
                    return start + L"-- ";
        return start;
    }

    void run_command_lines(const std::vector<JobItem*>& on_line) {
        const Westring start = line_start(on_line);
        // fixed is the length of the command with its placeholders filled and no names added.
        const int fixed = FillArchiverPlaceholders(job_.command, QuoteName(job_.archive), start).strlen();
        Westring names;
        std::vector<JobItem*> batch;
        for (JobItem* item : on_line) {
            const Westring word =
                pentry2cmd(Westring(), item->directory, path_of(*item), job_.dir_pattern, false, escaped());
            // For example, fixed 40, names 100 and a word of 20 with limit 160 give 161, so the
            // batch runs first. The first word of a batch is always taken, even when it alone
            // reaches the limit.
            if (!batch.empty() && fixed + names.strlen() + 1 + word.strlen() >= ArchiverLineLimit) {
                // A failed batch stops the remaining names, which stay not done.
                if (!run_batch(start, names, batch))
                    return;
                names = Westring();
            }
            names += names.empty() ? word : Westring(L" ") + word;
            batch.push_back(item);
        }
        run_batch(start, names, batch);
    }

    bool run_batch(const Westring& start, const Westring& names, std::vector<JobItem*>& batch) {
        const int status = run_command(start + names);
        note(status);
        if (status == 0)
            for (JobItem* item : batch)
                item->done = true;
        batch.clear();
        return status == 0;
    }

    const ArchiverJob& job_;
    const ArchiverNaming& naming_;
    std::vector<JobItem>& items_;
    bool several_;
    int status_ = 0;
};

}  // namespace

// members is true for every operation but Add, and rewrites_archive for every operation but
// Extract. The list switch and directory pattern come from Compress for every operation but
// Extract, Delete included.
ArchiverJob archiver_job(int type, ArchiverOperation operation, const Westring& archive,
                         const Westring& prefix) {
    const qv::ArchiverRecord& programs = config.Archiver[type];
    const bool extract = operation == ArchiverOperation::Extract;
    ArchiverJob job;
    job.type = type;
    job.archive = archive;
    job.prefix = prefix;
    job.members = operation != ArchiverOperation::Add;
    job.rewrites_archive = operation != ArchiverOperation::Extract;
    job.command = Westring(extract                               ? programs.Extract
                           : operation == ArchiverOperation::Add ? programs.Compress
                                                                 : programs.Delete);
    job.list_switch = Westring(extract ? programs.ExtractListfileSwitch : programs.CompressListfileSwitch);
    job.dir_pattern = Westring(extract ? programs.ExtractDirSpec : programs.CompressDirSpec);
    return job;
}

// When several is true, every item that fits a list file goes into one.
int ExecMultiFile(const ArchiverJob& job, std::vector<JobItem>& items, bool several) {
    return Batches(job, items, several).run();
}
