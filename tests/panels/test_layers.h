// The layers above the panels as a test has them: no tree and no
// information panel unless a test derives its own, stored paths entered as
// written, commands recorded instead of run, and a window title a test can
// hand to a "running command".  An instance is installed while it lives and
// gives back the layers it replaced.
#pragma once

#include <cstdint>
#include <vector>

#include "core/westring.h"
#include "panels/panel.h"
#include "panels/upper_layers.h"

class TestLayers : public qv::UpperLayers {
public:
    TestLayers() : replaced_(qv::install_upper_layers(this)) {}
    ~TestLayers() override { qv::install_upper_layers(replaced_); }
    TestLayers(const TestLayers&) = delete;
    TestLayers& operator=(const TestLayers&) = delete;

    void read_tree_view(PANEL& panel) override { panel.clear_listing(); }
    void load_tree(PANEL&) override {}
    void check_tree(PANEL&, std::uint64_t) override {}
    bool known_total(PANEL&, const Westring&, std::uint64_t&) override { return false; }
    bool tree_row_folded(const entry&) override { return false; }
    Westring tree_row_path(PANEL& panel, const entry& row) override { return panel.full_path(row.name()); }
    void paint_info(PANEL&) override {}
    void update_info(PANEL&) override {}
    Westring expand_variables(const Westring& path) override { return path; }
    int run_command(const Westring& command) override {
        commands.push_back(command);
        return command_status;
    }
    bool holds_window_title() override { return title_held; }
    bool edit_file(const Westring& path, std::int64_t start_offset) override {
        edits.push_back({path, start_offset});
        return true;
    }

    struct Edit {
        Westring path;
        std::int64_t start_offset;
    };
    std::vector<Edit> edits;         // what edit_file was given
    std::vector<Westring> commands;  // what run_command was given
    int command_status = 0;          // what it answers
    bool title_held = false;

private:
    qv::UpperLayers* replaced_;
};
