// Screen tests of the panels: both panels on a headless 80 x 25 console,
// each listing a scratch directory, the left one current.
#pragma once

#include <cstdio>

#include <sys/stat.h>

#include <string>

#include "core/nls.h"
#include "panels/columns.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel_keys.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"
#include "panels/swap.h"
#include "support/scratch_dir.h"
#include "test_layers.h"
#include "tui/config.h"
#include "tui/tui_fixture.h"
#include "tui/win.h"

class PanelScreenTest : public TuiTest {
protected:
    static constexpr int EntryRows = 19;

    void SetUp() override {
        TuiTest::SetUp();
        config.cols = 80;
        config.rows = 25;
        config.entry_rows = EntryRows;
        resize_columns();
        DirectoryHistory.DestroyAll();
    }

    void TearDown() override {
        qv::reset_panels();
        TuiTest::TearDown();
    }

    static void MakeDir(const std::string& path) { mkdir(path.c_str(), 0755); }
    // Directories d00, d01, ... in parent.
    static void MakeNumberedDirs(const std::string& parent, int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "d%02d", i);
            MakeDir(parent + "/" + name);
        }
    }

    // Shows side listing dir in style.
    void Open(int side, const std::string& dir, int style = qv::StyleFull) {
        PANEL& p = panel_base[side];
        p.path = Westring(dir.c_str());
        p.shown_directory = p.path;
        p.style = style;
        p.panel_type = qv::FilesPanel;
        p.visible = true;
        p.top = p.cursor = 0;
        read_panel(&p);
        make_panel(&p, side);
        if (side == currpanel)
            show_cursor(panel_base, side, true);
    }

    qv::PanelKeyResult Key(int key, unsigned shift = 0) {
        _MEVENT event;
        event.shift = static_cast<std::uint16_t>(shift);
        return keys.handle(key, event, true);
    }

    TestLayers layers;
    qv::PanelKeys keys;

    PANEL& Left() { return panel_base[0]; }
    PANEL& Right() { return panel_base[1]; }
    static std::wstring CurrentName(const PANEL& p) { return p.current() ? p.current()->name() : L""; }
    int IndexOf(const PANEL& p, const wchar_t* name) {
        for (int i = 0; i < p.count; ++i)
            if (fncompare(p.entries[i]->name(), name) == 0)
                return i;
        return -1;
    }
    bool ScreenHas(const std::wstring& text) {
        for (int y = 0; y < 25; ++y)
            if (Row(y).find(text) != std::wstring::npos)
                return true;
        return false;
    }
    // The status line of a panel (inside the frame).
    std::wstring Status(int side) { return Text(side * 40 + 1, EntryRows + 2, 38); }
    // The entry row y of the left panel (1-based screen row).
    std::wstring LeftRow(int y) { return Text(1, y, 38); }
};
