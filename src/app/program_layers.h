// The layers above the panels as the program has them today.  The
// information panel is not built yet: it shows its empty frame.
// Each of those layers replaces its part when it comes.  Stored
// directories have their variables and "~/" expanded, and command lines
// run as the command line runs them.
#pragma once

#include "panels/upper_layers.h"

namespace qv {
class ProgramLayers : public UpperLayers {
public:
    void read_tree_view(PANEL& panel) override;
    void load_tree(PANEL& panel) override;
    void check_tree(PANEL& panel, std::uint64_t directory_bytes) override;
    bool known_total(PANEL& panel, const Westring& path, std::uint64_t& total) override;
    bool tree_row_folded(const entry& row) override;
    Westring tree_row_path(PANEL& panel, const entry& row) override;

    void paint_info(PANEL& info_panel) override;
    void update_info(PANEL& info_panel) override;

    std::unique_ptr<PanelArchive> open_archive(const Westring& path) override;
    Westring extract_member(PANEL& panel, const Westring& name) override;
    std::unique_ptr<PanelArchive> open_nested_archive(const Westring& path,
                                                      const PanelArchive& outer) override;
    void delete_archive_members(PANEL& panel) override;
    std::shared_ptr<PanelTree> make_archive_tree(const PanelArchive& archive) override;
    void archive_usage(const PanelArchive& archive, const Westring& level, DirectoryUsage& usage) override;

    Westring expand_variables(const Westring& path) override;
    // Through the user's shell in the current panel's directory, waited for
    // unless it ends in "&"; a command killed by a signal gives 128 + the
    // signal's number, as the shell reports it.
    int run_command(const Westring& command) override;
    bool holds_window_title() override;

    bool view_file(const Westring& path) override;
    bool edit_file(const Westring& path, std::int64_t start_offset) override;
};
}  // namespace qv
