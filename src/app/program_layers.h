// The layers above the panels as the program has them today.  The tree,
// the information panel and the command layer are not built yet: a panel
// in Tree style shows no rows and keeps no totals, an information panel
// shows its empty frame, stored directories are entered as written, and a
// command line runs through /bin/sh.  Each of those layers replaces its
// part when it comes.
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

    Westring expand_variables(const Westring& path) override;
    // `/bin/sh -c command`, waited for; a command killed by a signal gives
    // 128 + the signal's number, as the shell reports it.
    int run_command(const Westring& command) override;
    bool holds_window_title() override;
};
}  // namespace qv
