#include "panels/navigation.h"
#include "panels/tree_panel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "core/nls.h"
#include "core/numfmt.h"
#include "core/pathresolve.h"
#include "panels/paint.h"
#include "panels/read_panel.h"
#include "tui/title.h"

using qv::current_panel;
using qv::follow_current_directory;
using qv::go_up;
using qv::other_panel;
using qv::PanelArchive;
using qv::remember_directory;
using qv::reread_panel;
using qv::upper_layers;

WestringStore DirectoryHistory;

namespace {

// The window title shows at most this much of the path.
constexpr int TitlePathLength = 50;

bool same_name(const Westring& a, const Westring& b) { return fncompare(a.c_str(), b.c_str()) == 0; }

bool is_root(const Westring& path) { return path[0] == L'/' && path[1] == 0; }

// The panel whose directory the process works in: the current one, or the
// other when the current shows information or a tree.
PANEL& working_panel() {
    PANEL& p = current_panel();
    return p.is_file_list() && !p.is_tree() ? p : other_panel();
}

// An absolute path to a level the archive the panel browses lists.
bool archive_level(PANEL& p, const Westring& path) {
    PanelArchive* archive = p.archive.get();
    if (!archive)
        return false;
    const Westring& root = archive->VirtualRoot();
    const std::size_t length = root.strlen();
    if (std::wcsncmp(path.c_str(), root.c_str(), length) != 0 || (path[length] != 0 && path[length] != L'/'))
        return false;
    entry* first = nullptr;
    return archive->FindFirst(archive->LevelOf(path), &first) == 0;
}

}  // namespace

namespace qv {

void remember_directory(const Westring& dir) {
    for (Westring* known = DirectoryHistory.GetFirst(); known;) {
        if (same_name(*known, dir)) {
            DirectoryHistory.DestroyCurrent();
            known = DirectoryHistory.GetCurrent();
        } else {
            known = DirectoryHistory.GetNext();
        }
    }
    DirectoryHistory.AddObject(new Westring(dir));
    while (DirectoryHistory.Count() > DirectoryHistoryLimit) {
        DirectoryHistory.GetFirst();
        DirectoryHistory.DestroyCurrent();
    }
}

}  // namespace qv

Westring GetWD(const PANEL& panel) {
    if (!panel.archive)
        return panel.path;
    const PanelArchive* outermost = panel.archive.get();
    while (outermost->opened_from)
        outermost = outermost->opened_from.get();
    const Westring& file = outermost->VirtualRoot();
    const int slash = file.rchr(L'/');
    return slash <= 0 ? Westring(L"/") : file.left(slash);
}

namespace qv {

void follow_current_directory() {
    const PANEL& p = working_panel();
    if (p.read_error != 0 || !p.is_file_list() || (p.path[0] == L'/' && p.path[1] == L'/'))
        return;
    // A directory that has gone leaves the process where it was.
    if (chdir(GetWD(p).ToUTF8().c_str()) == 0)
        config.StartupSide = currpanel == 0 ? L'L' : L'R';
}

}  // namespace qv

void make_curr(int side) {
    if (side == currpanel)
        return;
    currpanel = side;
    topline(&panel_base[0], currpanel == 0);
    topline(&panel_base[1], currpanel == 1);
    if (!upper_layers().holds_window_title())
        set_title(collapse_path(current_panel().path, TitlePathLength));
    follow_current_directory();
}

namespace qv {

void go_up(PANEL& p) {
    if (is_root(p.path))
        return;
    const Westring left = p.path.mid(p.path.rchr(L'/') + 1);
    up_dir(&p);
    // The parent's page as it was when the panel entered this directory,
    // as long as the directory left is still on it.
    const TPanelPosition* seen = p.positions->Find(p.path);
    const entry* e = p.current();
    if (!seen || !e || !same_name(seen->name, left) || fncompare(e->name(), left.c_str()) != 0)
        return;
    const int index = p.current_index();
    if (seen->top < 0 || seen->top > index)
        return;
    p.top = seen->top;
    p.cursor = index - p.top;
    goto_fname(&p, left.c_str());
}

}  // namespace qv

void change_dir(int side, const Westring& name, bool keep_tags, int top, int cursor) {
    PANEL& p = panel_base[side];
    p.read_error = 0;
    if (!(name.empty() && same_name(p.path, p.shown_directory))) {
        if (!p.shown_directory.empty())
            remember_directory(p.shown_directory);
        // The live position is the one shown in that directory.
        p.last_directory = p.shown_directory;
        p.last_top = p.top;
        p.last_cursor = p.cursor;
    }
    const bool parent = name[0] == L'.' && name[1] == L'.' && name[2] == 0;
    if (parent) {
        go_up(p);
    } else {
        if (!keep_tags)
            p.tagged_count = 0;
        if (!name.empty()) {
            const entry* e = p.current();
            p.positions->Store(p.path, p.top, e ? Westring(e->name()) : Westring());
            p.path = p.path.AppendBackslash() + name;
            p.top = 0;
            p.cursor = 0;
        }
        read_panel(&p);
    }
    if (top >= 0) {
        p.top = top;
        p.cursor = cursor;
    }
    p.quick_search = Westring();
    p.shown_directory = p.path;
    follow_in_tree_panel(p);
    // Beside an information or tree panel the process works in this one's
    // directory even though it is not current.
    follow_current_directory();
}

bool ChangeVirtualWD(PANEL& p, const Westring& path) {
    Westring target = path;
    // Only a relative path is text the user typed; an absolute one keeps
    // every character of its names, backslashes too.
    if (target[0] != L'/' && ResolvePath(target, &p.path) != 0)
        return false;
    while (target.strlen() > 1 && target[target.strlen() - 1] == L'/')
        target = target.chop(1);
    struct stat st;
    if (!archive_level(p, target) && (stat(target.ToUTF8().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return false;
    p.path = target;
    return true;
}

namespace qv {

bool enter_current_directory(PANEL& p) {
    const entry* e = p.current();
    if (!e || !e->is_directory())
        return false;
    change_dir(p.side(), is_dotdot(e->name()) ? Westring(L"..") : Westring(e->name()));
    return true;
}

bool enter_archive(PANEL& p) {
    const entry* e = p.current();
    if (!e || e->is_directory())
        return false;
    const Westring name(e->name());
    std::unique_ptr<PanelArchive> archive;
    if (!p.archive) {
        archive = upper_layers().open_archive(p.full_path(name.c_str()));
    } else {
        // A nested archive is read from its extracted copy; leaving it
        // brings the outer one back.
        const Westring copy = upper_layers().extract_member(p, name);
        if (!copy.empty())
            archive = upper_layers().open_nested_archive(copy, *p.archive);
        if (archive)
            archive->opened_from = std::move(p.archive);
    }
    if (!archive)
        return false;
    p.archive = std::move(archive);
    // The archive's root lies where the file is: entered like a directory.
    change_dir(p.side(), name);
    return true;
}

bool goto_link_target(PANEL& p) {
    const entry* e = p.current();
    if (!e || !e->is_link() || e->is_dangling_link() || p.archive)
        return false;
    // The whole chain of links resolved, as the system follows it.
    char* resolved = realpath(p.full_path(e->name()).ToUTF8().c_str(), nullptr);
    if (!resolved)
        return false;
    Westring target;
    target.FromUTF8(resolved);
    std::free(resolved);
    const bool directory = e->is_directory();
    const Westring dir = directory ? target : target.left(std::max(target.rchr(L'/'), 1));
    p.path = dir;
    change_dir(p.side(), Westring(), false, 0, 0);
    if (!directory)
        goto_fname(&p, target.mid(target.rchr(L'/') + 1).c_str());
    return true;
}

void repaint_panel(PANEL& p) {
    paint_panel(&p);
    if (&p == &current_panel())
        show_cursor(panel_base, currpanel, true);
}

void reread_panel(PANEL& p) {
    read_panel(&p);
    if (p.visible)
        paint_panel(&p);
}

}  // namespace qv

void panel_refresh() {
    for (PANEL& p : panel_base) {
        if (!p.visible)
            p.read_pending = true;
        else if (p.is_file_list())
            reread_panel(p);
    }
}
