// PANEL: one side of the screen and the panel state it shows there
// (PanelState), and the globals that hold the two.
//
// A panel owns its listing: the entries live in the panel's memory pool
// and the entries array points at them in display order.  Everything that
// holds an entry pointer holds it only until the panel is read again.
#pragma once

#include <cstdint>
#include <memory>

#include "core/bytetotal.h"
#include "core/memorypool.h"
#include "core/westring.h"
#include "panels/entry.h"
#include "panels/link_target_cache.h"
#include "panels/position_stack.h"
#include "panels/subdirectory_set.h"
#include "panels/upper_layers.h"
#include "tui/config.h"

class Win;

namespace qv {
// Everything a panel carries with it when the two panels change sides
// (Ctrl-U): its directory, listing, cursor, settings, caches and the
// layers it browses.  What belongs to a side of the screen stays in PANEL.
// Exchanging two states is one swap and a fresh panel one assignment, so
// a field added here travels and resets without further code.
struct PanelState {
    static constexpr int InitialCapacity = 4096;

    // ---- Where the panel is.
    Westring path;             // inside an archive: its virtual root, then the path within
    Westring shown_directory;  // whose listing the panel holds (a re-read compares it with path)
    int shown_top = 0;         // top and cursor in the shown directory
    int shown_cursor = 0;
    Westring last_directory;  // shown before the last change of directory
    int last_top = 0;
    int last_cursor = 0;
    // Where the cursor stood in each directory the panel left.
    std::unique_ptr<CPosStack> positions = std::make_unique<CPosStack>();

    // ---- The page: the current entry is entries[top + cursor].
    int cursor = 0;
    int top = 0;
    int page_size = 0;

    // ---- Visibility.
    bool visible = true;
    bool read_pending = false;  // read it when it is next shown
    bool read_since_paint = false;
    // Hidden when Panels On/Off last took the panels away, so that it
    // brings back only the ones that were shown.
    bool was_hidden = false;
    // Hidden before it became an information panel: hidden again after.
    bool hidden_before_info = false;
    // An information panel: the line where the note file's text begins,
    // -1 when it shows none.
    int dir_info_line = -1;

    // ---- The listing.
    std::unique_ptr<MemoryPool> pool = std::make_unique<MemoryPool>();  // the entries and their names
    std::unique_ptr<entry* []> entries { new entry*[InitialCapacity] };
    int capacity = InitialCapacity;
    int count = 0;
    int tagged_count = 0;
    ByteTotal tagged_bytes;
    // Bytes of the files (not directories) the last read met, filtered or not.
    ByteTotal directory_bytes;
    SubdirectorySet subdirectories;
    std::unique_ptr<CLinkTargetCache> link_targets = std::make_unique<CLinkTargetCache>();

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
    // The full path of a name in the panel's directory.
    Westring full_path(const wchar_t* name) const;

    // Drops the listing (entries, tags, subdirectory names, link targets).
    void clear_listing();
};
}  // namespace qv

// One side of the screen and the panel it shows there.
struct PANEL : qv::PanelState {
    PANEL();
    ~PANEL();
    PANEL(const PANEL&) = delete;
    PANEL& operator=(const PANEL&) = delete;

    // The framed window over the side's half of the screen.
    std::unique_ptr<Win> window;

    // 0 for the left panel, 1 for the right one.
    int side() const;

    qv::PanelState& state() { return *this; }
    const qv::PanelState& state() const { return *this; }
    // The directory tree of the panel's file system (tree_panel.h): gives
    // the panel its tree, brings it in step after a read, writes it when
    // changed.
    bool LoadTree();
    void CheckTree();
    bool WriteTree();

    // The two sides exchange the panels they show; each keeps its window.
    void swap_state(PANEL& other);
    // A panel as before start-up: no directory, no listing, the default
    // settings.  The window stays.
    void reset_state();
};

// The two panels, left then right, alive for the whole run.
extern PANEL panel_base[2];
// Index of the current panel.
extern int currpanel;
namespace qv {
// Both panels as before start-up (reset_state), without windows, the left
// one current.  At exit this frees what they browse.
void reset_panels();
}  // namespace qv

// Doubles a panel's capacity for entries.
void IncreaseMaxFiles(PANEL* panel);

namespace qv {
inline PANEL& current_panel() { return panel_base[currpanel]; }
inline PANEL& other_panel() { return panel_base[1 - currpanel]; }
inline PANEL& other_panel(const PANEL& p) { return panel_base[1 - p.side()]; }
}  // namespace qv
