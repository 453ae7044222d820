// The mount-point chooser (Ctrl-M): a list of the mounted file systems
// that changes a panel to one of them and ejects removable media.
#pragma once

#include "core/mountlist.h"
#include "panels/panel.h"

// How long an eject may take before the chooser gives up on it.
constexpr int EjectTimeoutMs = 15000;

// Where the chooser reads the mounts and how long it waits for an eject;
// tests name a table of their own and a short wait.
struct MountChooserSetup {
    const char* table = qv::MountTablePath;
    int eject_timeout_ms = EjectTimeoutMs;
};

// Shows the mount points (all: also tmpfs and file systems without
// blocks, as CMountPointList::Load has it) until one is chosen or Esc;
// Ctrl-R and a change of the table rebuild the list, Alt-E ejects the
// selected one.  True when the panel changed to the chosen mount point.
bool ChooseMountPoint(PANEL& panel, bool all, const MountChooserSetup& setup = {});
