/*
 * Reads menu files into a tree of MenuStore entries, shows them as nested list dialogs and runs
 * the chosen entry's command lines against a panel. LoadLines walks a file's lines with one shared
 * index, so a submenu's recursive call consumes lines up to its closing brace. Includes recurse
 * with their own lines but into the same store, sharing one chain of open files. user_menu ties
 * FindMenuFile, loading, Choose and RunMenuEntry together. RunMenuEntry expands each command
 * through pling_subst before handing it to cd_command or run.
 */
#include "exec/user_menu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>

#include "console/console.h"
#include "console/keys.h"
#include "core/nls.h"
#include "core/read_whole_file.h"
#include "exec/pling_subst.h"
#include "exec/run.h"
#include "exec/tmp_files.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"
#include "tui/program_files.h"
#include "tui/text_file.h"

using qv::DialogEnter;
using qv::DialogEscape;
using qv::MenuColour;
using qv::QVUserMenu;
using qv::ReadWholeFile;
using qv::TagOff;
using qv::TagOn;

namespace {

constexpr std::size_t MaxMenuFile = 16u << 20;

// Function key n (1 to 12) with a modifier: 0 plain, 1 Shift, 2 Ctrl,
// 3 Alt.  Other numbers give codes no key produces.
int function_key(int n, int modifier) {
    // Out of range: 0x1F000 plus the modifier times 0x100 plus n capped at 255, so plain F13 gives
    // 0x1F00D.
    if (n < 1 || n > 12)
        return 0x1F000 + modifier * 0x100 + std::min(n, 0xFF);
    const int low[] = {0x3B, 0x54, 0x5E, 0x68};
    const int high[] = {0x85, 0x87, 0x89, 0x8B};
    // F1 to F10 count up from low[modifier], F11 and F12 from high[modifier]: plain F5 is 0x3B + 4
    // = 0x3F, giving 0x1003F, while Shift F11 is 0x87 with 0x20000 added, 0x30087.
    const int code = n <= 10 ? low[modifier] + n - 1 : high[modifier] + n - 11;
    return 0x10000 | (modifier == 1 ? 0x20000 : 0) | code;
}

int parse_number(const Westring& text) {
    if (text.empty())
        return -1;
    int n = 0;
    for (const wchar_t* p = text.c_str(); *p; ++p) {
        if (*p < L'0' || *p > L'9')
            return -1;
        n = n * 10 + (*p - L'0');
    }
    return n;
}

// The lines of a menu file in whatever encoding it is written in, found
// as the viewer finds it; each line whole, however long.  0 or the error.
int read_menu_lines(const Westring& path, std::vector<Westring>& lines) {
    lines.clear();
    CTextFile file;
    if (const int err = file.Open(path))
        return err;
    if (file.fileSize > static_cast<std::int64_t>(MaxMenuFile))
        return EFBIG;
    std::wstring line;
    // ReadChar gives a negative value at the end; lines are split at LF and a CR just before it is
    // dropped, so CRLF files load the same. A last line without a newline is kept.
    for (int c = file.ReadChar(); c >= 0; c = file.ReadChar()) {
        if (c != L'\n') {
            line += static_cast<wchar_t>(c);
            continue;
        }
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.emplace_back(line.c_str());
        line.clear();
    }
    if (!line.empty())
        lines.emplace_back(line.c_str());
    return 0;
}

// Gives the resolved path used for include-cycle checks; when realpath fails, the name as given is
// compared instead.
Westring real_path(const Westring& path) {
    char* resolved = realpath(path.ToUTF8().c_str(), nullptr);
    if (!resolved)
        return path;
    Westring result;
    result.FromUTF8(resolved);
    std::free(resolved);
    return result;
}

// The user's own file, or root's, that no one else may change.
bool trusted_file(const struct stat& st) {
    // 022 covers the group and other write bits; either one set refuses the file.
    return S_ISREG(st.st_mode) && (st.st_uid == getuid() || st.st_uid == 0) && (st.st_mode & 022) == 0;
}

bool is_cd_command(const Westring& text) {
    return text.left(2) == Westring(L"cd") && (text[2] == L' ' || text[2] == L'.' || text[2] == L'\\');
}

void report_with_box(const Westring& message, const Westring& name) { error(message, name); }

}  // namespace

int MenuHotKey(const Westring& text) {
    // The text is upcased first, so "f5" and "F5" give the same code and a letter key is its
    // capital, which matches how Choose upcases pressed keys.
    const Westring key = text.upcase();
    const int length = key.strlen();
    if (length == 1)
        return key[0];
    if (key[0] == L'F' && (length == 2 || length == 3))
        return parse_number(key.mid(1)) > 0 ? function_key(parse_number(key.mid(1)), 0) : 0;
    const Westring modifiers(L"SCA");
    // S, C and A sit at 0, 1 and 2, so modifier + 1 is 1 Shift, 2 Ctrl and 3 Alt: "CF10" gives
    // function_key(10, 2).
    const int modifier = modifiers.chr(key[0]);
    if (modifier >= 0 && key[1] == L'F' && (length == 3 || length == 4) && parse_number(key.mid(2)) > 0)
        return function_key(parse_number(key.mid(2)), modifier + 1);
    return 0;
}

// ---- Loading.

struct MenuStore::Loader {
    std::vector<Westring> lines;
    Westring path;
    // Every nested Loader shares this one chain by reference. It is pushed before an include is
    // read and popped after, so it holds only the current chain and a file may be included twice
    // side by side.
    std::vector<Westring>& open_files;  // the chain of files including this one
    const Reporter& report;
};

void MenuStore::Add(MenuEntry* entry) {
    hot_key_width_ = std::max(hot_key_width_, entry->hot_key.strlen());
    AddObject(entry);
}

int MenuStore::LoadEntries(const Westring& path, const Reporter& report) {
    std::vector<Westring> open_files;
    std::vector<Westring> lines;
    if (const int err = read_menu_lines(path, lines))
        return err;
    open_files.push_back(real_path(path));
    Loader loader{std::move(lines), path, open_files, report};
    std::size_t line = 0;
    LoadLines(loader, line);
    return 0;
}

void MenuStore::LoadLines(Loader& loader, std::size_t& i) {
    // i is shared with the caller: a submenu's call leaves it on its "}", and this loop's ++i then
    // steps past it.
    for (; i < loader.lines.size(); ++i) {
        const Westring& line = loader.lines[i];
        const Westring trimmed = line.trim();
        MenuEntry* last = Count() > 0 ? GetLast() : nullptr;
        // Only an entry with no commands and no submenu of its own opens a submenu. Any other
        // unindented "{" has no colon and is dropped by the header branch.
        if (trimmed == Westring(L"{") && last && last->commands.Count() == 0 && !last->submenu) {
            last->submenu = std::make_unique<MenuStore>();
            last->submenu->LoadLines(loader, ++i);
        } else if (trimmed == Westring(L"}")) {
            return;
        } else if (std::wcsncmp(line.c_str(), L"!include ", 9) == 0) {
            Westring name = line.mid(9).trim();
            if (name[0] != L'/')
                name = loader.path.path().AppendBackslash() + name;
            const Westring real = real_path(name);
            const bool cycle = std::any_of(loader.open_files.begin(), loader.open_files.end(),
                                           [&](const Westring& open) { return open == real; });
            std::vector<Westring> lines;
            if (cycle || static_cast<int>(loader.open_files.size()) >= MaxMenuIncludeDepth) {
                loader.report(Westring(L"Menu includes itself"), name);
            } else if (read_menu_lines(name, lines) != 0) {
                loader.report(Westring(L"Unable to open included menu"), name);
            } else {
                loader.open_files.push_back(real);
                // The included lines get their own index but add to this same store, so their
                // entries join the current menu level.
                Loader included{std::move(lines), name, loader.open_files, loader.report};
                std::size_t first = 0;
                LoadLines(included, first);
                loader.open_files.pop_back();
            }
        } else if (std::iswspace(static_cast<wint_t>(line[0]))) {
            if (last && !trimmed.empty())
                last->commands.AddObject(new Westring(trimmed));
        } else {
            const Westring header = line.rtrim();
            const int colon = header.chr(L':');
            if (colon < 1)
                continue;
            auto entry = std::make_unique<MenuEntry>();
            entry->hot_key = header.left(colon).trim();
            entry->title = header.mid(colon + 1).trim();
            entry->key = MenuHotKey(entry->hot_key);
            // An unknown hot key discards the entry; its indented command lines then go to the
            // previous entry instead.
            if (entry->key != 0)
                Add(entry.release());
        }
    }
}

// ---- Choosing.

MenuEntry* MenuStore::Choose(const Westring& title, int left) {
    WestringStore lines;
    int widest = title.strlen() + 2;
    for (const MenuEntry* entry : *this) {
        // Hot keys are padded to one column past the widest: with a width of 3, "A" becomes "A"
        // plus three spaces before the title.
        lines.AddObject(new Westring(entry->hot_key.pad(hot_key_width_ + 1) + entry->title));
        widest = std::max(widest, lines.GetLast()->strlen() + (entry->submenu ? 2 : 0));
    }
    const int cols = console->Cols();
    const int width = std::min(widest + 2, cols - 2);
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i]->submenu)
            *lines[i] = lines[i]->pad(width - 3) + L">";
    const int height = std::min(Count(), console->Rows() - 8) + 2;
    // The menu is centred when left is -1; otherwise it is shifted left just enough to fit: 80
    // columns, width 30 and left 70 give x 50.
    const int x = left < 0 ? -1 : std::min(left, cols - width);
    int current = 0;
    for (;;) {
        Dialog dialog(x, -2, left < 0 ? width : x + width - 1, height, config.Colours[MenuColour]);
        dialog.AddListBox(0, 0, 1, width - 2, height - 2, lines, current, -1);
        dialog.AddStaticText(-1, -1, L" " + title + L" ");
        int key = dialog.Process();
        if (key == DialogEscape)
            return nullptr;
        if (key > 0 && key < 0x10000)
            key = static_cast<int>(std::towupper(static_cast<wint_t>(key)));
        if (key != DialogEnter) {
            int hit = -1;
            for (int i = 0; i < Count() && hit < 0; ++i)
                if ((*this)[i]->key == key)
                    hit = i;
            if (hit < 0)
                continue;
            current = hit;
        }
        MenuEntry* chosen = (*this)[current];
        if (!chosen->submenu)
            return chosen;
        // The submenu opens at this menu's right edge; a centred menu's x is recomputed from the
        // screen width. Escape there returns null and this menu shows again.
        const int right = (left < 0 ? (cols - width) / 2 : x) + width;
        if (MenuEntry* inner = chosen->submenu->Choose(chosen->title, right))
            return inner;
    }
}

// ---- Finding and running.

Westring FindMenuFile(const Westring& directory, const Westring& main, const MenuStore::Reporter& report) {
    const Westring name = main.filename();
    Westring dir = directory.RemoveBackslash();
    for (;;) {
        const Westring candidate = (dir.empty() ? Westring(L"/") : dir.AppendBackslash()) + name;
        struct stat st;
        if (stat(candidate.ToUTF8().c_str(), &st) == 0) {
            if (trusted_file(st))
                return candidate;
            report(Westring(L"Menu file not used: it is not yours or others may change it"), candidate);
            // The first file found decides: a refused one ends the search with main, and its
            // parents are not tried.
            return main;
        }
        if (dir.empty())
            return main;
        // Drops the last component: "/home/u" becomes "/home", then "" which stands for root;
        // after root is tried, main is returned.
        dir = dir.left(std::max(dir.rchr(L'/'), 0));
    }
}

void RunMenuEntry(const MenuEntry& entry, int panel) {
    CleanupTmpFiles();
    PANEL& p = panel_base[panel];
    std::vector<Westring> tagged;
    for (int i = 0; i < p.count; ++i)
        if (p.entries[i]->tagged)
            tagged.push_back(Westring(p.entries[i]->name()));
    // Every line sees the entries tagged when the entry started.
    auto retag = [&](int mode) {
        for (const Westring& name : tagged)
            for (int i = 0; i < p.count; ++i)
                if (fncompare(p.entries[i]->name(), name.c_str()) == 0)
                    tag(&p, i, mode);
    };
    for (const Westring* command : entry.commands) {
        retag(TagOn);
        Westring line = *command;
        // A first pass with no target, which may prompt, tells whether the line refers to each
        // tagged entry (SubstPerTarget) or was abandoned, which stops all remaining lines.
        const int uses = pling_subst(line, nullptr, panel, SubstPrompts);
        if (uses == SubstAbandoned)
            break;
        std::vector<Westring> targets = tagged;
        // Otherwise the line runs once against the current entry, or against an empty name when
        // there is none.
        if (uses != SubstPerTarget || targets.empty()) {
            const ::entry* current = p.current();
            targets = {current ? Westring(current->name()) : Westring()};
        }
        for (const Westring& target : targets) {
            retag(TagOn);
            Westring expanded = line;
            // This is the full substitution for one target. Abandoning it stops only this line's
            // remaining targets; the next command line still runs.
            if (pling_subst(expanded, target.c_str(), panel, SubstFull) == SubstAbandoned)
                break;
            if (expanded.trim().empty())
                continue;
            Westring directory;
            // Lines starting with "cd" followed by a space, dot or backslash change the panel's
            // directory through cd_command; anything else goes to run, where nonzero means
            // failure. A failure skips this line's remaining targets.
            const bool failed = is_cd_command(expanded) ? !cd_command(expanded, panel, directory)
                                                        : run(expanded, panel, Westring(), 0) != 0;
            if (failed)
                break;
        }
    }
    retag(TagOff);
    console->Write("\n");
}

Westring MainMenuFile(const Westring& own, const Westring& example) {
    struct stat st;
    // Only a name that does not exist at all falls back to the example. lstat counts a dangling
    // link as present, and any other error keeps own.
    if (lstat(own.ToUTF8().c_str(), &st) != 0 && errno == ENOENT)
        return example;
    return own;
}

int CopyExampleMenu(const Westring& example, const Westring& own) {
    std::string bytes;
    if (const int err = ReadWholeFile(example, bytes, MaxMenuFile))
        return err;
    const Estring target = own.ToUTF8();
    if (mkdir(own.path().ToUTF8().c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int err = 0;
    for (std::size_t done = 0; done < bytes.size() && err == 0;) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            err = errno;
    }
    if (close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        unlink(target.c_str());  // ours: it was created above
    return err;
}

void user_menu(int panel, bool main_only) {
    const Westring main = MainMenuFile(QVFilename(QVUserMenu), QVFilename(QVUserMenu, 1));
    const Westring path = main_only ? main : FindMenuFile(GetWD(panel_base[panel]), main, report_with_box);
    MenuStore menu;
    // A file that cannot be read leaves the menu empty, and an empty menu shows nothing.
    menu.LoadEntries(path, report_with_box);
    if (menu.Count() == 0)
        return;
    if (const MenuEntry* chosen = menu.Choose(Westring(L"User  Menu"), -1))
        RunMenuEntry(*chosen, panel);
}
