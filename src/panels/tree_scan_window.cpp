/*
 * Shows a small "Scanning directories" dialog while a tree scan runs, but only when a console
 * exists. Found rewrites the running directory count, and Abandoned reports an Esc press.
 * scan_tree keeps the window alive exactly as long as CTree::Scan runs.
 */
#include "panels/tree_scan_window.h"

#include "console/console.h"
#include "console/events.h"
#include "core/numfmt.h"
#include "core/strutil.h"
#include "tui/config.h"
#include "tui/dialog.h"

namespace {
constexpr int Width = 30;
constexpr int Height = 5;
}  // namespace

TreeScanWindow::TreeScanWindow() {
    if (!console)
        return;
    dialog_ = std::make_unique<Dialog>(-1, -1, Width, Height, config.Colours[qv::MessagesColour]);
    dialog_->AddStaticText(-1, 0, Westring(L"Scanning directories"));
    dialog_->Draw();
}

TreeScanWindow::~TreeScanWindow() = default;

bool TreeScanWindow::Abandoned() { return console && check_esc(); }

void TreeScanWindow::Found(std::uint64_t directories) {
    if (dialog_)
        dialog_->puts_at(1, 1, itoa_comma(directories, Width - 4).pad(Width - 4));
}

bool scan_tree(CTree& tree) {
    TreeScanWindow window;
    return tree.Scan(window);
}
