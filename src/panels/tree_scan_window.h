// The small window a scan of the whole tree shows: the number of
// directories found so far; Esc stops the scan.
#pragma once

#include <memory>

#include "panels/tree.h"

class Dialog;

class TreeScanWindow : public TreeScanView {
public:
    TreeScanWindow();
    ~TreeScanWindow() override;
    bool Abandoned() override;
    void Found(std::uint64_t directories) override;

private:
    std::unique_ptr<Dialog> dialog_;
};

// Scans the tree with the window on screen; false when Esc stopped it.
bool scan_tree(CTree& tree);
