#include "app/program_layers.h"

#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "editor/editor.h"
#include "exec/environment.h"
#include "exec/run.h"
#include "panels/panel.h"
#include "viewer/file_viewer.h"

void ProgramLayers::read_tree_view(PANEL& panel) {
    panel.clear_listing();
    panel.top = 0;
    panel.cursor = 0;
}

void ProgramLayers::load_tree(PANEL&) {}

void ProgramLayers::check_tree(PANEL&, std::uint64_t) {}

bool ProgramLayers::known_total(PANEL&, const Westring&, std::uint64_t&) { return false; }

bool ProgramLayers::tree_row_folded(const entry&) { return false; }

Westring ProgramLayers::tree_row_path(PANEL& panel, const entry& row) { return panel.full_path(row.name()); }

void ProgramLayers::paint_info(PANEL&) {}

void ProgramLayers::update_info(PANEL&) {}

std::unique_ptr<PanelArchive> ProgramLayers::open_archive(const Westring& path) {
    auto archive = std::make_unique<Archive>(path);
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
    auto archive = std::make_unique<Archive>(path, dynamic_cast<const Archive*>(&outer));
    if (archive->in_error())
        return nullptr;
    return archive;
}

void ProgramLayers::delete_archive_members(PANEL& panel) { ArchiveDelete(panel); }

Westring ProgramLayers::expand_variables(const Westring& path) {
    Westring expanded = path;
    SubstEnvVars(expanded);
    return expanded;
}

int ProgramLayers::run_command(const Westring& command) {
    return run(command, currpanel, Westring(), RunShellStatus);
}

bool ProgramLayers::holds_window_title() { return command_holds_title(); }

bool ProgramLayers::view_file(const Westring& path) {
    view(path, -1);
    return true;
}

bool ProgramLayers::edit_file(const Westring& path, std::int64_t start_offset) {
    edit(path, start_offset);
    return true;
}
