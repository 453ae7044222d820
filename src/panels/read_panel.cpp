#include "panels/read_panel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <optional>
#include <vector>

#include "console/console.h"
#include "core/mountlist.h"
#include "core/nls.h"
#include "core/oserror.h"
#include "panels/columns.h"
#include "panels/directory.h"
#include "panels/panel_filter.h"
#include "panels/read_feedback.h"
#include "panels/sort.h"

using namespace qv;

namespace {

bool is_root(const Westring& path) { return std::wcscmp(path.c_str(), L"/") == 0; }

// path lies at or below dir.
bool path_within(const Westring& path, const Westring& dir) {
    const int n = dir.strlen();
    if (n == 0 || fncomparen(path.c_str(), dir.c_str(), n) != 0)
        return false;
    const wchar_t next = path[n];
    return path.strlen() == n || next == L'/' || dir[n - 1] == L'/';
}

// Closes, innermost first, the archives the panel's path has left or whose
// file is gone.
void close_stale_archives(PANEL& p) {
    while (p.archive && (!path_within(p.path, p.archive->VirtualRoot()) || !p.archive->FileExists())) {
        std::unique_ptr<PanelArchive> outer = std::move(p.archive->opened_from);
        p.archive = std::move(outer);
    }
}

void find_file_system(PANEL& p) {
    p.fs_type = Westring();
    p.mount_point = Westring();
    if (!p.archive && p.path[0] == L'/')
        GetUnixFSInfo(p.fs_type, p.mount_point, p.path);
    p.case_filter =
        !p.fs_type.empty() && !config.CaseFilter.empty() && config.CaseFilter.instri(p.fs_type) >= 0;
}

// What a read keeps of the listing it replaces: the pool that holds the old
// entries, the tagged ones among them and the name under the cursor.
struct OldListing {
    std::unique_ptr<MemoryPool> pool;
    std::vector<const entry*> tagged;
    Westring current_name;
    bool has_current = false;
};

OldListing take_old_listing(PANEL& p, bool same_directory) {
    OldListing old;
    if (same_directory && p.count > 0) {
        if (const entry* e = p.current()) {
            old.current_name = e->name();
            old.has_current = true;
        }
        for (int i = 0; i < p.count; ++i)
            if (p.entries[i]->tagged || p.entries[i]->was_tagged)
                old.tagged.push_back(p.entries[i]);
    }
    old.pool = std::move(p.pool);
    p.clear_listing();
    return old;
}

// The names of one directory or one archive level, each as an entry in
// the panel's pool: a directory builds its entries there, an archive's are
// copied.
class Listing {
public:
    explicit Listing(PANEL& p) : panel_(p), directory_(p.path) { directory_.BuildIn(p.pool.get()); }

    int first(entry** e) {
        if (PanelArchive* archive = panel_.archive.get())
            return into_pool(archive->FindFirst(archive->LevelOf(panel_.path), e), e);
        return directory_.FindFirst(L"*", SearchPanel & ~SearchAllocate, e);
    }
    int next(entry** e) {
        if (PanelArchive* archive = panel_.archive.get())
            return into_pool(archive->FindNext(e), e);
        return directory_.FindNext(e);
    }

private:
    int into_pool(int code, entry** e) {
        if (code == 0)
            *e = entry::create_in(*panel_.pool, **e);
        return code;
    }

    PANEL& panel_;
    Directory directory_;
};

// The rules one read applies to every name.
struct ReadRules {
    explicit ReadRules(const PANEL& p)
        : filter(p.filter),
          show_hidden(config.Hidden),
          in_root(is_root(p.path) && !p.archive),
          retain_count(config.RetainCount && p.tree) {}
    PanelFilter filter;
    bool show_hidden;
    bool in_root;
    bool retain_count;
};

bool excluded(const entry& e, const ReadRules& rules) {
    if (is_dotdot(e.name()))
        return rules.in_root;
    if (!rules.show_hidden && e.is_hidden())
        return true;
    return !e.is_directory() && !rules.filter.matches(e);
}

// Takes one listed name, built in the panel's pool, into the panel, or
// leaves it out and gives its room back.  Returns whether it was "..".
bool take_entry(PANEL& p, entry& e, const ReadRules& rules) {
    const wchar_t* name = e.name();
    if (name[0] == L'.' && name[1] == 0) {
        p.pool->Trim(&e, 0);
        return false;
    }
    const bool dotdot = is_dotdot(name);
    // A link to a directory is no directory of the tree, which never follows links.
    const bool subdirectory = e.is_directory() && !e.is_link() && !dotdot;
    if (!e.is_directory() && e.has_size())
        p.directory_bytes += e.size;

    if (excluded(e, rules)) {
        // A subdirectory keeps its entry for the name the set points to.
        if (subdirectory)
            p.subdirectories.add(name);
        else
            p.pool->Trim(&e, 0);
        return false;
    }
    if (p.count == p.capacity)
        IncreaseMaxFiles(&p);
    e.sort_class = sort_class_of(name, e.attributes);
    if (subdirectory) {
        p.subdirectories.add(name);
        std::uint64_t total = 0;
        if (rules.retain_count && upper_layers().known_total(p, p.full_path(name), total)) {
            e.size = total;
            e.size_known = 1;
        }
    }
    p.entries[p.count++] = &e;
    return dotdot;
}

void insert_made_up_parent(PANEL& p) {
    if (p.count == p.capacity)
        IncreaseMaxFiles(&p);
    EntryFields fields;
    fields.match_position = 0;
    fields.attributes = AttrDirectory;
    fields.sort_class = SortClassParent;
    entry* parent = entry::create_in(*p.pool, fields, L"..", 2);
    std::copy_backward(p.entries.get(), p.entries.get() + p.count, p.entries.get() + p.count + 1);
    p.entries[0] = parent;
    ++p.count;
}

// ".." leads in every order, the unsorted ones included.
void move_parent_to_front(PANEL& p) {
    entry** first = p.entries.get();
    entry** parent = std::find_if(first, first + p.count, [](const entry* e) { return e->is_parent(); });
    if (parent != first + p.count)
        std::rotate(first, parent, parent + 1);
}

bool exact_name_less(const entry* a, const entry* b) { return fncompare(a->name(), b->name()) < 0; }

// Gives the new entries the tags of the old ones of the same name.
void restore_tags(PANEL& p, const std::vector<const entry*>& old_tagged) {
    if (old_tagged.empty())
        return;
    std::vector<entry*> by_name(p.entries.get(), p.entries.get() + p.count);
    std::sort(by_name.begin(), by_name.end(), exact_name_less);
    for (const entry* old : old_tagged) {
        auto at = std::lower_bound(by_name.begin(), by_name.end(), old, exact_name_less);
        if (at == by_name.end() || fncompare((*at)->name(), old->name()) != 0 || (*at)->is_parent())
            continue;
        entry* e = *at;
        e->tagged = old->tagged;
        e->was_tagged = old->was_tagged;
        if (e->tagged) {
            ++p.tagged_count;
            if (e->has_size())
                p.tagged_bytes += e->size;
        }
    }
}

void place_cursor(PANEL& p, const OldListing& old) {
    if (!old.has_current) {
        p.top = 0;
        p.cursor = 0;
        return;
    }
    if (p.top >= p.count || p.top < 0)
        p.top = 0;
    if (p.top + p.cursor >= p.count)
        p.cursor = std::max(p.count - 1 - p.top, 0);
    goto_fname(&p, old.current_name.c_str());
}

// How a read ended: with the panel filled (or empty with its read error),
// or with the directory unreadable in a way that its parent may not be.
enum class ReadEnd { Done, LeaveForParent };

// Reading failed before any name: whether the read ends here, and how.
// The message is shown only when report is set.
std::optional<ReadEnd> stop_on_listing_error(PANEL& p, int code, bool report) {
    if (code == 0 || code == ErrorNoMoreFiles || code == ENOENT)
        return std::nullopt;
    p.top = 0;
    p.cursor = 0;
    if (code == -1 && p.archive)
        return ReadEnd::Done;  // the archive has no such level
    const bool leave_for_parent = code == ENOTDIR || code == ENAMETOOLONG || code == EACCES;
    if (leave_for_parent && !is_root(p.path) && p.path.rchr(L'/') >= 0 && !p.archive) {
        if (report)
            show_read_error(code, p.path);
        return ReadEnd::LeaveForParent;
    }
    if (code != ErrorNotReady && report)
        show_read_error(code, p.path);
    p.read_error = code;
    return ReadEnd::Done;
}

ReadEnd read_listing(PANEL& p, bool report) {
    p.read_pending = false;
    p.read_since_paint = true;
    close_stale_archives(p);
    find_file_system(p);
    if (p.is_tree()) {
        upper_layers().read_tree_view(p);
        return ReadEnd::Done;
    }

    const bool same_directory = fncompare(p.path.c_str(), p.shown_directory.c_str()) == 0;
    const OldListing old = take_old_listing(p, same_directory);

    ReadProgress progress;
    upper_layers().load_tree(p);

    // The error of an earlier read stays on the status line only until a
    // read succeeds.
    p.read_error = 0;
    Listing listing(p);
    entry* e = nullptr;
    const int code = listing.first(&e);
    if (const std::optional<ReadEnd> end = stop_on_listing_error(p, code, report))
        return *end;

    const ReadRules rules(p);
    bool parent_listed = false;
    break_status = 1;
    for (int status = code; status == 0 && break_status != 2; status = listing.next(&e)) {
        parent_listed |= take_entry(p, *e, rules);
        progress.count(p.count);
    }
    break_status = 0;

    p.subdirectories.finish();
    if (parent_listed)
        move_parent_to_front(p);
    else if (!is_root(p.path))
        insert_made_up_parent(p);
    sort_panel(&p);
    restore_tags(p, old.tagged);
    progress.stop();

    upper_layers().check_tree(p, p.directory_bytes);
    PANEL& other = other_panel(p);
    if (other.panel_type == qv::InfoPanel)
        upper_layers().update_info(other);
    place_cursor(p, old);
    return ReadEnd::Done;
}

// Moves the panel's path one level up and returns the name of the level
// left; a path too long for the system goes up at once to its longest
// ancestor that fits, so a path of many levels is not walked one by one.
Westring step_to_parent(PANEL& p) {
    int slash = p.path.rchr(L'/');
    const Estring bytes = p.path.ToUTF8();
    if (bytes.strlen() >= PATH_MAX) {
        const char* text = bytes.c_str();
        const char* fits = static_cast<const char*>(memrchr(text, '/', PATH_MAX - 1));
        Westring ancestor;
        ancestor.FromUTF8(Estring::FromChars(text, fits ? static_cast<int>(fits - text) : 0).c_str());
        slash = ancestor.strlen();
    }
    const Westring left = p.path.mid(slash + 1);
    const int next_slash = left.chr(L'/');
    p.path = slash <= 0 ? Westring(L"/") : p.path.left(slash);
    p.tagged_count = 0;
    return next_slash < 0 ? left : left.left(next_slash);
}

// After going up: the cursor on the entry of the level left, else at the
// top.
void place_cursor_on(PANEL& p, const Westring& left) {
    if (p.top + p.cursor >= p.count) {
        p.top = 0;
        p.cursor = 0;
    }
    const entry* e = p.current();
    if (e != nullptr && fncompare(e->name(), left.c_str()) == 0)
        return;
    int found = -1;
    for (int i = 0; i < p.count && found < 0; ++i)
        if (fncompare(p.entries[i]->name(), left.c_str()) == 0)
            found = i;
    const int page = p.page_size > 0 ? p.page_size : page_size_for(p.style);
    if (found < 0) {
        p.top = 0;
        p.cursor = 0;
    } else if (found >= page) {
        p.top = found - page + 1;
        p.cursor = found - p.top;
    } else {
        p.top = 0;
        p.cursor = found;
    }
}

// Reads the panel; a directory that cannot be read gives way to the first
// ancestor that can, with one message for the whole way up, however many
// levels are locked or too long.
void read_climbing(PANEL& p) {
    bool report = true;
    bool climbed = false;
    Westring left;
    while (read_listing(p, report) == ReadEnd::LeaveForParent) {
        report = false;
        left = step_to_parent(p);
        climbed = true;
    }
    if (climbed)
        place_cursor_on(p, left);
}

}  // namespace

void read_panel(PANEL* panel) {
    PANEL& p = *panel;
    if (!p.visible || p.panel_type == qv::InfoPanel) {
        p.read_pending = true;
        return;
    }
    read_climbing(p);
}

void goto_fname(PANEL* panel, const wchar_t* name) {
    PANEL& p = *panel;
    for (int i = 0; i < p.count; ++i) {
        if (fncompare(p.entries[i]->name(), name) == 0) {
            p.cursor = i - p.top;
            break;
        }
    }
    const int page = p.page_size > 0 ? p.page_size : page_size_for(p.style);
    if (p.cursor < 0) {
        p.top += p.cursor;
        p.cursor = 0;
    }
    if (p.cursor >= page) {
        p.top += p.cursor - page + 1;
        p.cursor = page - 1;
    }
}

void up_dir(PANEL* panel) {
    PANEL& p = *panel;
    if (is_root(p.path) || p.path.rchr(L'/') < 0)
        return;
    const Westring left = step_to_parent(p);
    read_panel(&p);
    place_cursor_on(p, left);
}
