#include "panels/mount_points.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "console/console.h"
#include "console/keys.h"
#include "core/eventsem.h"
#include "core/media_eject.h"
#include "panels/navigation.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/listbox.h"
#include "tui/msgbox.h"

namespace {

// How often the open chooser looks whether the mount table changed.
constexpr int StaleCheckMs = 1000;

struct ColumnWidths {
    int device = 10;
    int mount_point = 20;
    int type = 11;
};

ColumnWidths column_widths(CMountPointList& list) {
    ColumnWidths widths;
    for (const TMountPoint* m : list) {
        widths.device = std::max(widths.device, m->device.strlen());
        widths.mount_point = std::max(widths.mount_point, m->mountpoint.strlen());
        widths.type = std::max(widths.type, m->fstype.strlen());
    }
    return widths;
}

class CMountPointListBox : public ListBoxBase {
public:
    CMountPointListBox(Dialog& dialog, int height, CMountPointList& list, const ColumnWidths& widths,
                       int& current)
        : ListBoxBase(dialog, 0, 1, dialog.InnerWidth(), height, list.Count(), current, qv::DialogEnter),
          list_(list),
          widths_(widths) {}

    void DrawLine(int row, int item, int colour) override {
        DrawText(row, item < list_.Count() ? line(*list_[item]) : Westring(), colour);
    }
    Westring SeekString(int item) const override { return list_[item]->mountpoint; }

private:
    Westring line(const TMountPoint& m) const {
        return m.device.pad(widths_.device) + L" " + m.mountpoint.pad(widths_.mount_point) + L" " + m.fstype;
    }

    CMountPointList& list_;
    ColumnWidths widths_;
};

int dialog_width(const ColumnWidths& w) {
    return std::min(w.device + w.mount_point + w.type + 6, console->Cols() - 3);
}

int dialog_height(const CMountPointList& list) { return std::min(list.Count() + 4, console->Rows() - 5); }

class CMountPointDlg : public Dialog {
public:
    CMountPointDlg(CMountPointList& list, int& current)
        : CMountPointDlg(list, current, column_widths(list)) {}

private:
    CMountPointDlg(CMountPointList& list, int& current, const ColumnWidths& widths)
        : Dialog(-1, -4, dialog_width(widths), dialog_height(list), config.Colours[qv::MenuColour]) {
        AddElement(std::make_unique<CMountPointListBox>(*this, InnerHeight() - 2, list, widths, current), 1);
        AddStaticText(0, 0, Westring(L"Device"));
        AddStaticText(widths.device + 1, 0, Westring(L"Mount Point"));
        AddStaticText(widths.device + widths.mount_point + 2, 0, Westring(L"File System"));
        AddStaticText(-1, -1, Westring(L" Mount Points "));
        AddStaticText(-1, InnerHeight(), Westring(L" Alt-E=Eject "));
        AddExitKey(kbAltE);
        AddExitKey(kbCtrlR);
    }
};

// Shows the chooser until a key ends it, looking at the table once a
// second: 0 when the table changed, otherwise the key.
int show_chooser(CMountPointList& list, int& current) {
    CMountPointDlg dialog(list, current);
    for (;;) {
        const int key = dialog.Process(StaleCheckMs);
        if (key != 0 || list.IsStale())
            return key;
    }
}

// Reads the table again, keeping the same mount point selected (or the
// same place in the list when it went).
void reload(CMountPointList& list, bool all, int& current) {
    const Westring selected = current < list.Count() ? list[current]->mountpoint : Westring();
    list.Load(all);
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i]->mountpoint == selected) {
            current = i;
            return;
        }
    }
    current = std::clamp(current, 0, std::max(list.Count() - 1, 0));
}

Westring working_directory() {
    char buf[PATH_MAX];
    Westring wd;
    if (getcwd(buf, sizeof buf))
        wd.FromUTF8(buf);
    return wd;
}

bool lies_below(const Westring& path, const Westring& directory) {
    const int n = directory.strlen();
    if (n == 0 || path.left(n) != directory)
        return false;
    return path[n] == 0 || path[n] == L'/';
}

void change_working_directory(const Westring& path) {
    [[maybe_unused]] const int changed = chdir(path.ToUTF8().c_str());
}

// The completion of one eject, shared with the ejector, which may finish
// after the chooser stopped waiting.
struct EjectOutcome {
    EventSem done;
    Westring error;
};

// Ejects the medium at mount_point, showing "Ejecting..." meanwhile.  An
// eject that does not finish in time counts as failed.  The error text
// the ejector gave, empty otherwise.
bool eject_and_wait(const Westring& mount_point, int timeout_ms, Westring& error) {
    MediaEjector* ejector = media_ejector();
    if (!ejector) {
        error = L"No desktop service to eject media";
        return false;
    }
    auto outcome = std::make_shared<EjectOutcome>();
    const int attr = config.Colours[qv::MessagesColour];
    Win window(-1, -3, 20, 3, attr, attr);
    window.PutCentre(0, Westring(L"Ejecting..."));
    ejector->StartEject(mount_point, [outcome](const Westring& text) {
        outcome->error = text;
        outcome->done.Trigger();
    });
    if (outcome->done.WaitFor(timeout_ms) != 0)
        return false;
    error = outcome->error;
    return error.empty();
}

// Alt-E: ejects m.  The working directory leaves the medium first (to the
// mount point's parent, which left_for then names) and comes back when the
// eject fails.  True when it was ejected.
bool eject(const TMountPoint& m, int timeout_ms, Westring& left_for) {
    const Westring old_wd = working_directory();
    const bool moved = m.mountpoint != Westring(L"/") && lies_below(old_wd, m.mountpoint);
    Westring parent = m.mountpoint.path();
    if (parent.empty())
        parent = L"/";
    if (moved)
        change_working_directory(parent);
    Westring error;
    if (eject_and_wait(m.mountpoint, timeout_ms, error)) {
        if (moved)
            left_for = parent;
        return true;
    }
    if (error.empty())
        ::error(Westring(L"eject failed"), m.mountpoint);
    else
        ::error(Westring(L"Error ejecting"), error);
    if (moved)
        change_working_directory(old_wd);
    return false;
}

bool go_to(PANEL& panel, const Westring& directory) {
    if (!ChangeVirtualWD(panel, directory))
        return false;
    change_dir(panel.side(), Westring());
    return true;
}

}  // namespace

bool ChooseMountPoint(PANEL& panel, bool all, const MountChooserSetup& setup) {
    CMountPointList list(setup.table);
    if (!list.Load(all) || list.Count() == 0)
        return false;
    int current = 0;
    Westring left_for;
    for (;;) {
        const int key = show_chooser(list, current);
        if (key == 0 || key == kbCtrlR) {
            reload(list, all, current);
        } else if (key == kbAltE) {
            if (current < list.Count() && eject(*list[current], setup.eject_timeout_ms, left_for))
                reload(list, all, current);
        } else if (key == qv::DialogEnter && current < list.Count()) {
            return go_to(panel, list[current]->mountpoint);
        } else {
            if (!left_for.empty())
                go_to(panel, left_for);
            return false;
        }
        if (list.Count() == 0)
            return false;
    }
}
