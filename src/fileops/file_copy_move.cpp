/*
 * Runs the copy or move command on a panel's tagged entries or on the entry under the cursor.
 * file_copy_move resets the per-command answers, then copy_single or copy_tagged takes the given
 * target or asks for one, resolves it against the source panel's path and has du count directory
 * sizes for the progress total. Each entry then goes through Command::Run. Command holds the
 * progress status and the description file that every entry of the command shares, and its Start
 * must run before the first Run. Afterwards the descriptions are closed, the tree is written once,
 * the progress window is dropped and the panels are re-read, whether the command finished or was
 * cancelled.
 */
#include "fileops/file_copy_move.h"

#include <sys/stat.h>

#include <cstdio>
#include <cwchar>
#include <memory>

#include "console/console.h"
#include "console/events.h"
#include "core/numfmt.h"
#include "core/pathresolve.h"
#include "core/thread.h"
#include "fileops/copy_dialog.h"
#include "fileops/copy_file.h"
#include "fileops/copy_status.h"
#include "fileops/copy_target.h"
#include "fileops/descriptions.h"
#include "fileops/du.h"
#include "fileops/file_globals.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/read_panel.h"
#include "panels/selection.h"
#include "panels/tree_panel.h"
#include "tui/msgbox.h"

namespace {

// Width, in columns, that the entry's name is collapsed to inside the single-entry prompt.
constexpr int PromptNameColumns = 55;

bool ends_with_slash(const Westring& s) { return !s.empty() && s[s.strlen() - 1] == L'/'; }
// Compared as typed text, so ".." marks the target as a directory before any resolving.
bool is_dotdot_text(const Westring& s) { return std::wcscmp(s.c_str(), L"..") == 0; }
bool has_wildcards(const Westring& s) { return s.chr(L'*') >= 0 || s.chr(L'?') >= 0; }

// Follows symbolic links, so a link to a directory counts as one.
bool is_directory(const Westring& path) {
    struct stat st {};
    return stat(path.ToUTF8().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a symbolic link to a directory does not count; after a move only real directories
// are grafted into the tree.
bool is_real_directory(const Westring& path) {
    struct stat st {};
    return lstat(path.ToUTF8().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Character and block devices are accepted as targets for tagged entries without being
// directories.
bool is_device(const Westring& path) {
    struct stat st {};
    return stat(path.ToUTF8().c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

// Compares device and inode, so two spellings of one directory count as the same; false when
// either stat fails.
bool same_directory(const Westring& a, const Westring& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.ToUTF8().c_str(), &sa) == 0 && stat(b.ToUTF8().c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// When the other panel shows a file list and CopyMoveOwnName is clear, its path ending in a
// separator is the default, with the entry's name added only when nothing is tagged: the other
// panel at /tmp with "a.txt" current gives /tmp joined with "a.txt", and with tags /tmp alone.
// Otherwise the default is the entry's own name.
Westring default_target(const PANEL& source, const PANEL& other, int flags) {
    const entry* e = source.current();
    const Westring name = e ? Westring(e->name()) : Westring();
    if (other.visible && other.is_file_list() && !(flags & CopyMoveOwnName))
        return other.path.AppendBackslash() + (source.tagged_count == 0 ? name : Westring());
    return name;
}

// Asks for the target; false when the user cancelled.
bool ask_target(PANEL* source, PANEL* other, const Westring& prompt, bool with_overwrite, bool single,
                Westring& target) {
    CCopyDlg dialog(source, other, prompt, target, with_overwrite, single);
    if (dialog.Process() != qv::DialogEnter)
        return false;
    target = dialog.target.trim();
    // The overwrite choice goes into the shared global, so every file of this command uses it.
    overwrite_mode = dialog.overwrite;
    return true;
}

// The count of directory sizes a copy needs for its total.
bool count_sizes(PANEL* source, const Westring& target, bool move) {
    // A move within one file system returns true without counting sizes; false from du means the
    // user cancelled.
    if (move && SameFS(*source, target))
        return true;
    return du(source, true);
}

// What the command shares with each entry.
struct Command {
    PANEL* source;
    bool move;
    copy_status status;
    DescriptionFile descriptions;

    // Returns the result of copy_file or move_file: 0 done, -1 cancelled, and other values for
    // failures the callers treat as skipped.
    int Run(const Westring& from, const Westring& to, int index, int count) {
        if (!move)
            return copy_file(from, to, index, count, &status, &descriptions);
        // Checked before moving, because afterwards the source path no longer exists.
        const bool directory = is_real_directory(from);
        const int result = move_file(from, to, index, count, &status, &descriptions);
        // The tree follows a moved directory; it is written once at the end.
        if (result == 0 && directory)
            graft(*source, from, to);
        return result;
    }
    // Must come before the first Run: it sets the progress total and start time and loads the
    // source directory's descriptions.
    void Start(std::uint64_t total) {
        status.total = static_cast<std::int64_t>(total);
        status.start = GetRelativeTime();
        descriptions.Load(source->path);
    }
};

// Returns the name the cursor goes to afterwards (a rename in place), or
// empty; -1 in cancelled when the user cancelled.
int copy_single(Command& command, PANEL* other, int flags, const Westring* given, Westring& rename_to) {
    PANEL* source = command.source;
    const entry* e = source->current();
    // No entry, or the parent entry, is nothing to copy: 0, not a cancel.
    if (!e || e->is_parent())
        return 0;
    const Westring name = e->name();
    const Westring from = source->full_path(e->name());
    Westring target = given ? *given : default_target(*source, *other, flags);
    if (!given) {
        const Westring prompt = Westring(command.move ? L"Move/Rename" : L"Copy") + L" \"" +
                                collapse_path(name, PromptNameColumns) + L"\" to";
        if (!ask_target(source, other, prompt, e->is_directory(), true, target))
            return -1;
    }
    target = target.trim();
    // Decided from the typed text: a target of "..", or one ending in "/", puts the entry inside
    // that directory under its own name.
    const bool into = is_dotdot_text(target) || ends_with_slash(target);
    Westring resolved = target;
    if (ResolvePath(resolved, &source->path) != 0) {
        error(L"Invalid path", name);
        return 0;
    }
    Westring final_target;
    // Example: "backup/" typed in /home/u for "a.txt" resolves to /home/u/backup and gives
    // /home/u/backup/a.txt; any other target goes through editname with the source path.
    if (into)
        final_target = resolved.AppendBackslash() + name;
    else
        editname(from, resolved, final_target);
    if (!count_sizes(source, final_target, command.move))
        return -1;
    // The entry is looked up again after du rather than reusing e, and its size becomes the
    // progress total.
    const entry* counted = source->current();
    command.Start(counted ? counted->size : 0);
    const int result = command.Run(from, final_target, 1, 1);
    // A successful move whose target lies in the source's own directory is a rename in place, so
    // the cursor follows the new name.
    if (result == 0 && command.move && same_directory(final_target.path(), source->path))
        rename_to = final_target.filename();
    // Only -1 (cancel) is passed on; failures were already reported, so they end as 0.
    return result == -1 ? -1 : 0;
}

// Checks a target for tagged entries: a directory (or device), or a
// rename pattern in a directory.  Shows why not and answers false.
bool valid_tagged_target(const Westring& typed, const Westring& base, Westring& resolved) {
    // A trailing "/" or ".." means the target itself must be a directory, so no wildcard pattern
    // is looked for.
    const bool marked = ends_with_slash(typed) || is_dotdot_text(typed);
    resolved = typed;
    if (ResolvePath(resolved, &base) != 0) {
        error(L"Invalid path", typed);
        return false;
    }
    if (is_device(resolved))
        return true;
    const bool pattern = !marked && has_wildcards(resolved.filename());
    const Westring directory = pattern ? resolved.path() : resolved;
    if (is_directory(directory.empty() ? Westring(L"/") : directory))
        return true;
    error(marked || pattern ? L"Directory does not exist" : L"Destination must be a valid directory", typed);
    return false;
}

int copy_tagged(Command& command, PANEL* other, int flags, const Westring* given) {
    PANEL* source = command.source;
    Westring target = given ? *given : default_target(*source, *other, flags);
    if (!given) {
        char prompt[64];
        const int n = source->tagged_count;
        std::snprintf(prompt, sizeof prompt, "%s %d file%c to", command.move ? "Move" : "Copy", n,
                      n >= 2 ? 's' : ' ');
        if (!ask_target(source, other, Westring(prompt), true, false, target))
            return -1;
    }
    target = target.trim();
    Westring resolved;
    if (!valid_tagged_target(target, source->path, resolved))
        return 0;
    // The trailing separator is added back after resolving, so editname treats the target as a
    // directory.
    if (ends_with_slash(target) || is_dotdot_text(target))
        resolved = resolved.AppendBackslash();
    // SameFS is given a name inside the target directory, built by appending "x" to it.
    if (!count_sizes(source, resolved.AppendBackslash() + L"x", command.move))
        return -1;

    const int count = source->tagged_count;
    command.Start(source->tagged_bytes);
    // break_status is 1 while the loop runs; a value of 2 found after an entry, or Esc, ends the
    // command as cancelled, and it returns to 0 at the end.
    break_status = 1;
    // was_tagged is cleared on every entry first, so afterwards it marks exactly the entries this
    // command finished.
    for (int i = 0; i < source->count; ++i)
        source->entries[i]->was_tagged = false;
    int index = 0;
    int result = 0;
    for (int i = 0; i < source->count; ++i) {
        entry* e = source->entries[i];
        if (!e->tagged)
            continue;
        const Westring from = source->full_path(e->name());
        Westring final_target;
        editname(from, resolved, final_target);
        const int r = command.Run(from, final_target, ++index, count);
        if (r == 0) {
            // Only finished entries are untagged; failed or skipped ones stay tagged.
            tag(source, i, qv::TagOff);
            e->was_tagged = true;
        }
        if (r == -1) {
            result = -1;
            break;
        }
        if (break_status == 2 || check_esc()) {
            result = -1;
            break;
        }
    }
    break_status = 0;
    return result;
}

}  // namespace

int file_copy_move(PANEL* source, PANEL* other, int flags, const Westring* target) {
    // ResetFileGlobals clears case_filter, so the panel's value is copied only after the reset.
    ResetFileGlobals();
    case_filter = source->case_filter;
    // An empty panel returns before any dialog, without the cleanup below.
    if (source->count == 0)
        return 0;
    Command command{source, (flags & CopyMoveMove) != 0, {}, {}};
    Westring rename_to;
    const int result = source->tagged_count == 0 ? copy_single(command, other, flags, target, rename_to)
                                                 : copy_tagged(command, other, flags, target);
    // The cleanup runs after both success and cancel: descriptions and tree are written once for
    // the whole command.
    command.descriptions.Close();
    source->WriteTree();
    command.status.StopUpdate();
    command.status.SetWindow(nullptr);
    fwin.reset();
    panel_refresh();
    if (!rename_to.empty() && source->visible) {
        goto_fname(source, rename_to.c_str());
        qv::repaint_panel(*source);
    }
    return result;
}

int file_copy_move(int panel_index, int flags, const Westring* target) {
    // panel_index must be 0 or 1; the other panel is the opposite one.
    return file_copy_move(&panel_base[panel_index], &panel_base[1 - panel_index], flags, target);
}
