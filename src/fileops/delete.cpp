/*
 * Deletes files, directories and whole trees for the panel commands, and asks the user about
 * read-only names and about failures. delete_file and delete_dir open the parent of a path and act
 * on its last name through descriptor-relative calls. delete_tree asks once and hands over to
 * delete_tree2, whose TreeWalk empties the tree depth first and then calls delete_dir to remove
 * the top. Several things are shared between calls: the progress window and its width, the tree
 * nesting count, and the global del_all_RO answer. A batch therefore ends with delete_file in
 * DeleteCloseWindow mode, and each command resets del_all_RO before it starts. Names that are
 * really deleted also lose their descript.ion lines.
 */
#include "fileops/delete.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/events.h"
#include "core/dirfd.h"
#include "core/fsops.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "fileops/descriptions.h"
#include "fileops/file_globals.h"
#include "fileops/fs_error.h"
#include "fileops/tree_question.h"
#include "panels/mask.h"
#include "panels/panel.h"
#include "panels/tree_panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"
#include "tui/win.h"

namespace {

// ---- The deletion window, kept between the files of one batch.

constexpr int DeletionWindowMinWidth = 18;

// Null while nothing is being shown; it is rebuilt only when a name outgrows it, so a batch keeps
// one window.
std::unique_ptr<Win> deletion_window;
// Never below DeletionWindowMinWidth; it only grows during a batch and drops back when the window
// closes.
int deletion_window_width = DeletionWindowMinWidth;

// Only the outermost tree deletion asks.
int tree_nesting = 0;

Westring shown_name(const Westring& path) { return collapse_path(path, config.cols - 10); }

void show_deleting(const Westring& path) {
    const Westring name = shown_name(path);
    const int length = name.strlen();
    // A longer name than the window fits forces a rebuild, while a shorter one reuses the window
    // as it is.
    if (deletion_window && length > deletion_window_width)
        deletion_window.reset();
    if (!deletion_window) {
        deletion_window_width = std::max(deletion_window_width, length);
        // Example: a width of 18 and a 25-character name give a width of 25, and a window of 25 +
        // 1 + 4 = 30 columns, because odd widths are rounded up to even before the 4 is added.
        const int w = deletion_window_width + deletion_window_width % 2 + 4;
        const int colour = config.Colours[qv::MessagesColour];
        deletion_window = std::make_unique<Win>(-1, -4, w, 4, colour, colour);
        deletion_window->PutCentre(0, Westring(L"Deleting the file"));
    }
    // Row 1 is cleared before the new name is centred, so a shorter name leaves no tail of the
    // previous one.
    deletion_window->puts_at(0, 1, Westring());
    deletion_window->clreol();
    deletion_window->PutCentre(1, name);
}

void close_deletion_window() {
    deletion_window.reset();
    // Resetting the width lets the next batch start with a narrow window again.
    deletion_window_width = DeletionWindowMinWidth;
}

void ask_first(const BeforeQuestion& before_question) {
    if (before_question)
        before_question();
}

// The answer to a read-only question, with All and None remembered for the
// rest of the command.
char ask_read_only(const wchar_t* question, const Westring& path) {
    // All ('a') and None ('e') become 'y' and 's' for this name and are stored in del_all_RO, so
    // later read-only names in the same command go without a question; every other answer is
    // returned unchanged.
    const char answer = error(question, path, ButtonsOkCancelSkipAllNone);
    if (answer == 'a') {
        del_all_RO = ReadOnlyDeleteAll;
        return 'y';
    }
    if (answer == 'e') {
        del_all_RO = ReadOnlySkipAll;
        return 's';
    }
    return answer;
}

// What a fs_error answer means for a delete: retry (true), or the result.
bool retry_after_error(int err, const Westring& path, const BeforeQuestion& before_question, int& result) {
    ask_first(before_question);
    bool done = false;
    // The return is true when fs_error leaves done false, and every caller takes that as retry;
    // result is -1 only when err reads -1 after the call, otherwise 0.
    fs_error(err, done, path, Westring());
    result = err == -1 ? -1 : 0;
    return !done;
}

Westring join(const Westring& directory, const std::string& name) {
    Westring w;
    w.FromUTF8(name.c_str());
    return directory.AppendBackslash() + w;
}

// The directory part of an absolute or relative path and its last name.
void split_path(const Westring& path, Westring& directory, std::string& name) {
    // Examples: "/a/b" splits into "/a" and "b"; "/b" gives "/" because the slash is at index 0;
    // "b" with no slash gives "." and "b".
    const int slash = path.rchr(L'/');
    directory = slash < 0 ? Westring(L".") : slash == 0 ? Westring(L"/") : path.left(slash);
    name = path.mid(slash + 1).ToUTF8().c_str();
}

void forget_description(const Westring& path) {
    if (DescribableName(path.filename()))
        delete_desc(path, nullptr);
}

// ---- Files.

// Deletes name inside dir; path is how it is shown.
int delete_file_at(const DirFd& dir, const std::string& name, const Westring& path, int mode,
                   const BeforeQuestion& before_question) {
    // Each pass tries the whole delete again after the user answers retry.
    for (;;) {
        int err = DeleteAt(dir, name);
        if (err == 0)
            return 1;
        // For a partial target, a name that is already gone counts as nothing to clear, and no box
        // is shown.
        if (mode == DeletePartialTarget && (err == ENOENT || err == ENOTDIR))
            return 0;
        int result = 0;
        // Only a name this user may not write in a directory they may:
        // anything else would fail again however the user answered.
        const bool read_only = err == EACCES && !WritableAt(dir, name) && WritableAt(dir, ".");
        // Once None has been chosen, a read-only name is skipped without a question.
        if (read_only && del_all_RO == ReadOnlySkipAll)
            return 0;
        if (!read_only) {
            if (retry_after_error(err, path, before_question, result))
                continue;
            return result;
        }
        char answer = 'y';
        // Once All has been chosen, answer stays 'y' and no question is shown.
        if (del_all_RO != ReadOnlyDeleteAll) {
            ask_first(before_question);
            answer = ask_read_only(L"File is Read Only, Delete anyway?", path);
        }
        // Escape (27) or ' ' stop the whole command with -1; any answer other than 'y' skips just
        // this name.
        if (answer == 27 || answer == ' ')
            return -1;
        if (answer != 'y')
            return 0;
        // The second attempt uses UnlinkAt rather than DeleteAt.
        err = UnlinkAt(dir, name);
        if (err == 0)
            return 1;
        // The unlink itself failed: asking again could not change that.
        if (retry_after_error(err, path, before_question, result))
            continue;
        return result;
    }
}

// ---- Directories.

bool has_entries(const DirFd& dir) {
    DirNames names(dir);
    std::string name;
    // A directory counts as holding entries as soon as the listing yields a first name.
    return names.Next(name) == 0;
}

// Removes the empty directory name inside dir, asking about a read-only
// one.
// A directory removed leaves the trees of both panels (the node goes with
// everything below it).
void forget_in_trees(const Westring& path) {
    for (PANEL& p : panel_base)
        RemoveTreeEntry(p, path);
}

int remove_directory_at(const DirFd& dir, const std::string& name, const Westring& path,
                        const BeforeQuestion& before_question) {
    for (;;) {
        // Returns 1 when removed, 0 when left in place, and -1 when the user cancels; a success
        // also drops the node from both panels' trees.
        int err = RemoveDirAt(dir, name);
        if (err == 0) {
            forget_in_trees(path);
            return 1;
        }
        int result = 0;
        // A missing directory gets an OK-only message and counts as left in place.
        if (err == ENOENT || err == ENOTDIR) {
            ask_first(before_question);
            error(L"Directory does not exist, cannot delete", path, ButtonsOk);
            return 0;
        }
        // The read-only path is taken only when the directory itself is not writable; other EACCES
        // cases go to the fs_error box.
        if (err == EACCES && !WritableAt(dir, name)) {
            if (del_all_RO == ReadOnlySkipAll)
                return 0;
            char answer = 'y';
            if (del_all_RO != ReadOnlyDeleteAll) {
                ask_first(before_question);
                answer = ask_read_only(L"Directory is Read Only, Delete anyway?", path);
            }
            if (answer == 27 || answer == ' ')
                return -1;
            if (answer != 'y')
                return 0;
            DirFd child;
            struct stat st;
            // The directory is opened, its permission bits kept and owner write added; if any of
            // these steps fails, the message is shown and the directory stays.
            if (child.OpenChild(dir, name) != 0 || fstat(child.fd(), &st) != 0 ||
                fchmod(child.fd(), (st.st_mode & 07777) | S_IWUSR) != 0) {
                ask_first(before_question);
                error(L"Unable to clear Read Only flag", path, ButtonsOk);
                return 0;
            }
            if (RemoveDirAt(dir, name) == 0)
                return 1;
            // After a removal that still fails, del_all_RO goes back to ReadOnlyAsk, so an All
            // chosen earlier no longer answers without a question, and the whole removal is tried
            // again.
            del_all_RO = ReadOnlyAsk;
            continue;
        }
        if (retry_after_error(err, path, before_question, result))
            continue;
        return result;
    }
}

// ---- Trees.

class TreeWalk {
public:
    // A null mask matches every name.
    explicit TreeWalk(const wchar_t* mask) : mask_(mask ? mask : L"*") {}

    // Deletes what dir (shown as path) holds; false when abandoned.
    bool Walk(const DirFd& dir, const Westring& path) {
        // All names are gathered and the listing closed before anything is deleted, so deleting
        // never disturbs the directory being read.
        std::vector<std::string> names;
        {
            DirNames listing(dir);
            std::string name;
            while (listing.Next(name) == 0)
                names.push_back(name);
        }
        std::vector<Westring> deleted;
        bool described = false;
        for (const std::string& name : names) {
            // A break (break_status 2) or Escape abandons the walk between entries; false travels
            // up so that no parent directory is removed.
            if (break_status == 2 || check_esc())
                return false;
            const Westring shown = join(path, name);
            // descript.ion is never deleted by the walk itself; it is brought into step after the
            // other names have been handled.
            if (shown.filename() == DescriptionFileName) {
                described = true;
                continue;
            }
            // A negative result stops the walk; a positive one is remembered so the name's
            // description can be dropped.
            const int result = DeleteEntry(dir, name, shown);
            if (result < 0)
                return false;
            if (result > 0)
                deleted.push_back(shown);
        }
        if (described)
            KeepDescriptionsInStep(dir, path, deleted);
        return true;
    }

private:
    int DeleteEntry(const DirFd& dir, const std::string& name, const Westring& shown) {
        struct stat st;
        // An entry that vanished between the listing and the stat counts as left in place.
        if (StatAt(dir, name, st) != 0)
            return 0;  // gone meanwhile
        // Directories are never tested against the mask: their contents are walked, and the
        // directory goes only if that leaves it empty.
        if (S_ISDIR(st.st_mode)) {
            DirFd child;
            const int err = child.OpenChild(dir, name);
            if (err == 0) {
                if (!Walk(child, shown))
                    return -1;
                child.Close();
                // Example: a walk with mask "*.o" keeps a.c, so the directory still holds entries
                // and stays, with result 0.
                if (has_entries_at(dir, name))
                    return 0;  // names the mask kept, or the user skipped
                return remove_directory_at(dir, name, shown, {});
            }
            // Any other open failure gets a single fs_error box; its answer is taken once as 0 or
            // -1 and is not looped on.
            if (err != ELOOP && err != ENOTDIR) {
                int result = 0;
                retry_after_error(err, shown, {}, result);
                return result;
            }
            // Swapped for a link since the status was taken: the link
            // goes like a file, its target stays.
        }
        // Files and links are deleted only when the mask evaluates to exactly 1 for their last
        // name.
        if (mask_.eval(shown.filename().c_str()) != 1)
            return 0;
        show_deleting(shown);
        return delete_file_at(dir, name, shown, DeleteBatch, {});
    }

    static bool has_entries_at(const DirFd& dir, const std::string& name) {
        DirFd child;
        // A directory that cannot be opened counts as holding entries, so it is never removed.
        return child.OpenChild(dir, name) != 0 || has_entries(child);
    }

    // A directory that keeps nothing else loses its descriptions too;
    // otherwise the deleted names lose their lines.
    static void KeepDescriptionsInStep(const DirFd& dir, const Westring& path,
                                       const std::vector<Westring>& deleted) {
        // The directory is listed again after the deletions, so that only what survived is
        // counted.
        DirNames listing(dir);
        std::string name;
        bool others = false;
        while (listing.Next(name) == 0)
            if (!(join(path, name).filename() == DescriptionFileName))
                others = true;
        const std::string description_file = Westring(DescriptionFileName).ToUTF8().c_str();
        // When descript.ion is all that is left, unlinking it empties the directory, and the
        // caller can then remove it; for example, a directory holding a.txt, b.txt and
        // descript.ion whose two files were deleted ends up empty.
        if (!others) {
            UnlinkAt(dir, description_file);
            return;
        }
        // Otherwise each deleted name's line is removed, and delete_desc loads the file afresh for
        // every name.
        for (const Westring& gone : deleted)
            forget_description(gone);
    }

    qv::Mask mask_;
};

// path made absolute without the rules for typed text: it names an entry.
Westring absolute(const Westring& path) {
    // An absolute path only passes through RemoveBackslash.
    if (path[0] == L'/')
        return path.RemoveBackslash();
    const Westring cwd = QvGetCwd();
    // When the working directory cannot be read, the result is empty; delete_dir then reports a
    // missing directory, and delete_tree2 does nothing.
    return cwd.empty() ? Westring() : cwd.AppendBackslash() + path.RemoveBackslash();
}

int open_parent(const Westring& path, DirFd& parent, std::string& name) {
    Westring directory;
    split_path(path, directory, name);
    // Returns 0 or the open error; name is filled in even when the open fails.
    return parent.Open(directory);
}

}  // namespace

int delete_file(const Westring& path, int mode, const BeforeQuestion& before_question) {
    if (mode == DeleteCloseWindow) {
        close_deletion_window();
        return 0;
    }
    // This sets the global del_all_RO, and it stays set for the rest of the command.
    if (mode == DeletePartialTarget)
        del_all_RO = ReadOnlyDeleteAll;
    // Only DeleteSingle and DeleteBatch show the window.
    if (mode != DeleteSilent && mode != DeletePartialTarget)
        show_deleting(path);
    int result = 0;
    // This loop retries opening the parent, while delete_file_at retries the delete itself.
    for (;;) {
        DirFd parent;
        std::string name;
        const int err = open_parent(path, parent, name);
        if (err == 0) {
            result = delete_file_at(parent, name, path, mode, before_question);
            break;
        }
        if (mode == DeletePartialTarget && (err == ENOENT || err == ENOTDIR))
            break;
        if (!retry_after_error(err, path, before_question, result))
            break;
    }
    // A description is dropped only after a real deletion, never after a skip or a cancel.
    if (result > 0)
        forget_description(path);
    // DeleteBatch leaves the window open for the caller's closing DeleteCloseWindow call.
    if (mode == DeleteSingle)
        close_deletion_window();
    return result;
}

int delete_dir(const Westring& given, const wchar_t* mask, const BeforeQuestion& before_question) {
    const Westring path = absolute(given);
    DirFd parent;
    std::string name;
    int result = 0;
    for (;;) {
        // An empty path, from an unreadable working directory, is reported like a missing
        // directory; the message shows the name as given.
        const int err = path.empty() ? ENOTDIR : open_parent(path, parent, name);
        if (err == 0)
            break;
        if (err == ENOENT || err == ENOTDIR) {
            ask_first(before_question);
            error(L"Directory does not exist, cannot delete", given, ButtonsOk);
            return 0;
        }
        if (!retry_after_error(err, path, before_question, result))
            return result;
    }
    DirFd dir;
    // A non-empty directory goes to delete_tree, which asks and reports its own errors without
    // before_question; a directory that cannot be opened falls through to remove_directory_at,
    // which reports the failure.
    if (dir.OpenChild(parent, name) == 0 && has_entries(dir))
        return delete_tree(path, mask);
    dir.Close();
    result = remove_directory_at(parent, name, path, before_question);
    if (result > 0)
        forget_description(path);
    return result;
}

int delete_tree(const Westring& path, const wchar_t* mask) {
    // A call nested inside delete_tree2 returns 0 without asking; when names the mask kept are
    // still in the top directory, it therefore stays without a second question.
    if (tree_nesting > 0)
        return 0;
    // The question is skipped when Confirmations switches it off or del_all_trees is already set.
    if (!(config.Confirmations & ConfirmDeleteTreeOff) && !del_all_trees && !confirm_tree_deletion(path))
        return -1;
    return delete_tree2(path, mask) ? -1 : 1;
}

int delete_tree2(const Westring& given, const wchar_t* mask) {
    const Westring path = absolute(given);
    DirFd dir;
    if (path.empty() || dir.Open(path, false) != 0)
        return 0;
    // The count is raised before the walk so that the closing delete_dir, which reaches
    // delete_tree on a non-empty top, does not ask again.
    ++tree_nesting;
    TreeWalk walk(mask);
    const bool finished = walk.Walk(dir, path);
    dir.Close();
    int result = 0;
    // The top directory is removed only after a walk that finished.
    if (finished)
        result = delete_dir(path, mask);
    // The walk's window goes with the outermost tree, whoever called.
    if (--tree_nesting == 0)
        close_deletion_window();
    // Example: an abandoned walk, or a delete_dir that returns -1, gives 1, which delete_tree
    // turns into -1; a top removed or kept gives 0.
    return !finished || result < 0;
}
