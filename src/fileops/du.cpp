/*
 * Counts the files and bytes under directories, storing each directory's total in its panel entry
 * and, where the panel has one, in its directory tree. du picks the tagged directories or the
 * current one, opens a progress window and calls count_entry for each; count_entry sends archives
 * to the archive layer and real directories to dirUsage. dirUsage walks the tree recursively
 * through descriptors opened relative to their parent, adding into atomic counters. A periodic
 * task repaints those counters and the directory being read, which the walk publishes under a
 * mutex.
 */
#include "fileops/du.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "console/console.h"
#include "console/events.h"
#include "core/directory_walk.h"
#include "core/numfmt.h"
#include "core/periodic_task.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "panels/tree_panel.h"
#include "tui/config.h"
#include "tui/dialog.h"

namespace {

constexpr int WindowWidth = 54;
constexpr int WindowHeight = 8;
constexpr int PathColumns = 50;
// The statistics are repainted every 100 milliseconds while a count runs.
constexpr int StatisticsIntervalMs = 100;

// Break (status 2) or Esc abandons the count; Esc is only polled when a console exists.
bool abandoned() { return break_status == 2 || (console && check_esc()); }

// One count through a directory tree.
struct UsageWalk {
    // Counters shared with the window, whose periodic task reads them while the walk adds to them.
    DirectoryUsage& usage;
    DirectoryReadHook reading;
    void* context;
    CTree* tree;
    // Decides which directories are entered; a refused one adds nothing and is not counted as
    // unreadable.
    DirectoryWalkGuard guard;
};

// The node of a subdirectory below node, made when missing; null when the
// tree does not reach that deep.
TREENODE* child_node(UsageWalk& walk, TREENODE* node, const Westring& name) {
    // A null node stays null for every level below it, so once the tree is left or MaxTreeDepth is
    // reached no deeper totals are kept. A new node marks the tree changed so it is written later.
    if (!node)
        return nullptr;
    if (TREENODE* child = node->FindChild(name.c_str()))
        return child;
    if (node->depth >= MaxTreeDepth)
        return nullptr;
    TREENODE* child = new_tree_node(name);
    node->InsertChild(child);
    walk.tree->changed = true;
    return child;
}

// Lists the open directory dir (its path for the hook), recursing into
// subdirectories, and adds its bytes to total; false when abandoned.
bool count_directory(UsageWalk& walk, int dir, const Westring& path, TREENODE* node, std::uint64_t& total) {
    // The hook sees each directory before the guard decides on it.
    if (walk.reading)
        walk.reading(walk.context, path);
    if (!walk.guard.Admit(dir))
        return !abandoned();
    // fdopendir takes over the descriptor it is given and closedir closes it, so the listing works
    // on a duplicate; dir itself stays open for openat and is closed by the caller.
    const int listing = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* d = listing < 0 ? nullptr : fdopendir(listing);
    if (!d) {
        if (listing >= 0)
            close(listing);
        ++walk.usage.unreadable;
        return !abandoned();
    }
    std::uint64_t bytes = 0;
    std::vector<std::string> subdirectories;
    // Subdirectory names are gathered here and entered only after closedir, so no listing stream
    // stays open during the recursion.
    while (const dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        // DT_DIR is taken without a stat; other types, DT_UNKNOWN included, are settled by fstatat
        // without following links. An entry that cannot be stated is skipped without being
        // counted.
        if (e->d_type == DT_DIR) {
            subdirectories.emplace_back(e->d_name);
            continue;
        }
        struct stat st {};
        if (fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            subdirectories.emplace_back(e->d_name);
            continue;
        }
        ++walk.usage.files;
        // Links count as files but add no bytes.
        if (!S_ISLNK(st.st_mode))
            bytes += static_cast<std::uint64_t>(st.st_size);
    }
    closedir(d);
    // Only this directory's own files go into the shared counter here; each subdirectory adds its
    // own, so every file's bytes enter usage once.
    walk.usage.bytes += bytes;
    if (abandoned())
        return false;
    for (const std::string& name : subdirectories) {
        // O_NOFOLLOW makes a subdirectory replaced by a link fail to open, so it is counted as
        // unreadable rather than followed. The directory is counted whether or not it opens.
        const int sub = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ++walk.usage.directories;
        if (sub < 0) {
            ++walk.usage.unreadable;
            continue;
        }
        Westring wide;
        wide.FromUTF8(name.c_str(), name.size());
        std::uint64_t below = 0;
        const bool going_on =
            count_directory(walk, sub, path.AppendBackslash() + wide, child_node(walk, node, wide), below);
        close(sub);
        // bytes grows into this directory's full total. Example: own files of 10 and 20 bytes and
        // one subdirectory holding 5 give 35.
        bytes += below;
        // An abandoned count returns before the node is touched, so only directories counted
        // completely get their total stored.
        if (!going_on)
            return false;
    }
    if (node && node->size != static_cast<std::int64_t>(bytes)) {
        node->size = static_cast<std::int64_t>(bytes);
        walk.tree->changed = true;
    }
    total += bytes;
    return true;
}

// The window and its statistics thread.
class UsageWindow {
public:
    explicit UsageWindow(const DirectoryUsage& usage)
        : usage_(usage), dialog_(-1, -4, WindowWidth, WindowHeight, config.Colours[qv::MessagesColour]) {
        dialog_.AddStaticText(-1, -1, Westring(L" Reading Directories "));
        dialog_.Draw();
        // Paints once before the task starts, so the figures are on screen from the first moment.
        Paint();
        thread_.Start([this] { Paint(); }, StatisticsIntervalMs);
    }
    // Stops the task before the dialog it paints into is destroyed.
    ~UsageWindow() { thread_.Stop(); }

    // Has the DirectoryReadHook signature with the window as context; it runs while the periodic
    // task may be painting, hence the lock.
    static void Reading(void* self, const Westring& path) {
        auto* window = static_cast<UsageWindow*>(self);
        std::lock_guard lock(window->mutex_);
        window->directory_ = path;
    }

    // Keeps the last figures on screen until OK.
    void Pause() {
        // The task is stopped first so it cannot paint while the dialog waits for OK.
        thread_.Stop();
        {
            std::lock_guard lock(mutex_);
            directory_ = Westring();
        }
        Paint();
        dialog_.AddOkCancel(-1, -1, 1);
        dialog_.Draw();
        dialog_.Process();
    }

private:
    void Paint() {
        Westring directory;
        {
            std::lock_guard lock(mutex_);
            directory = directory_;
        }
        const int inner = dialog_.InnerWidth();
        dialog_.puts_at(1, 1,
                        (L"Directories: " + itoa_comma(usage_.directories.load(), 16) + L"   Files: " +
                         itoa_comma(usage_.files.load(), 16))
                            .pad(inner - 1));
        dialog_.puts_at(1, 2, (L"Total Size: " + itoa_comma(usage_.bytes.load(), 20)).pad(inner - 1));
        dialog_.puts_at(1, 4, collapse_path(directory, PathColumns).pad(PathColumns));
    }

    const DirectoryUsage& usage_;
    Dialog dialog_;
    std::mutex mutex_;
    Westring directory_;
    PeriodicTask thread_;
};

// Links to directories and the parent entry are never counted.
bool countable(const entry& e) { return e.is_directory() && !e.is_link() && !e.is_parent(); }

// Counts the panel's directory entry into usage, its total kept in the
// panel's tree; false when the user abandoned the count.
bool count_entry(PANEL& panel, const entry& e, DirectoryUsage& usage, UsageWindow& window) {
    const Westring path = panel.full_path(e.name());
    CTree* tree = panel_tree(panel);
    TREENODE* node = tree ? tree->Find(path) : nullptr;
    // An archive is counted by the archive layer instead of the file system, and is shown in the
    // window as one directory read.
    if (panel.archive) {
        UsageWindow::Reading(&window, path);
        qv::upper_layers().archive_usage(*panel.archive, panel.archive->LevelOf(path), usage);
        if (node)
            node->size = static_cast<std::int64_t>(usage.bytes.load());
        return !abandoned();
    }
    // A tree without a node for the entry gets one added, so the walk has a node to store totals
    // below.
    if (tree && !node)
        node = AddTreeEntry(panel, panel.path, Westring(e.name()));
    return dirUsage(path, usage, &UsageWindow::Reading, &window, tree, node);
}

}  // namespace

bool dirUsage(const Westring& path, DirectoryUsage& usage, DirectoryReadHook reading, void* context,
              CTree* tree, TREENODE* node) {
    // An unopenable path counts as one unreadable directory; the result still reports whether the
    // user abandoned.
    const int dir = open(path.ToUTF8().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        ++usage.unreadable;
        return !abandoned();
    }
    UsageWalk walk{usage, reading, context, tree, {}};
    std::uint64_t total = 0;
    // Without a tree the node is ignored, since child_node would mark walk.tree changed.
    const bool going_on = count_directory(walk, dir, path, tree ? node : nullptr, total);
    close(dir);
    return going_on;
}

bool du(PANEL* panel, bool quiet) {
    if (panel->count == 0 || !panel->is_file_list() || panel->is_tree() || !panel->visible)
        return true;
    // Tagged countable directories are taken when any entry is tagged; otherwise only the current
    // entry, when it is one.
    std::vector<int> wanted;
    if (panel->tagged_count > 0) {
        for (int i = 0; i < panel->count; ++i)
            if (panel->entries[i]->tagged && countable(*panel->entries[i]))
                wanted.push_back(i);
    } else if (const entry* e = panel->current(); e && countable(*e)) {
        wanted.push_back(panel->current_index());
    }
    if (wanted.empty())
        return true;

    bool complete = true;
    DirectoryUsage shown;
    {
        // The window lives in this scope so it closes before the tree is written and the panel
        // repainted.
        UsageWindow window(shown);
        for (int i : wanted) {
            entry& e = *panel->entries[i];
            DirectoryUsage usage;
            complete = count_entry(*panel, e, usage, window);
            // Each counted entry adds itself to the directory figure besides what lies below it.
            shown.directories += usage.directories + 1;
            shown.files += usage.files.load();
            shown.bytes += usage.bytes.load();
            // The abandoned entry keeps its old size; entries finished before it keep their new
            // totals.
            if (!complete)
                break;
            // The panel's tagged total swaps the entry's old size for the new one.
            if (e.tagged)
                panel->tagged_bytes -= e.size;
            e.size = usage.bytes;
            e.size_known = 1;
            if (e.tagged)
                panel->tagged_bytes += e.size;
        }
        if (complete && !quiet && config.SizeCountPause)
            window.Pause();
    }
    // Written after the window closes, also after an abandoned count.
    panel->WriteTree();
    refresh_tree_panel_beside(*panel);
    // A panel sorted by size is sorted again so entries move to match their new totals.
    if (panel->sort_order % qv::SortReverse == qv::SortSize)
        resort_keeping_cursor(*panel);
    if (panel->visible)
        paint_panel(panel);
    return complete;
}
