// What the panels need from the layers that build on them: archive
// listings, the directory tree, the info panel and the mask language.
// Those layers implement these interfaces and fill in panel_hooks at
// start-up; while a hook is empty the panels do without it (a panel
// without a tree keeps no totals, a name has its class colour).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/westring.h"
#include "panels/entry.h"

struct PANEL;

// One archive a panel browses (the archive layer derives from it).  The
// archive's contents appear below its virtual root, the archive file's path.
class PanelArchive {
public:
    virtual ~PanelArchive() = default;

    virtual const Westring& VirtualRoot() const = 0;
    // Whether the archive file is still there to be read.
    virtual bool FileExists() const = 0;
    // Lists one directory level, named by its path below the virtual root
    // (empty for the top).  0 and the first entry (lent until the next
    // call), NoMoreEntries, -1 when the archive has no such level, or an
    // error number.  Each level lists its own "..".
    virtual int FindFirst(const Westring& level, entry** result) = 0;
    virtual int FindNext(entry** result) = 0;

    // The archive this one was extracted from and opened inside (nested
    // archives); null for an archive in the file system.
    std::unique_ptr<PanelArchive> opened_from;
};

// The directory tree of one file system, shared by the panels that show
// it (the tree layer derives from it).
class PanelTree {
public:
    virtual ~PanelTree() = default;
};

// A parsed mask expression, evaluated once per entry.
class CompiledMask {
public:
    virtual ~CompiledMask() = default;
    virtual bool Matches(const entry& e) const = 0;
};

struct PanelHooks {
    // A file-list panel in Tree style: fills the panel with the rows of
    // its directory tree instead of a listing.
    std::function<void(PANEL& panel)> read_tree_view;
    // Gives the panel the tree of its file system before a read.
    std::function<void(PANEL& panel)> load_tree;
    // After a read: brings the tree in step with the subdirectories met and
    // records the directory's bytes (files only) as its known total.
    std::function<void(PANEL& panel, std::uint64_t directory_bytes)> check_tree;
    // With RetainCount on: the known total size of the directory at path,
    // when the panel's tree has one.
    std::function<bool(PANEL& panel, const Westring& path, std::uint64_t& total)> known_total;
    // A tree-panel row: its node has children that are not shown.
    std::function<bool(const entry& row)> tree_row_folded;
    // A tree-panel row: the full path of its node.
    std::function<Westring(PANEL& panel, const entry& row)> tree_row_path;
    // Paints an information panel.
    std::function<void(PANEL& info_panel)> paint_info;
    // The other panel of an info panel has been read.
    std::function<void(PANEL& info_panel)> update_info;
    // The colour association of an entry's name (directory colours for a
    // directory), or -1 when none matches.
    std::function<int(const entry& e)> name_colour;
    // Parses a mask expression once; null on a syntax error.
    std::function<std::unique_ptr<CompiledMask>(const Westring& mask)> compile_mask;
};

extern PanelHooks panel_hooks;
