// What the panels need from the layers that build on them: archive
// listings, the directory tree, the information panel and the command
// layer.  Those layers derive from these interfaces; the program installs
// one UpperLayers at start-up, before any panel is read, and tests install
// their own.
#pragma once

#include <cstdint>
#include <memory>

#include "core/westring.h"
#include "panels/entry.h"

struct PANEL;
struct DirectoryUsage;

namespace qv {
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
    // The level, below the virtual root, that the absolute path names.
    Westring LevelOf(const Westring& path) const;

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

// The services of the layers above the panels, one object for all of them.
class UpperLayers {
public:
    virtual ~UpperLayers() = default;

    // ---- Archives.
    // The archive file at path opened for browsing, or null when it is no
    // archive the program can read (the reader has told the user why).
    virtual std::unique_ptr<PanelArchive> open_archive(const Westring& path) { return nullptr; }
    // The file name of the archive the panel browses, extracted into the
    // archive's private temporary directory: its path there, or empty
    // (the user has been told why).
    virtual Westring extract_member(PANEL& panel, const Westring& name) { return Westring(); }
    // The archive file at path, extracted from the archive outer, opened
    // for browsing below outer's current directory; null as open_archive.
    virtual std::unique_ptr<PanelArchive> open_nested_archive(const Westring& path,
                                                              const PanelArchive& outer) {
        return nullptr;
    }
    // Deletes the tagged members (or the current one) of the archive the
    // panel browses; the delete command has asked already.
    virtual void delete_archive_members(PANEL& panel) {}
    // The directory tree of the archive, rooted at its virtual root; null
    // when the layers have none to give.
    virtual std::shared_ptr<PanelTree> make_archive_tree(const PanelArchive& archive) { return nullptr; }
    // Adds the files and bytes of the archive's level (as LevelOf gives
    // it) and of everything below it.
    virtual void archive_usage(const PanelArchive& archive, const Westring& level, DirectoryUsage& usage) {}

    // ---- The directory tree.
    // A file-list panel in Tree style: fills the panel with the rows of its
    // directory tree instead of a listing.
    virtual void read_tree_view(PANEL& panel) = 0;
    // Gives the panel the tree of its file system before a read.
    virtual void load_tree(PANEL& panel) = 0;
    // After a read: brings the tree in step with the subdirectories met and
    // records the directory's bytes (files only) as its known total.
    virtual void check_tree(PANEL& panel, std::uint64_t directory_bytes) = 0;
    // With RetainCount on: the known total size of the directory at path;
    // false when the panel's tree has none.
    virtual bool known_total(PANEL& panel, const Westring& path, std::uint64_t& total) = 0;
    // A tree-panel row: its node has children that are not shown.
    virtual bool tree_row_folded(const entry& row) = 0;
    // A tree-panel row: the full path of its node.
    virtual Westring tree_row_path(PANEL& panel, const entry& row) = 0;

    // ---- The information panel.
    virtual void paint_info(PANEL& info_panel) = 0;
    // The other panel of an information panel has been read.
    virtual void update_info(PANEL& info_panel) = 0;

    // ---- The command layer.
    // A stored directory with its environment references replaced.
    virtual Westring expand_variables(const Westring& path) = 0;
    // Runs a command line the way the command line of the program would (a
    // trailing "&" detaches it); its exit status, -1 when it could not run.
    virtual int run_command(const Westring& command) = 0;
    // While a running command shows itself in the window title, the panels
    // leave the title alone.
    virtual bool holds_window_title() = 0;

    // ---- The viewer.
    // "$view FILE" in a command: the internal viewer on the file, which
    // lies above the command layer.  False when there is none.
    virtual bool view_file(const Westring& path) { return false; }

    // ---- The editor.
    // "$edit FILE", and the viewer's way into the editor: the internal
    // editor on the file, the cursor on the byte at start_offset (-1: where
    // the file was left).  False when there is none.
    virtual bool edit_file(const Westring& path, std::int64_t start_offset) { return false; }
};

// Makes layers the one the panels use (null: none) and returns the one it
// replaces.
UpperLayers* install_upper_layers(UpperLayers* layers);
// The installed layers; the program stops when there are none, as a panel
// used before start-up is a fault.
UpperLayers& upper_layers();
}  // namespace qv
