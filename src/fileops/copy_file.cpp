// One entry of a copy or move command: its place in the progress window,
// the questions about what is in the way, and the retries.
#include "fileops/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "fileops/copy_interaction.h"
#include "fileops/copy_status.h"
#include "fileops/descriptions.h"
#include "fileops/file_globals.h"
#include "tui/msgbox.h"

namespace {

// By default links are not followed, so a link is judged as itself. target_is_current passes 0 to
// look through links.
bool status_of(const FilePlace& place, struct stat& st, int flags = AT_SYMLINK_NOFOLLOW) {
    return fstatat(place.dir, place.name.c_str(), &st, flags) == 0;
}

bool same_file(const FilePlace& a, const FilePlace& b) {
    struct stat sa {};
    struct stat sb {};
    // False when either name cannot be examined.
    return status_of(a, sa) && status_of(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// With If Older: a target whose time stamp is not older than the source's
// counts as done.  Both stamps must be readable.
bool target_is_current(const FilePlace& s, const FilePlace& t) {
    struct stat ss {};
    struct stat ts {};
    if (!status_of(s, ss, 0) || !status_of(t, ts, 0) || !S_ISREG(ts.st_mode))
        return false;
    // Seconds first, then nanoseconds, and equal stamps count as current. Example: source 100.5 s
    // and target 100.5 s means done; target 99.9 s means copy.
    if (ts.st_mtim.tv_sec != ss.st_mtim.tv_sec)
        return ts.st_mtim.tv_sec > ss.st_mtim.tv_sec;
    return ts.st_mtim.tv_nsec >= ss.st_mtim.tv_nsec;
}

bool target_exists_as_file(const FilePlace& t) {
    struct stat st {};
    // Anything but a directory counts, including a link, which is not followed.
    return status_of(t, st) && !S_ISDIR(st.st_mode);
}

// A rename that never replaces what is there, unless asked to.
int rename_place(const FilePlace& s, const FilePlace& t, bool replace) {
    if (replace)
        return renameat(s.dir, s.name.c_str(), t.dir, t.name.c_str()) == 0 ? 0 : errno;
    // RENAME_NOREPLACE makes the kernel refuse when the target exists.
    if (renameat2(s.dir, s.name.c_str(), t.dir, t.name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the flag is not supported there, so the code falls back to an
    // existence check and then a plain rename.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (status_of(t, st))
        return EEXIST;
    return renameat(s.dir, s.name.c_str(), t.dir, t.name.c_str()) == 0 ? 0 : errno;
}

// What to do with a target in the way.
enum class Step { Overwrite, Retry, Skip, Abandon, Done };

Step answer_overwrite(copy_status* status, const FilePlace& t, bool move) {
    // Always and Never answer without a question.
    if (overwrite_mode == OverwriteAlways)
        return Step::Overwrite;
    if (overwrite_mode == OverwriteNever)
        return Step::Skip;
    // A move gets no If Older button.
    const char answer = copy_question(status, L"File already exists, Overwrite?", t.path,
                                      move ? ButtonsOkCancelSkipAllNone : ButtonsOkCancelSkipAllNoneOlder);
    switch (answer) {
    case 'y':
        return Step::Overwrite;
    case 'a':
        overwrite_mode = OverwriteAlways;
        return Step::Overwrite;
    case 'e':
        overwrite_mode = OverwriteNever;
        return Step::Skip;
    case 'd':
        overwrite_mode = OverwriteIfOlder;
        // Retry lets the If Older test at the top of the loop in copy_place decide this entry.
        return Step::Retry;
    case 's':
        return Step::Skip;
    default:
        return Step::Abandon;
    }
}

// The source is open for writing.
Step answer_source_written(copy_status* status, const FilePlace& s, int& flags) {
    // -1 is a None answered earlier, so every later written-to source is skipped without asking.
    if (read_written_all == -1)
        return Step::Skip;
    const char answer =
        copy_question(status, L"File is open for writing, copy anyway?", s.path, ButtonsOkCancelSkipAllNone);
    switch (answer) {
    case 'a':
        // 1 is All, which copy_place turns into CopyEvenIfWritten for every later entry.
        read_written_all = 1;
        flags |= CopyEvenIfWritten;
        return Step::Retry;
    case 'y':
        flags |= CopyEvenIfWritten;
        return Step::Retry;
    case 'e':
        read_written_all = -1;
        return Step::Skip;
    case 's':
        return Step::Skip;
    default:
        return Step::Abandon;
    }
}

// A move onto an existing directory moves the source's entries into it
// and removes the emptied source: the walk of a copy into an existing
// directory, each entry moved.
int move_into_directory(const FilePlace& s, const FilePlace& t, copy_status* status, DescriptionFile* desc,
                        int flags) {
    // No overwrite and move on, and CopyInsideTree marks the source's entries as lying inside a
    // tree.
    return transfer_place(s, t, false, true, status, desc, flags | CopyInsideTree);
}

// How the next attempt at one entry goes.
struct Attempt {
    bool overwrite = false;
    bool renaming = false;  // a move within one file system is a rename
    int flags = 0;
};

// One try: 0, -1 abandon, or what went wrong (EXDEV while renaming: the
// move has to copy).
int try_once(const FilePlace& s, const FilePlace& t, bool move, copy_status* status, DescriptionFile* desc,
             const Attempt& attempt) {
    if (attempt.renaming) {
        struct stat st {};
        // A directory renamed below itself is refused before trying.
        if (status_of(s, st) && S_ISDIR(st.st_mode) && directory_into_itself(s, st, t)) {
            copy_question(status, L"Directory cannot be copied into itself", s.path, ButtonsOk);
            return -1;
        }
        const int r = rename_place(s, t, attempt.overwrite);
        if (r == 0)
            move_desc(s.path, t.path, desc);
        // After Break (break_status 2) a failed rename abandons the command. EXDEV still comes
        // back so the caller switches to copying.
        return r != 0 && r != EXDEV && break_status == 2 ? -1 : r;
    }
    if (status)
        status->StartUpdate();
    const int r = transfer_place(s, t, attempt.overwrite, move, status, desc, attempt.flags);
    if (r != 0 && status)
        status->StopUpdate();
    return r;
}

Step step_after_error(copy_status* status, int& err, const FilePlace& s, const FilePlace& t) {
    bool done = false;
    copy_fs_error(status, err, done, s.path, t.path);
    // Not done means retry. Done with err -1 means abandon, and any other done err becomes the
    // entry's result.
    return !done ? Step::Retry : err == -1 ? Step::Abandon : Step::Done;
}

// Something is where the target should go.
Step step_for_target_in_way(copy_status* status, int& err, const FilePlace& s, const FilePlace& t,
                            bool move) {
    struct stat ts {};
    const bool target_there = status_of(t, ts);
    if (same_file(s, t)) {
        const char answer = copy_question(status, L"File cannot overwrite itself", s.path, ButtonsOkCancel);
        // 27 is the Cancel answer, which abandons the command; any other answer skips this entry.
        return answer == 27 ? Step::Abandon : Step::Skip;
    }
    // When the target has vanished or is a directory, it is handled as a plain error.
    if (!target_there || S_ISDIR(ts.st_mode))
        return step_after_error(status, err, s, t);
    return answer_overwrite(status, t, move);
}

bool both_directories(const FilePlace& s, const FilePlace& t) {
    struct stat ss {};
    struct stat ts {};
    return status_of(s, ss) && S_ISDIR(ss.st_mode) && status_of(t, ts) && S_ISDIR(ts.st_mode);
}

int copy_or_move(const Westring& source, const Westring& target, int index, int count, bool move,
                 copy_status* status, DescriptionFile* desc) {
    OpenedPlace s, t;
    // Both paths are opened first. A failure is reported once and returned whatever the user
    // answered.
    int err = s.Open(source);
    if (err == 0)
        err = t.Open(target);
    if (err != 0) {
        bool done = false;
        copy_fs_error(status, err, done, source, target);
        return err;
    }
    return copy_place(s.place(), t.place(), index, count, move, status, desc, 0);
}

}  // namespace

int copy_place(const FilePlace& s, const FilePlace& t, int index, int count, bool move, copy_status* status,
               DescriptionFile* desc, int flags) {
    // Saved so that an interruption inside this entry does not carry over, unless it was Break.
    const int saved_break = break_status;
    ShowCopyEntry(status, s.path, t.path, index, count, move);
    Attempt attempt;
    attempt.renaming = move;
    attempt.flags = flags | (read_written_all == 1 ? CopyEvenIfWritten : 0);
    int result = 0;
    for (;;) {
        // If Older is checked on each pass until overwrite is set. A current target ends the entry
        // with result 0, and an older one is overwritten.
        if (!attempt.overwrite && overwrite_mode == OverwriteIfOlder && target_exists_as_file(t)) {
            if (target_is_current(s, t))
                break;
            attempt.overwrite = true;
        }
        int r = try_once(s, t, move, status, desc, attempt);
        // A rename across file systems switches to copying and retries at once.
        if (r == EXDEV && attempt.renaming) {
            attempt.renaming = false;
            continue;
        }
        // Success, abandon, EIO and a skip end the entry without further questions.
        if (r == 0 || r == -1 || r == EIO || r == CopySkipped) {
            result = r;
            break;
        }
        Step step;
        // A move onto an existing directory merges into it instead of asking.
        if ((r == EEXIST || r == ENOTEMPTY) && move && !same_file(s, t) && both_directories(s, t)) {
            result = move_into_directory(s, t, status, desc, flags);
            break;
        } else if (r == EEXIST || r == ENOTEMPTY) {
            step = step_for_target_in_way(status, r, s, t, move);
        } else if (r == CopySourceWritten) {
            step = answer_source_written(status, s, attempt.flags);
        } else {
            step = step_after_error(status, r, s, t);
        }
        if (step == Step::Overwrite)
            attempt.overwrite = true;
        else if (step != Step::Retry) {
            // Skip becomes CopySkipped, Abandon becomes -1, and Done keeps the errno value left by
            // the error dialog.
            result = step == Step::Skip ? CopySkipped : step == Step::Abandon ? -1 : r;
            break;
        }
    }
    // break_status 2 is kept so the whole command stops.
    if (break_status != 2)
        break_status = saved_break;
    return result;
}

int copy_file(const Westring& source, const Westring& target, int index, int count, copy_status* status,
              DescriptionFile* desc) {
    return copy_or_move(source, target, index, count, false, status, desc);
}

int move_file(const Westring& source, const Westring& target, int index, int count, copy_status* status,
              DescriptionFile* desc) {
    return copy_or_move(source, target, index, count, true, status, desc);
}
