// The user menu: the user's own commands, each with a hot key and a title,
// possibly in submenus, read from a text file; a menu file in the panel's
// directory or one of its parents comes before the main one.
//
// The file, line by line:
//   K: Title        an entry: hot key (a character, F1..F12, AF1, CF1, SF1 ...)
//     command       a line starting with white space: a command of the entry
//   {  ...  }       after an entry without commands: its submenu
//   !include name   the entries of another file (relative to this one)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/objectstore.h"
#include "core/stringcollections.h"
#include "core/westring.h"

class MenuStore;

struct MenuEntry {
    int key = 0;  // the program's key code of the hot key
    Westring hot_key;
    Westring title;
    WestringStore commands;
    std::unique_ptr<MenuStore> submenu;
};

// The key code of a hot-key text, or 0 when it names no key.
int MenuHotKey(const Westring& text);

// Includes nest at most this deep.
constexpr int MaxMenuIncludeDepth = 16;

class MenuStore : public TObjectStore<MenuEntry> {
public:
    // Told about an include that cannot be read: the message and the name.
    using Reporter = std::function<void(const Westring& message, const Westring& name)>;

    // Appends the entries of the menu file at path (UTF-8, with or without
    // a byte order mark).  0, or the error reading the file itself.
    int LoadEntries(const Westring& path, const Reporter& report);

    // Shows the menu (centred with left -1) and returns the chosen entry,
    // from a submenu too, or null.
    MenuEntry* Choose(const Westring& title, int left);

    int HotKeyWidth() const { return hot_key_width_; }

private:
    struct Loader;
    void LoadLines(Loader& loader, std::size_t& line);
    void Add(MenuEntry* entry);

    int hot_key_width_ = 0;
};

// The menu file to use for a panel in directory: the first file of the
// main file's name in directory or a parent that belongs to the user (or
// root) and that no one else may write, else main.  A file refused is
// reported with why.
Westring FindMenuFile(const Westring& directory, const Westring& main, const MenuStore::Reporter& report);

// The main menu file: the user's own (own), or while he has none, the
// example menu the program comes with.
Westring MainMenuFile(const Westring& own, const Westring& example);

// Gives the user a copy of the example menu as his own main menu file to
// edit: created exclusively, mode 0600, in its directory (made 0700 when
// missing).  0 or the error; EEXIST when he has one already, which stays
// as it is.
int CopyExampleMenu(const Westring& example, const Westring& own);

// Runs an entry for panel: each command line once, or once per tagged
// entry when it uses "!t" - against the entries tagged when it started,
// which are untagged at the end.  "cd" commands take the panel along.
void RunMenuEntry(const MenuEntry& entry, int panel);

// F2 (main_only false) and Shift-F2: loads, shows and runs the menu.
void user_menu(int panel, bool main_only);
