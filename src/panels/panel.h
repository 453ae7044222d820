// PANEL: one of the two file panels, and the globals that hold them.
//
// A panel owns its listing: the entries live in the panel's memory pool
// and the entries array points at them in display order.  Everything that
// holds an entry pointer holds it only until the panel is read again.
#pragma once

#include <cstdint>
#include <memory>

#include "core/memorypool.h"
#include "core/westring.h"
#include "panels/entry.h"
#include "panels/link_target_cache.h"
#include "panels/panel_hooks.h"
#include "panels/subdirectory_set.h"
#include "tui/config.h"

class Win;

struct PANEL {
    static constexpr int InitialCapacity = 4096;

    PANEL();
    ~PANEL();
    PANEL(const PANEL&) = delete;
    PANEL& operator=(const PANEL&) = delete;

    // ---- Where the panel is.
    Westring path;             // inside an archive: its virtual root, then the path within
    Westring shown_directory;  // whose listing the panel holds (a re-read compares it with path)
    int shown_top = 0;         // top and cursor in the shown directory
    int shown_cursor = 0;
    Westring last_directory;  // shown before the last change of directory
    int last_top = 0;
    int last_cursor = 0;

    // ---- The page: the current entry is entries[top + cursor].
    int cursor = 0;
    int top = 0;
    int page_size = 0;

    // ---- Visibility.
    bool visible = true;
    bool read_pending = false;  // read it when it is next shown
    bool read_since_paint = false;
    bool was_hidden = false;
    std::unique_ptr<Win> window;

    // ---- The listing.
    std::unique_ptr<MemoryPool> pool;  // the entries and the names they refer to
    std::unique_ptr<entry*[]> entries;
    int capacity = InitialCapacity;
    int count = 0;
    int tagged_count = 0;
    std::uint64_t tagged_bytes = 0;
    // Bytes of the files (not directories) the last read met, filtered or not.
    std::uint64_t directory_bytes = 0;
    SubdirectorySet subdirectories;
    CLinkTargetCache link_targets;

    // ---- Settings.
    int sort_order = SortName;    // SortType
    int panel_type = FilesPanel;  // PanelType
    int style = StyleFull;        // PanelStyle
    Westring filter{L"*"};

    // ---- State shown in the status line and the names.
    Westring quick_search;
    int read_error = 0;  // of the last failed read; 0 when none
    Westring fs_type;    // of the file system that holds path; empty in an archive
    Westring mount_point;
    // Names on a file system listed in CaseFilter are shown in lower case
    // (directories in upper case); the entries keep their real names.
    bool case_filter = false;
    int name_shift = 0;         // leading characters of the current name scrolled out of view
    int name_shift_entry = -1;  // the entry the name shift belongs to

    // ---- Layers above.
    std::unique_ptr<PanelArchive> archive;  // the archive being browsed, null in the file system
    std::shared_ptr<PanelTree> tree;        // the directory tree of its file system, when loaded

    // ---- Convenience.
    // The entry under the cursor, or null when the panel has none.
    entry* current() const;
    int current_index() const { return top + cursor; }
    bool is_file_list() const { return panel_type == FilesPanel; }
    bool is_tree() const { return panel_type == FilesPanel && style == StyleTree; }
    // 0 for the left panel, 1 for the right one.
    int side() const;
    // The full path of a name in the panel's directory.
    Westring full_path(const wchar_t* name) const;

    // Drops the listing (entries, tags, subdirectory names, link targets).
    void clear_listing();
};

// The two panels, left then right, alive for the whole run.
extern PANEL panel_base[2];
// Index of the current panel.
extern int currpanel;
// Set while the window title shows something else (a running command):
// painting a panel then leaves the title alone.
extern bool panel_title_disabled;

// Doubles a panel's capacity for entries.
void IncreaseMaxFiles(PANEL* panel);

inline PANEL& current_panel() { return panel_base[currpanel]; }
inline PANEL& other_panel() { return panel_base[1 - currpanel]; }
inline PANEL& other_panel(const PANEL& p) { return panel_base[1 - p.side()]; }
