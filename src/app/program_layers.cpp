/*
 * Implements the UpperLayers interface by passing each call on to the tree, archive, information
 * panel, environment, run, viewer and editor functions. Archive calls receive the abstract
 * PanelArchive and use dynamic_cast to reach Archive. Anything that is not an Archive yields null,
 * an empty string or no effect. An open that the Archive reports as in error returns nullptr, so
 * callers treat a failed open as an empty pointer.
 */
#include "app/program_layers.h"

#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "editor/editor.h"
#include "exec/environment.h"
#include "exec/run.h"
#include "panels/info_panel.h"
#include "panels/panel.h"
#include "panels/tree_panel.h"
#include "viewer/file_viewer.h"

namespace qv {

void ProgramLayers::read_tree_view(PANEL& panel) { read_tree(panel); }

void ProgramLayers::load_tree(PANEL& panel) { panel.LoadTree(); }

// The :: prefix reaches the free function of the same name; without it the call would recurse into
// this member.
void ProgramLayers::check_tree(PANEL& panel, std::uint64_t directory_bytes) {
    ::check_tree(panel, directory_bytes);
}

bool ProgramLayers::known_total(PANEL& panel, const Westring& path, std::uint64_t& total) {
    return tree_known_total(panel, path, total);
}

// Same global qualifier as check_tree, for the same reason.
bool ProgramLayers::tree_row_folded(const entry& row) { return ::tree_row_folded(row); }

Westring ProgramLayers::tree_row_path(PANEL& panel, const entry& row) { return ::tree_row_path(panel, row); }

namespace {

// What an information panel shows of the archive its neighbour browses.
InfoArchive archive_summary(Archive& archive) {
    InfoArchive summary;
    archive.GetTotals(summary.unpacked, summary.packed);
    summary.file_name = archive.path().filename();
    summary.type_name = archive.GetArchTypeName();
    return summary;
}

}  // namespace

void ProgramLayers::paint_info(PANEL& info) {
    // The summary describes the neighbour panel's archive, not the information panel's own.
    auto* archive = dynamic_cast<Archive*>(other_panel(info).archive.get());
    // Without an archive the panel is updated with no summary.
    if (!archive) {
        info_panel_update(info.side());
        return;
    }
    // The summary is a local, so the pointer passed below is valid only during the call.
    const InfoArchive summary = archive_summary(*archive);
    info_panel_update(info.side(), &summary);
}

void ProgramLayers::update_info(PANEL& info) { paint_info(info); }

std::unique_ptr<PanelArchive> ProgramLayers::open_archive(const Westring& path) {
    auto archive = std::make_unique<Archive>(path);
    // The failed Archive is freed when the unique_ptr goes out of scope.
    if (archive->in_error())
        return nullptr;
    return archive;
}

Westring ProgramLayers::extract_member(PANEL& panel, const Westring& name) {
    auto* archive = dynamic_cast<Archive*>(panel.archive.get());
    return archive ? archive->TmpExtractFile(name) : Westring();
}

std::unique_ptr<PanelArchive> ProgramLayers::open_nested_archive(const Westring& path,
                                                                 const PanelArchive& outer) {
    // The outer archive is passed as an Archive pointer, which is null when it is some other
    // PanelArchive.
    auto archive = std::make_unique<Archive>(path, dynamic_cast<const Archive*>(&outer));
    if (archive->in_error())
        return nullptr;
    return archive;
}

void ProgramLayers::delete_archive_members(PANEL& panel) { ArchiveDelete(panel); }

std::shared_ptr<PanelTree> ProgramLayers::make_archive_tree(const PanelArchive& archive) {
    const auto* readable = dynamic_cast<const Archive*>(&archive);
    // An archive that is not an Archive gives no tree.
    return readable ? std::shared_ptr<PanelTree>(readable->MakeTree()) : nullptr;
}

void ProgramLayers::archive_usage(const PanelArchive& archive, const Westring& level, DirectoryUsage& usage) {
    // For any other archive type the usage is left as the caller gave it.
    if (const auto* readable = dynamic_cast<const Archive*>(&archive))
        readable->du(level, usage);
}

Westring ProgramLayers::expand_variables(const Westring& path) {
    // SubstEnvVars edits in place, so the work is done on a copy and the caller's path stays
    // unchanged.
    Westring expanded = path;
    SubstEnvVars(expanded);
    return expanded;
}

int ProgramLayers::run_command(const Westring& command) {
    return run(command, currpanel, Westring(), RunShellStatus);
}

bool ProgramLayers::holds_window_title() { return command_holds_title(); }

bool ProgramLayers::view_file(const Westring& path) {
    // The offset -1 is passed on unchanged. The viewer's outcome is not checked, so this returns
    // true every time, as edit_file does.
    view(path, -1);
    return true;
}

bool ProgramLayers::edit_file(const Westring& path, std::int64_t start_offset) {
    edit(path, start_offset);
    return true;
}

}  // namespace qv
